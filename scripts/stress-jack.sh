#!/usr/bin/env bash
# Runs every JACK test ROUNDS times (100 unless given), three at once, while busy loops keep every
# core busy: the live tests must hold under load. Each test has a JACK server of its own. Needs a
# build with the tests (bash scripts/setup.sh --tests); stops at a test's first failure and exits non-zero then.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORC_BUILD_DIR:-$root/build}"
rounds="${1:-100}"

busy=()
for _ in $(seq "$(nproc)"); do
    (while :; do :; done) &
    busy+=($!)
done
trap 'kill "${busy[@]}" 2>/dev/null' EXIT

cd "$build"
ctest -L jack --parallel 3 --repeat until-fail:"$rounds" --output-on-failure
