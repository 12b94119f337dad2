#!/usr/bin/env bash
# Sets up and builds the project, then runs the program's main job: converting sound to MIDI.
# With arguments they go to orcantalo-convert (see --help); without, a generated demo melody is
# converted and the notes heard are printed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORC_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
convert="$build/tools/orcantalo-convert"
if (($#)); then
    exec "$convert" "$@"
fi

demo="${TMPDIR:-/tmp}/orcantalo-demo"
mkdir -p "$demo"
/usr/bin/python3 "$root/scripts/demo_melody.py" "$demo/melody.wav"
"$convert" "$demo/melody.wav" -o "$demo/melody.mid" --trace "$demo/melody.csv"
echo "Converted $demo/melody.wav into $demo/melody.mid; the notes it started:"
awk -F, 'NR > 1 && $2 != 0 { printf "  %5.2f s  note %s  (%.1f Hz)\n", $1 * 2048 / 44100, $3, $8 }' \
    "$demo/melody.csv"
