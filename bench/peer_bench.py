#!/usr/bin/env python3
"""What a user waits for, against KeePassXC in the same run.

Both programs get the same data (bench_data.py: items in 30 groups and in one group), imported
from one KeePass XML file, and each holds it twice: at its cheapest key cost and at its
defaults. KeePassXC's cheapest is the lowest decryption time keepassxc-cli takes (-t 100);
Vaultrix's is the same time with the least memory it allows (create --key-time 100
--key-memory 19). keepassxc-cli makes KDBX 3.1 databases with AES-KDF, which needs no memory;
Vaultrix derives its key with Argon2id, over 19 MiB at its cheapest and 64 MiB by default. Every command runs as a whole process, as a user starts it; the programs alternate (and
which of them goes first alternates from one repetition to the next), and the table shows
medians of wall time, peak memory (max RSS) and the bytes each run wrote to storage, with the
ratio Vaultrix / KeePassXC at equal cost. Commands that only read must write 0 bytes and leave
the file's modification time as it was; a run that does not is flagged and makes the script
fail.

With a display (bench/peer_bench.sh starts one), the desktop programs are timed from start to
the main window with the file open and its tree filled, the access password included:
vaultrix reopens its last file, gets the password typed into its log-in dialog and ends as
soon as its main window is shown (its time includes ending); keepassxc gets the password with
--pw-stdin and counts as open when its unlocked main window is visible.

    peer_bench.py --bin DIR [--sizes 1000,10000] [--reps N] [--gui-reps N] [--no-gui]
"""
import argparse
import os
import re
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench_data  # noqa: E402

PASSWORD = "bench-access"
ITEM_PASSWORD = "item-secret"
CHEAP_MS = 100  # the lowest decryption time keepassxc-cli takes
CHEAP_MIB = 19  # the least key memory vaultrix-cli takes
COSTS = ("cheap", "default")
READ_ONLY = ("ls", "show", "find", "export")


def run(argv, stdin, env):
    """Runs a set-up step; stops the benchmark when it fails."""
    p = subprocess.run(argv, input=stdin.encode(), capture_output=True, env=env)
    if p.returncode != 0:
        sys.exit("failed (%d): %s\n%s" % (p.returncode, " ".join(argv), p.stderr.decode()))


MEASURE = r"""
import os, subprocess, sys, time
argv = sys.argv[1:]
data = sys.stdin.buffer.read()
def wb():
    for line in open('/proc/self/io'):
        if line.startswith('write_bytes:'):
            return int(line.split()[1])
b = wb()
t = time.perf_counter()
p = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                     stderr=subprocess.PIPE)
p.stdin.write(data)
p.stdin.close()
err = p.stderr.read()
_, status, ru = os.wait4(p.pid, 0)
wall = time.perf_counter() - t
p.returncode = os.waitstatus_to_exitcode(status)
print(wall, ru.ru_maxrss, wb() - b, p.returncode)
sys.stderr.write(err.decode(errors='replace'))
"""


def measured(argv, stdin, env):
    """(wall seconds, max RSS KiB, bytes written) of one run, through a fresh helper so that
    the peak memory is this run's alone."""
    p = subprocess.run([sys.executable, "-c", MEASURE] + argv, input=stdin.encode(),
                       capture_output=True, env=env)
    fields = p.stdout.decode().split()
    if p.returncode != 0 or len(fields) != 4 or fields[3] != "0":
        sys.exit("failed: %s\n%s" % (" ".join(argv), p.stderr.decode()))
    return float(fields[0]), int(fields[1]), int(fields[2])


