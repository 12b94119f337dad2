#!/usr/bin/env bash
# Builds the Debian package of the programs, build/package/orcantalo_VERSION_ARCH.deb, from the
# build in build/ (set up and brought up to date first; with or without its tests), with CPack:
#   bash scripts/package.sh
# Its library dependencies come from dpkg-shlibdeps; install it with
#   sudo apt-get install ./build/package/orcantalo_*.deb
# The path of the package is the last line printed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORC_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh" >&2
rm -f "$build"/package/*.deb
(cd "$build" && cpack --config CPackConfig.cmake -G DEB >&2)
ls "$build"/package/*.deb
