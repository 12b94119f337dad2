#!/usr/bin/env bash
# Sets up and builds the project, then runs the program's main job.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORC_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
exec "$build/tools/orcantalo-analyze" "$@"