class Setup:
    def __init__(self, bindir, work, items, groups):
        self.cli = os.path.join(bindir, "vaultrix-cli")
        self.gui = os.path.join(bindir, "vaultrix")
        self.items, self.groups = items, groups
        self.dir = os.path.join(work, "%d-%d" % (items, groups))
        os.makedirs(self.dir)
        self.env = dict(os.environ, HOME=self.dir,
                        XDG_CONFIG_HOME=os.path.join(self.dir, "config"),
                        XDG_CACHE_HOME=os.path.join(self.dir, "cache"),
                        XDG_DATA_HOME=os.path.join(self.dir, "data"))
        xml = os.path.join(self.dir, "data.xml")
        with open(xml, "w", encoding="utf-8") as f:
            f.write(bench_data.keepass_xml(items, groups))
        # Each of vaultrix's files has a home of its own, so that the desktop program reopens
        # the one it is timed with.
        self.vrx, self.home, self.vrx_env = {}, {}, {}
        for cost, extra in (("cheap", ["--key-time", str(CHEAP_MS),
                                                  "--key-memory", str(CHEAP_MIB)]), ("default", [])):
            self.home[cost] = os.path.join(self.dir, "home-" + cost)
            self.vrx_env[cost] = dict(self.env, VRX_HOME=self.home[cost])
            self.vrx[cost] = os.path.join(self.dir, "bench-%s.vrx" % cost)
            run([self.cli, "create", self.vrx[cost], "--user", "bench", "--password-stdin"] +
                extra, PASSWORD + "\n", self.vrx_env[cost])
            run([self.cli, "import", self.vrx[cost], xml, "--password-stdin"], PASSWORD + "\n",
                self.vrx_env[cost])
        self.kdbx = {}
        for cost, extra in (("cheap", ["-t", str(CHEAP_MS)]), ("default", [])):
            path = os.path.join(self.dir, "bench-%s.kdbx" % cost)
            run(["keepassxc-cli", "import", "-q", "-p"] + extra + [xml, path],
                "%s\n%s\n" % (PASSWORD, PASSWORD), self.env)
            self.kdbx[cost] = path
        os.remove(xml)

    def key_costs(self):
        """What each file's key costs, as the programs store it."""
        out = {}
        for cost in COSTS:
            with open(self.vrx[cost], "rb") as f:
                head = f.read(20)
            passes, kib = struct.unpack_from("<II", head, 12)
            p = subprocess.run(["keepassxc-cli", "db-info", "-q", self.kdbx[cost]],
                               input=(PASSWORD + "\n").encode(), capture_output=True,
                               env=self.env)
            kdf = [line.split(":", 1)[1].strip() for line in p.stdout.decode().splitlines()
                   if line.startswith("KDF:")]
            out[cost] = ("Argon2id %d passes over %d MiB" % (passes, kib >> 10),
                         kdf[0] if kdf else "?")
        return out

    def commands(self, rep):
        """{command: (function of a vrx -> vaultrix argv, vaultrix stdin,
                      function of a kdbx -> (argv, stdin))}"""
        middle = bench_data.item_path(self.items // 2, self.groups)
        title = bench_data.item_title(self.items * 3 // 4)
        group = bench_data.group_name(rep % self.groups)
        new = "%s/Added %d" % (group, rep)
        pw = PASSWORD + "\n"
        c = self.cli
        return {
            "ls": (lambda v: [c, "ls", v, "--password-stdin"], pw,
                   lambda k: (["keepassxc-cli", "ls", "-q", "-R", "-f", k], pw)),
            "show": (lambda v: [c, "show", v, middle, "--password-stdin"], pw,
                     lambda k: (["keepassxc-cli", "show", "-q", k, middle], pw)),
            "find": (lambda v: [c, "find", v, title, "--password-stdin"], pw,
                     lambda k: (["keepassxc-cli", "search", "-q", k, title], pw)),
            "export": (lambda v: [c, "export", v, "--format", "keepass-xml", "--password-stdin"],
                       pw, lambda k: (["keepassxc-cli", "export", "-q", "-f", "xml", k], pw)),
            "add": (lambda v: [c, "add", v, new, "--username", "u", "--password-stdin"],
                    pw + ITEM_PASSWORD + "\n",
                    lambda k: (["keepassxc-cli", "add", "-q", "-u", "u", "-p", k, new],
                               pw + ITEM_PASSWORD + "\n")),
            "edit": (lambda v: [c, "edit", v, middle, "--username", "u%d" % rep,
                                "--password-stdin"], pw,
                     lambda k: (["keepassxc-cli", "edit", "-q", "-u", "u%d" % rep, k, middle],
                                pw)),
        }


def median(xs):
    return statistics.median(xs) if xs else float("nan")


def ratio(a, b):
    return a / b if b else float("nan")


def touch_reads(paths):
    """Reads each file and lists each directory under `paths` once."""
    for path in paths:
        if os.path.isfile(path):
            with open(path, "rb") as f:
                f.read(1)
            continue
        for top, _, files in os.walk(path):
            for name in files:
                with open(os.path.join(top, name), "rb") as f:
                    f.read(1)


def bench_cli(setup, reps, rows, failures):
    samples = {}  # (command, program, cost) -> list of (wall, rss, written)
    for rep in range(reps):
        for name, (argv, stdin, peer) in setup.commands(rep).items():
            for cost in COSTS:
                vrx = setup.vrx[cost]

                def ours():
                    if name in READ_ONLY:
                        # The first read after a write updates the access time, which the
                        # kernel counts as a page written by the reader; that one is not the
                        # program's. So the file, and the settings and directories that a
                        # change command rewrote, are read here first.
                        touch_reads([vrx, setup.home[cost]])
                    before = os.stat(vrx).st_mtime_ns
                    sample = measured(argv(vrx), stdin, setup.vrx_env[cost])
                    if name in READ_ONLY and (sample[2] != 0 or
                                              os.stat(vrx).st_mtime_ns != before):
                        failures.append("%s at %d items wrote %d bytes or changed the file's "
                                        "mtime" % (name, setup.items, sample[2]))
                    samples.setdefault((name, "vaultrix", cost), []).append(sample)

                def theirs():
                    pargv, pstdin = peer(setup.kdbx[cost])
                    samples.setdefault((name, "keepassxc", cost), []).append(
                        measured(pargv, pstdin, setup.env))

                for program in ((ours, theirs) if rep % 2 == 0 else (theirs, ours)):
                    program()
    for name in setup.commands(0):
        rows.append(row(setup, name, {cost: (samples[(name, "vaultrix", cost)],
                                             samples[(name, "keepassxc", cost)])
                                      for cost in COSTS}))


def row(setup, name, pairs):
    """One line of the table: `pairs` maps each cost to (vaultrix samples, keepassxc
    samples), each a list of (wall, rss, written)."""
    cells = [str(setup.items), "30" if setup.groups > 1 else "1", name]
    for cost in COSTS:
        v, k = (median([s[0] for s in x]) for x in pairs[cost])
        cells += ["%.0f" % (v * 1000), "%.0f" % (k * 1000), "%.2f" % ratio(v, k)]
    for cost in COSTS:
        v, k = (max(s[1] for s in x) for x in pairs[cost])
        cells += ["%.1f" % (v / 1024), "%.1f" % (k / 1024), "%.2f" % ratio(v, k)]
    written = max(s[2] for cost in COSTS for s in pairs[cost][0])
    return cells + [str(written)]


# --- desktop programs ----------------------------------------------------------------------

def visible_window(pattern):
    p = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                       capture_output=True, text=True)
    ids = p.stdout.split()
    return ids[0] if ids else None


def wait_for(pattern, proc, timeout=60.0):
    end = time.perf_counter() + timeout
    while time.perf_counter() < end:
        w = visible_window(pattern)
        if w:
            return w
        if proc.poll() is not None:
            return None
        time.sleep(0.005)
    return None


def gui_run(argv, env, stdin, login, shown_pattern):
    """Seconds from start until a visible window matches `shown_pattern` (or, without one,
    until the program ended by itself), and the max RSS."""
    start = time.perf_counter()
    p = subprocess.Popen(argv, env=env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    if stdin:
        p.stdin.write(stdin.encode())
    p.stdin.close()
    if login:
        login(p)
    if shown_pattern:
        shown = wait_for(shown_pattern, p)
        took = time.perf_counter() - start
        p.terminate()
        _, status, ru = os.wait4(p.pid, 0)
    else:
        end = start + 120
        while True:
            pid, status, ru = os.wait4(p.pid, os.WNOHANG)
            if pid or time.perf_counter() > end:
                break
            time.sleep(0.002)
        took = time.perf_counter() - start
        if not pid:
            p.kill()
            _, status, ru = os.wait4(p.pid, 0)
        shown = pid and os.waitstatus_to_exitcode(status) == 0
    p.returncode = 0  # reaped here
    if not shown:
        sys.exit("the main window of %s never showed" % argv[0])
    return took, ru.ru_maxrss


def vaultrix_login(p):
    dialog = wait_for("^Vaultrix$", p)
    if dialog:
        # "type" takes every later word as text, so the Return is a command of its own.
        for command in (["windowactivate", "--sync", dialog, "type", "--delay", "0", PASSWORD],
                        ["key", "Return"]):
            subprocess.run(["xdotool"] + command, check=False, timeout=30)


def bench_gui(setup, reps, rows):
    # vaultrix reopens the last file (the set-up signed in to it last) and ends as soon as its
    # main window is shown, its tree filled: its time runs until the process ended, exit work
    # included; no backup at exit, which the peer does not make either.
    env = {}
    for cost in COSTS:
        with open(os.path.join(setup.home[cost], "setting.set"), "a") as f:
            f.write("[Setting]\r\nAutoBackup=0\r\nLoadFile=1\r\n")
        env[cost] = dict(setup.vrx_env[cost], VRX_QUIT_WHEN_SHOWN="1")
    samples = {}
    for rep in range(reps):
        for cost in COSTS:
            kdbx = setup.kdbx[cost]
            base = re.escape(os.path.splitext(os.path.basename(kdbx))[0])

            def ours():
                took, rss = gui_run([setup.gui], env[cost], "", vaultrix_login, None)
                samples.setdefault(("vaultrix", cost), []).append((took, rss, 0))

            def theirs():
                took, rss = gui_run(["keepassxc", "--pw-stdin", kdbx], setup.env,
                                    PASSWORD + "\n", None, "^(bench|%s)( - KeePassXC)$" % base)
                samples.setdefault(("keepassxc", cost), []).append((took, rss, 0))

            for program in ((ours, theirs) if rep % 2 == 0 else (theirs, ours)):
                program()
    rows.append(row(setup, "GUI open", {cost: (samples[("vaultrix", cost)],
                                               samples[("keepassxc", cost)])
                                        for cost in COSTS}))


def print_table(rows):
    head = ["items", "groups", "what",
            "vrx-100 ms", "kpxc-100 ms", "ratio", "vrx-def ms", "kpxc-def ms", "ratio",
            "vrx-100 MiB", "kpxc-100 MiB", "ratio", "vrx-def MiB", "kpxc-def MiB", "ratio",
            "written B"]
    widths = [max(len(h), *(len(r[i]) for r in rows)) for i, h in enumerate(head)]
    print("  ".join(h.rjust(w) for h, w in zip(head, widths)))
    for r in rows:
        print("  ".join(c.rjust(w) for c, w in zip(r, widths)))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True, help="directory with vaultrix and vaultrix-cli")
    ap.add_argument("--sizes", default="1000,10000")
    ap.add_argument("--reps", type=int, default=5)
    ap.add_argument("--gui-reps", type=int, default=3)
    ap.add_argument("--no-gui", action="store_true")
    a = ap.parse_args()
    for tool in ("keepassxc-cli",) + (() if a.no_gui else ("keepassxc", "xdotool")):
        if not shutil.which(tool):
            print("SKIP: %s is not installed" % tool)
            return 77
    gui = not a.no_gui and bool(os.environ.get("DISPLAY"))
    rows, failures, costs = [], [], {}
    with tempfile.TemporaryDirectory(prefix="vrx-peer-bench-") as work:
        for items in (int(s) for s in a.sizes.split(",")):
            for groups in (30, 1):
                setup = Setup(os.path.abspath(a.bin), work, items, groups)
                costs = setup.key_costs()
                bench_cli(setup, a.reps, rows, failures)
                if gui:
                    bench_gui(setup, a.gui_reps, rows)
                shutil.rmtree(setup.dir)
    print_table(rows)
    print("ms: median wall time of %d runs%s; MiB: largest max RSS; ratio: vaultrix / KeePassXC "
          "at the same cost; written B: the most bytes a vaultrix run wrote to storage"
          % (a.reps, " (GUI open: %d)" % a.gui_reps if gui else ""))
    for cost, label in (("cheap", "-100: key time %d ms (vaultrix: %d MiB)" % (CHEAP_MS, CHEAP_MIB)), ("default", "-def: defaults")):
        ours, theirs = costs[cost]
        print("%s; vaultrix: %s; keepassxc: %s" % (label, ours, theirs))
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
