#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures and builds the project:
#   bash scripts/setup.sh            what building and running need (scripts/packages-run.txt);
#                                    a new build folder is configured without tests and benchmarks
#   bash scripts/setup.sh --tests    also what the tests need (scripts/packages-test.txt), and the
#                                    build folder is configured with the tests and benchmarks
# Safe to run again: nothing is reinstalled and the build is incremental.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORC_BUILD_DIR:-$root/build}"

lists=("$root/scripts/packages-run.txt")
tests=OFF
case "${1:-}" in
"") ;;
--tests)
    lists+=("$root/scripts/packages-test.txt")
    tests=ON
    ;;
*)
    echo "usage: $0 [--tests]" >&2
    exit 2
    ;;
esac

missing=()
while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    status="$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)"
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done < <(cat "${lists[@]}")

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}" >&2
    sudo=()
    [[ "$(id -u)" -eq 0 ]] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A build folder made by the run command gets its tests once the test command needs them; one
# with tests stays so for the run command, whose programs it builds as well.
if [[ ! -f "$build/CMakeCache.txt" ]] ||
    { [[ $tests == ON ]] && grep -q '^BUILD_TESTING:BOOL=OFF' "$build/CMakeCache.txt"; }; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=$tests \
        -DORC_BUILD_BENCH=$tests
fi
cmake --build "$build" --parallel "$(nproc)"
