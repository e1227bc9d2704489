#!/usr/bin/env python3
"""The data of the peer benchmark: ITEMS password items in GROUPS groups, written as a KeePass
2 XML file, which both programs import (vaultrix-cli import, keepassxc-cli import), so they
hold the same entries.

    bench_data.py ITEMS GROUPS OUT.xml
"""
import base64
import random
import sys
from xml.sax.saxutils import escape

PASSWORD_CHARS = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789!#%&*+-=?@"


def group_name(g):
    return "Group %02d" % (g + 1)


def item_title(i):
    return "Item %05d" % (i + 1)


def item_group(i, groups):
    return i % groups


def item_path(i, groups):
    """The item's path as both command-line tools name it."""
    return group_name(item_group(i, groups)) + "/" + item_title(i)


def _uuid(rng):
    return base64.b64encode(rng.randbytes(16)).decode()


def _string(key, value):
    return "<String><Key>%s</Key><Value>%s</Value></String>" % (key, escape(value))


def keepass_xml(items, groups, seed=1):
    rng = random.Random(seed)
    members = [[] for _ in range(groups)]
    for i in range(items):
        members[item_group(i, groups)].append(i)
    out = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>',
           "<KeePassFile><Meta><Generator>vaultrix bench</Generator>"
           "<DatabaseName>bench</DatabaseName></Meta><Root>",
           "<Group><UUID>%s</UUID><Name>Root</Name>" % _uuid(rng)]
    for g in range(groups):
        out.append("<Group><UUID>%s</UUID><Name>%s</Name>" % (_uuid(rng), group_name(g)))
        for i in members[g]:
            password = "".join(rng.choice(PASSWORD_CHARS) for _ in range(16))
            out.append("<Entry><UUID>%s</UUID>" % _uuid(rng) +
                       _string("Title", item_title(i)) +
                       _string("UserName", "user%05d@example.com" % (i + 1)) +
                       _string("Password", password) +
                       _string("URL", "https://site%05d.example.com/login" % (i + 1)) +
                       _string("Notes", "Account %d, created for the benchmark." % (i + 1)) +
                       "</Entry>")
        out.append("</Group>")
    out.append("</Group></Root></KeePassFile>\n")
    return "\n".join(out)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    with open(sys.argv[3], "w", encoding="utf-8") as f:
        f.write(keepass_xml(int(sys.argv[1]), int(sys.argv[2])))
