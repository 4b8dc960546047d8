#!/bin/bash
# Installs the Debian packages the build and the tests need, when missing.
# Without root it only reports them: the build needs the first group, the peer-engine tests
# (polyglot, stockfish, the match tool) the second.
set -e
build=(cmake g++ make libgtest-dev python3)
peers=(util-linux stockfish polyglot fairymax glaurung valgrind nodejs xboard xvfb xdotool)
have() { dpkg -s "$1" >/dev/null 2>&1; }
missing() { for pkg in "$@"; do have "$pkg" || echo "$pkg"; done; }
mapfile -t needBuild < <(missing "${build[@]}")
mapfile -t needPeers < <(missing "${peers[@]}")
need=("${needBuild[@]}" "${needPeers[@]}")
if [ ${#need[@]} -eq 0 ]; then
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages: ${need[*]} (run as root to install them)" >&2
    # The build cannot go on without its tools; the peer tests report their own absence.
    [ ${#needBuild[@]} -eq 0 ]
    exit
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${need[@]}" >/dev/null
