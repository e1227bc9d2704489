#!/usr/bin/env python3
"""Fails when a source file includes a header of a library that its own library does not
name in DEPS (src/*/CMakeLists.txt; a ${VAR} there stands for every value set() gives it
in the same file), or when a file outside gui/ includes Qt.

Usage: check-layers.py SRC_DIR
Each folder with a vrx_add_library() call is one library; its files may include headers of
their own folder and of the libraries listed after DEPS, nothing else of src/.
"""
import pathlib
import re
import sys

LIBRARY = re.compile(r"vrx_add_library\(\s*(\w+)(.*?)\)", re.S)
SET = re.compile(r"set\(\s*(\w+)(.*?)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.M)
QT_FOLDERS = {"gui"}


def libraries(src):
    """Folder (relative to src, with '/') -> (library name, set of declared dependencies)."""
    found = {}
    for cmake in src.rglob("CMakeLists.txt"):
        text = cmake.read_text()
        m = LIBRARY.search(text)
        if not m:
            continue
        words = m.group(2).split()
        deps = set()
        if "DEPS" in words:
            for w in words[words.index("DEPS") + 1:]:
                if w == "LIBS":
                    break
                if w.startswith("${"):
                    # A per-system list: every value any set() gives it counts.
                    var = w[2:-1]
                    for setting in SET.finditer(text):
                        if setting.group(1) == var:
                            deps.update(setting.group(2).split())
                    continue
                deps.add(w)
        found[cmake.parent.relative_to(src).as_posix()] = (m.group(1), deps)
    return found


def owner(path, folders):
    """The deepest library folder that holds `path` (a '/'-separated relative path)."""
    best = None
    for folder in folders:
        if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src").resolve()
    libs = libraries(src)
    folder_of = {name: folder for folder, (name, _) in libs.items()}
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(src).as_posix()
        mine = owner(rel, libs)
        if mine is None:
            faults.append(f"{rel}: not inside any library folder")
            continue
        name, deps = libs[mine]
        allowed = {mine} | {folder_of[d] for d in deps if d in folder_of}
        for m in INCLUDE.finditer(path.read_text(errors="replace")):
            bracket, header = m.groups()
            if bracket == "<":
                if re.match(r"Q[A-Za-z]", header) and mine.split("/")[0] not in QT_FOLDERS:
                    faults.append(f"{rel}: includes Qt <{header}> outside gui/")
                continue
            target = owner(header, libs)
            if target is not None and target not in allowed:
                faults.append(f"{rel}: includes \"{header}\" of {libs[target][0]}, "
                              f"which {name} does not name in DEPS")
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} include(s) cross a library boundary")
        return 1
    print(f"layers: {len(libs)} libraries, every include within its declared dependencies")
    return 0


if __name__ == "__main__":
    sys.exit(main())
