#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks the installed tree: it holds exactly the
# files of installed_files.txt, its menu entry and AppStream data pass their validators, and the
# programs found there run from it: --version says the project's version, orcantalo-convert
# converts a melody, and the desktop program finds its translation and manual
# (check_installed_program.sh).
#   install_tree_test.sh BUILD_DIR VERSION
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$1" version="$2"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix=/usr
DESTDIR="$scratch/root" cmake --install "$build" --prefix "$prefix" >"$scratch/install.log"
tree="$scratch/root$prefix"

# Exactly the listed files, nothing missing and nothing more.
grep -v '^#' "$here/installed_files.txt" | sort >"$scratch/expected"
(cd "$tree" && find . -type f -o -type l) | sed 's|^\./||' | sort >"$scratch/found"
if ! diff -u "$scratch/expected" "$scratch/found"; then
    echo "FAIL: the installed files differ from installed_files.txt (- missing, + unlisted)" >&2
    exit 1
fi
[[ -z "$(find "$scratch/root" -mindepth 1 -maxdepth 1 ! -name "${prefix#/}")" ]] ||
    { echo "FAIL: files installed outside $prefix" >&2; exit 1; }

desktop-file-validate "$tree/share/applications/orcantalo.desktop"
appstreamcli validate --no-net --pedantic "$tree/share/metainfo/org.orvantis.cantalo.metainfo.xml"
grep -q "<release version=\"$version\"" "$tree/share/metainfo/org.orvantis.cantalo.metainfo.xml" ||
    { echo "FAIL: the AppStream data does not name release $version" >&2; exit 1; }
zcat "$tree/share/doc/orcantalo/changelog.gz" | head -n 1 | grep -q "^orcantalo ($version) " ||
    { echo "FAIL: the changelog's newest entry is not version $version" >&2; exit 1; }

for program in orcantalo orcantalo-convert orcantalo-live; do
    first="$(env -i PATH=/usr/bin:/bin "$tree/bin/$program" --version | head -n 1)"
    [[ "$first" == "$program (Orvantis Cantalo) $version" ]] ||
        { echo "FAIL: $program --version says \"$first\"" >&2; exit 1; }
    zcat "$tree/share/man/man1/$program.1.gz" | grep -q "^\.TH ORCANTALO" ||
        { echo "FAIL: no man page header for $program" >&2; exit 1; }
done

# A conversion in a folder of its own, by the installed converter alone.
mkdir "$scratch/work"
python3 "$root/scripts/demo_melody.py" "$scratch/work/melody.wav"
(cd "$scratch/work" && env -i PATH=/usr/bin:/bin HOME="$scratch/work" \
    "$tree/bin/orcantalo-convert" --quiet melody.wav -o melody.mid --trace melody.csv)
notes="$(awk -F, 'NR > 1 && $2 != 0' "$scratch/work/melody.csv" | wc -l)"
[[ -s "$scratch/work/melody.mid" && "$notes" -ge 5 ]] ||
    { echo "FAIL: the installed converter started $notes notes" >&2; exit 1; }
echo "converted the demo melody: $notes notes started"

"$here/check_installed_program.sh" "$tree"
