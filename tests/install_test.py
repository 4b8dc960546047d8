"""The installation below DESTDIR, as a package build makes it: the engine at PREFIX/bin/tavol
answers "uci", the README lies in PREFIX/share/doc/tavol.
Usage: install_test.py CMAKE BUILD-FOLDER"""
import os
import subprocess
import sys
import tempfile

cmake, build = sys.argv[1:3]
failures = []
with tempfile.TemporaryDirectory() as destdir:
    p = subprocess.run([cmake, "--install", build, "--prefix", "/usr/local"],
                       env=dict(os.environ, DESTDIR=destdir), stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, timeout=120)
    print(p.stdout.decode("latin-1"))
    engine = os.path.join(destdir, "usr", "local", "bin", "tavol")
    readme = os.path.join(destdir, "usr", "local", "share", "doc", "tavol", "README.md")
    if p.returncode != 0:
        failures.append("cmake --install exit code %d" % p.returncode)
    elif not os.access(engine, os.X_OK):
        failures.append("no executable " + engine)
    else:
        out = subprocess.run([engine], input=b"uci\nquit\n", stdout=subprocess.PIPE,
                             timeout=30).stdout.decode("latin-1")
        if "\nuciok\n" not in out:
            failures.append("the installed engine does not answer uci: %r" % out)
    if not os.path.isfile(readme):
        failures.append("no README at " + readme)
for failure in failures:
    print("FAIL:", failure)
print("install_test.py: %s" % ("%d failed" % len(failures) if failures else "all passed"))
sys.exit(1 if failures else 0)
