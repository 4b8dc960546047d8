#!/bin/bash
# Installs the Debian packages the build and the tests need, when missing: the build needs the
# first group, the tests beside other programs (valgrind, polyglot, the engines, the match tool)
# the second. Without root, or when apt-get fails, it names what is missing and fails: a test
# whose peer is missing is skipped, and "make test" would pass without having tested it.
# With arguments it installs those packages instead, without their recommended ones when the
# first is --no-recommends (scripts/install-windows-deps.sh).
set -u
build=(cmake g++ make libgtest-dev python3)
peers=(util-linux stockfish polyglot gnuchess-book fairymax glaurung valgrind nodejs xboard xvfb
    xdotool emscripten node-acorn chromium libfathom-dev fathom phalanx)
options=()
if [ "${1:-}" = "--no-recommends" ]; then
    options=(--no-install-recommends)
    shift
fi
if [ $# -gt 0 ]; then
    wanted=("$@")
else
    wanted=("${build[@]}" "${peers[@]}")
fi
have() { dpkg -s "$1" >/dev/null 2>&1; }
need=()
for pkg in "${wanted[@]}"; do
    have "$pkg" || need+=("$pkg")
done
if [ ${#need[@]} -eq 0 ]; then
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "missing Debian packages: ${need[*]}" >&2
    echo "install them as root (apt-get install ${need[*]}), or run this as root" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if ! apt-get update -qq || ! apt-get install -y -qq "${options[@]}" "${need[@]}" >/dev/null; then
    echo "could not install the Debian packages: ${need[*]}" >&2
    exit 1
fi
