"""Fails on an include that points up the stack of layers.

The engine's folders form one order, each including only from itself and the folders before it:
platform < io < board < movegen < eval < search < driver; tests, bench and fuzz stand above all and
are not checked. The same check by hand:

    grep -rn '#include "' platform io board movegen eval search

KNOWN lists the upward includes that are still there, each to be removed with its cause; the check
fails on any other, and on any listed one that is gone, so the list only shrinks.

usage: check_layers.py [source root, default the folder above this script]
"""
import os
import re
import sys
import tempfile

LAYERS = ["platform", "io", "board", "movegen", "eval", "search", "driver"]

KNOWN = set()

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def upward_includes(root):
    """Every (file, included header) of a layer whose header lies in a later layer or outside."""
    found = set()
    for rank, layer in enumerate(LAYERS):
        top = os.path.join(root, layer)
        for folder, _, names in os.walk(top):
            for name in sorted(names):
                path = os.path.join(folder, name)
                source = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="latin-1") as f:
                    text = f.read()
                for header in INCLUDE.findall(text):
                    # A header named without a folder is the including file's neighbour.
                    target = header.split("/")[0] if "/" in header else layer
                    if target not in LAYERS or LAYERS.index(target) > rank:
                        found.add((source, header))
    return found


def self_test():
    """The check itself sees an upward include, one to a folder outside the layers, and lets the
    downward and same-folder ones pass."""
    files = {
        "io/lines.cpp": '#include "io/lines.h"\n#include "platform/platform.h"\n',
        "board/fen.cpp": '#include "board/fen.h"\n#include "types.h"\n#  include "io/lines.h"\n',
        "board/move.cpp": '#include "movegen/movegen.h"\n#include <cstdio>\n',
        "eval/pst.cpp": '#include "tests/unit/test_support.h"\n',
        "driver/main.cpp": '#include "search/search.h"\n',
        "tests/unit/x_test.cpp": '#include "driver/main.h"\n',
    }
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            with open(os.path.join(root, name), "w") as f:
                f.write(text)
        found = upward_includes(root)
    expected = {("board/move.cpp", "movegen/movegen.h"),
                ("eval/pst.cpp", "tests/unit/test_support.h")}
    if found != expected:
        sys.exit("check_layers.py: the check itself is wrong: found %s" % sorted(found))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    self_test()
    found = upward_includes(root)
    failures = 0
    for source, header in sorted(found - KNOWN):
        print("FAIL: %s includes %s, which stands above it" % (source, header))
        failures += 1
    for source, header in sorted(KNOWN - found):
        print("FAIL: %s no longer includes %s: strike it from KNOWN" % (source, header))
        failures += 1
    if failures:
        sys.exit(1)
    print("no upward include beyond the %d known ones" % len(KNOWN))


main()
