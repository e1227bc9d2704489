#!/usr/bin/env python3
"""Round trips of vaultrix-cli import and export through the real KeePassXC (keepassxc-cli),
and hostile files refused by the import with the password file's content unchanged.

Usage: cli_transfer_test.py path/to/vaultrix-cli"""
import concurrent.futures
import json
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

CLI = sys.argv[1]
KX = shutil.which("keepassxc-cli")
if not KX:
    print("SKIP: keepassxc-cli is not installed")
    sys.exit(77)

T = tempfile.mkdtemp()
ENV = dict(os.environ, VRX_HOME=os.path.join(T, "home"), QT_QPA_PLATFORM="offscreen")
ACCESS = "Secret\n"
KDBX_PASSWORD = "kx-pw"
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


def run(args, stdin="", ok=True):
    r = subprocess.run(args, input=stdin.encode(), capture_output=True, env=ENV, timeout=120)
    if ok and r.returncode != 0:
        raise SystemExit("%s exited %d: %s" % (args, r.returncode, r.stderr.decode(errors="replace")))
    return r


def vrx(*args, stdin=ACCESS, ok=True):
    return run([CLI, *args, "--password-stdin"], stdin, ok)


def kx(*args, stdin=KDBX_PASSWORD + "\n", ok=True):
    return run([KX, *args], stdin, ok)


# --- the entries: groups three deep, non-ASCII, quotes, commas, line breaks, an empty password
# Titles and group names are ones the store takes as they are; one more entry below is renamed.
GROUPS = ["", "Work", "Work/Mail", "Work/Mail/Old \u00e9t\u00e9", "Priv\u00e9, home"]
entries = []
for i in range(50):
    group = GROUPS[i % len(GROUPS)]
    entries.append({
        "group": group,
        "Title": ["Caf\u00e9 %d", "it's 'quoted' %d", "a, b, c %d", "\u65e5\u672c %d",
                  "plain %d"][i % 5] % i,
        "UserName": ["user%d@example.com" % i, "Ren\u00e9e, \"R\" %d" % i, ""][i % 3],
        "Password": "" if i == 7 else ["p\u00e4ss \"%d\", x" % i, " lead and trail %d " % i,
                                       "<&>'%d" % i][i % 3],
        "URL": "" if i % 4 == 0 else "https://site%d.example/login?a=1&b=2" % i,
        "Notes": ["", "line one\nline \"two\", %d\nl\u00e9 3" % i, "just one line %d" % i,
                  "\n\nstarts with blank lines %d" % i][i % 4],
    })
TRASHED = {"group": "Work", "Title": "Trash me", "UserName": "x", "Password": "y", "URL": "",
           "Notes": ""}
RENAMED = {"group": "Work", "Title": 'say "hi" a/b', "UserName": "r", "Password": "s", "URL": "",
           "Notes": ""}


def keepass_xml(items):
    """A KeePass 2 XML document of `items`, the way keepassxc-cli import reads it."""
    root_el = ET.Element("KeePassFile")
    ET.SubElement(root_el, "Meta")
    top = ET.SubElement(ET.SubElement(root_el, "Root"), "Group")
    ET.SubElement(top, "Name").text = "Passwords"
    groups = {"": top}
    counter = [0]

    def uuid():
        counter[0] += 1
        import base64
        return base64.b64encode(counter[0].to_bytes(16, "big")).decode()

    def group_el(path):
        if path not in groups:
            parent = group_el(path.rsplit("/", 1)[0] if "/" in path else "")
            g = ET.SubElement(parent, "Group")
            ET.SubElement(g, "UUID").text = uuid()
            ET.SubElement(g, "Name").text = path.rsplit("/", 1)[-1]
            groups[path] = g
        return groups[path]
    ET.SubElement(top, "UUID").text = uuid()
    for e in items:
        entry = ET.SubElement(group_el(e["group"]), "Entry")
        ET.SubElement(entry, "UUID").text = uuid()
        for key in ("Title", "UserName", "Password", "URL", "Notes"):
            s = ET.SubElement(entry, "String")
            ET.SubElement(s, "Key").text = key
            ET.SubElement(s, "Value").text = e[key]
    return ET.tostring(root_el, encoding="unicode")


