#!/bin/bash
# Installs the Debian packages the build and the tests need, when missing.
set -e
need=()
have() { dpkg -s "$1" >/dev/null 2>&1; }
for pkg in cmake g++ make libgtest-dev python3 util-linux stockfish polyglot fairymax glaurung valgrind nodejs; do
    have "$pkg" || need+=("$pkg")
done
if [ ${#need[@]} -eq 0 ]; then
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages: ${need[*]} (run as root to install them)" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${need[@]}" >/dev/null
