#!/usr/bin/env python3
"""vaultrix-cli asks for passwords on the terminal without echo, and Ctrl-C at the prompt
restores the echo, fails the command and leaves no Workspace behind.
Usage: cli_prompt_test.py path/to/vaultrix-cli"""
import os
import pty
import select
import shutil
import sys
import tempfile
import termios

CLI = sys.argv[1]


def run(args, env, script):
    """Runs the tool on a new terminal; script is a list of (prompt to wait for, bytes to
    type). Returns what the terminal showed, the exit status and whether echo is on at the
    end."""
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(CLI, [CLI] + args, env)
    shown = b""

    def read_until(text):
        nonlocal shown
        while text not in shown:
            ready, _, _ = select.select([fd], [], [], 10)
            if not ready:
                raise SystemExit("FAIL: no prompt %r; terminal showed %r" % (text, shown))
            shown += os.read(fd, 1024)

    for prompt, typed in script:
        read_until(prompt)
        if typed == b"\x03":  # the terminal echo must be off while the question waits
            assert not termios.tcgetattr(fd)[3] & termios.ECHO, "echo on at the prompt"
        os.write(fd, typed)
    try:
        while True:
            ready, _, _ = select.select([fd], [], [], 10)
            if not ready:
                break
            data = os.read(fd, 1024)
            if not data:
                break
            shown += data
    except OSError:
        pass
    _, status = os.waitpid(pid, 0)
    echo = bool(termios.tcgetattr(fd)[3] & termios.ECHO)
    os.close(fd)
    return shown, os.waitstatus_to_exitcode(status), echo


def main():
    home = tempfile.mkdtemp()
    try:
        env = dict(os.environ, VRX_HOME=home)
        path = os.path.join(home, "bob.vrx")
        shown, code, echo = run(["create", path, "--user", "bob"], env,
                          [(b"New access password: ", b"pw1\n"),
                           (b"Retype access password: ", b"pw1\n")])
        assert code == 0, (code, shown)
        assert echo, "echo left off"
        assert b"pw1" not in shown, "the password was echoed: %r" % shown
        before = open(path, "rb").read()

        shown, code, echo = run(["ls", path], env, [(b"Access password for bob: ", b"\x03")])
        assert code != 0, "a cancelled prompt succeeded"
        assert echo, "echo left off after Ctrl-C"
        assert b"cancelled" in shown, shown
        assert open(path, "rb").read() == before, "a cancelled open changed the file"
        left = os.listdir(os.path.join(home, "runtime"))
        assert left == [], "workspaces left behind: %r" % left
    finally:
        shutil.rmtree(home)
    print("cli prompt: all passed")


main()