def path_of(e):
    return (e["group"] + "/" if e["group"] else "") + e["Title"]


def comments_of(e):
    if not e["URL"]:
        return e["Notes"]
    return "URL: " + e["URL"] + ("\n" + e["Notes"] if e["Notes"] else "")


def vrx_item(file, path):
    r = vrx("show", file, path, "--json", "--show-password", ok=False)
    if r.returncode != 0:
        return None
    return json.loads(r.stdout)


def kx_item(db, path):
    out = kx("show", "-q", "-s", "-a", "Title", "-a", "UserName", "-a", "Password", "-a", "URL",
             "-a", "Notes", db, path).stdout.decode()
    title, user, password, url, notes = out.split("\n", 4)
    return {"Title": title, "UserName": user, "Password": password, "URL": url,
            "Notes": notes[:-1] if notes.endswith("\n") else notes}


def create(name):
    f = os.path.join(T, name)
    vrx("create", f, "--user", "Anna")
    return f


# --- KeePassXC -> Vaultrix -------------------------------------------------------------------
src_xml = os.path.join(T, "source.xml")
with open(src_xml, "w", encoding="utf-8") as fh:
    fh.write(keepass_xml(entries + [TRASHED, RENAMED]))
db = os.path.join(T, "kx.kdbx")
kx("import", "-q", "-p", "-t", "100", src_xml, db, stdin=KDBX_PASSWORD + "\n" + KDBX_PASSWORD + "\n")
kx("rm", "-q", db, "Work/Trash me")  # into KeePassXC's recycle bin, which the import leaves out
exported = {}
for fmt in ("xml", "csv"):
    exported[fmt] = os.path.join(T, "kx." + fmt)
    with open(exported[fmt], "wb") as fh:
        fh.write(kx("export", "-q", "-f", fmt, db).stdout)

imported = {"xml": create("from-xml.vrx"), "csv": create("from-csv.vrx")}
for fmt, args in (("xml", []), ("csv", ["--format", "keepassxc-csv"])):  # XML: guessed
    r = vrx("import", imported[fmt], exported[fmt], *args)
    check(b"Imported 51 items" in r.stdout, fmt + " import summary: %r" % r.stdout)
    check(b'the entry "say "hi" a/b" is imported as "say _hi_ a_b"' in r.stdout,
          fmt + " import lists the renamed entry: %r" % r.stdout)
    check(b"1 entry of the recycle bin is left out" in r.stdout,
          fmt + ": the recycle bin is reported as left out")
    vrx("rm", imported[fmt], "Work/say _hi_ a_b")

with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
    oracle = list(pool.map(lambda e: kx_item(db, path_of(e)), entries))
    for fmt, file in imported.items():
        mine = list(pool.map(lambda e: vrx_item(file, path_of(e)), entries))
        for e, theirs, ours in zip(entries, oracle, mine):
            where = "%s import of %s" % (fmt, path_of(e))
            check(theirs == {k: e[k] for k in theirs}, "keepassxc-cli show of %s" % path_of(e))
            if ours is None:
                check(False, where + ": missing")
                continue
            check(ours["title"] == theirs["Title"], where + ": title %r" % ours["title"])
            check(ours["userName"] == theirs["UserName"], where + ": user %r" % ours["userName"])
            check(ours["password"] == theirs["Password"], where + ": password")
            check(ours["comments"] == comments_of(theirs), where + ": comments %r" % ours["comments"])
        check(vrx_item(file, path_of(TRASHED)) is None, fmt + ": the recycled entry came along")

