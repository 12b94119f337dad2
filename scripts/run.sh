#!/usr/bin/env bash
# Sets up and builds the project, then runs the program: the desktop program orcantalo when a
# display is there (X11 or Wayland); without one it says so and converts a generated demo melody
# with orcantalo-convert instead, printing its notes. Arguments go to orcantalo-convert (see
# --help), for example: bash scripts/run.sh song.wav -o song.mid
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORC_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
convert="$build/cli/orcantalo-convert"
if (($#)); then
    exec "$convert" "$@"
fi

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    exec "$build/ui/orcantalo"
fi

echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): the desktop program needs one, so the" \
    "demo melody is converted instead." >&2
demo="${TMPDIR:-/tmp}/orcantalo-demo"
mkdir -p "$demo"
/usr/bin/python3 "$root/scripts/demo_melody.py" "$demo/melody.wav"
"$convert" "$demo/melody.wav" -o "$demo/melody.mid" --trace "$demo/melody.csv"
echo "Converted $demo/melody.wav into $demo/melody.mid; the notes it started:"
awk -F, 'NR > 1 && $2 != 0 { printf "  %5.2f s  note %s  (%.1f Hz)\n", $1 * 2048 / 44100, $3, $8 }' \
    "$demo/melody.csv"
