#!/usr/bin/env bash
# Sets up and builds the project, then runs every test through CTest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORC_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh" --tests
cd "$build"
exec ctest --output-on-failure --parallel "$(nproc)" "$@"