# --- Vaultrix -> KeePassXC -------------------------------------------------------------------
out_xml = os.path.join(T, "out.xml")
r = vrx("export", imported["xml"], "--format", "keepass-xml", "--output", out_xml)
check(b"not encrypted" in r.stderr, "export warns that the output is not encrypted")
check(stat.S_IMODE(os.stat(out_xml).st_mode) == 0o600, "export file mode")
back = os.path.join(T, "back.kdbx")
kx("import", "-q", "-p", "-t", "100", out_xml, back, stdin=KDBX_PASSWORD + "\n" + KDBX_PASSWORD + "\n")
# Every field as KeePassXC holds it now, from its own export of the imported database.
seen = {}


def walk(group, path):
    for e in group.findall("Entry"):
        fields = {s.findtext("Key"): s.findtext("Value") or "" for s in e.findall("String")}
        seen[path + fields["Title"]] = fields
    for g in group.findall("Group"):
        walk(g, path + g.findtext("Name") + "/")


walk(ET.fromstring(kx("export", "-q", "-f", "xml", back).stdout).find("Root/Group"), "")
check(len(seen) == len(entries), "KeePassXC holds %d entries, not %d" % (len(seen), len(entries)))
for e in entries:
    theirs = seen.get(path_of(e))
    check(theirs is not None and all(theirs[k] == e[k] for k in
                                     ("Title", "UserName", "Password", "URL", "Notes")),
          "KeePassXC's copy of %s: %r" % (path_of(e), theirs))

# --- hostile and broken files: refused, the content unchanged --------------------------------
target = imported["csv"]


def content(file):
    return vrx("export", file, "--format", "keepassxc-csv").stdout


hostile = {
    "laughs.xml": '<?xml version="1.0"?>\n<!DOCTYPE KeePassFile [<!ENTITY a "aaaaaaaaaa">'
                  + "".join('<!ENTITY %s "%s">' % (chr(98 + i), ("&%s;" % chr(97 + i)) * 10)
                            for i in range(9))
                  + ']>\n<KeePassFile><Root><Group><Name>R</Name><Entry><String><Key>Title</Key>'
                  '<Value>&j;</Value></String></Entry></Group></Root></KeePassFile>\n',
    "external.xml": '<?xml version="1.0"?>\n<!DOCTYPE KeePassFile [<!ENTITY x SYSTEM '
                    '"file:///etc/passwd">]>\n<KeePassFile><Root><Group><Name>R</Name><Entry>'
                    '<String><Key>Title</Key><Value>&x;</Value></String></Entry></Group></Root>'
                    '</KeePassFile>\n',
    "broken.xml": open(exported["xml"], encoding="utf-8").read().replace("</Entry>", "", 3),
    "open-quote.csv": open(exported["csv"], encoding="utf-8").read() + '\n"Passwords","x","open\n',
    "binary.csv": "name,url,username,password\n\x00\x01\x02\n",
}
before = content(target)
for name, text in hostile.items():
    path = os.path.join(T, name)
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(text)
    fmt = "keepass-xml" if name.endswith(".xml") else (
        "keepassxc-csv" if name.startswith("open") else "browser-csv")
    r = vrx("import", target, path, "--format", fmt, ok=False)
    check(r.returncode == 1 and b"Nothing was imported" in r.stderr,
          "%s: exit %d, %r" % (name, r.returncode, r.stderr))
    check(b"root:" not in r.stderr + r.stdout, name + ": the entity was read")
check(content(target) == before, "a refused import changed the file")

# Windows-1252 is converted, not refused.
cp1252 = os.path.join(T, "cp1252.csv")
with open(cp1252, "wb") as fh:
    fh.write("name,url,username,password\nCaf\u00e9,https://x.example,Ren\u00e9e,\u20ac1\n"
             .encode("cp1252"))
vrx("import", target, cp1252)
got = vrx_item(target, "Caf\u00e9")
check(got is not None and got["userName"] == "Ren\u00e9e" and got["password"] == "\u20ac1",
      "Windows-1252 import: %r" % got)

shutil.rmtree(T, ignore_errors=True)
if failures:
    print("cli_transfer_test: %d checks failed" % len(failures))
    sys.exit(1)
print("cli_transfer_test: all checks passed")
