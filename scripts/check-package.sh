#!/usr/bin/env bash
# Builds the Debian package and checks it as a user gets it: lintian finds no error in it; it
# installs with apt-get; with the build folder moved away, the installed orcantalo-convert says
# its version and converts the demo melody, and the installed desktop program opens its window,
# Korean texts and manual (tests/packaging/check_installed_program.sh); then it is purged and
# nothing of it is left. Installs and removes the package orcantalo on this machine (as root or
# through sudo), so run it where that is wanted:
#   bash scripts/check-package.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORC_BUILD_DIR:-$root/build}"
sudo=()
[[ "$(id -u)" -eq 0 ]] || sudo=(sudo)
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=300)

# The package checks need the test packages (lintian, xvfb, xdotool, the validators).
"$root/scripts/setup.sh" --tests >/dev/null
deb="$(bash "$root/scripts/package.sh" 2>"$build/package.log" | tail -n 1)"
echo "package: $deb ($(du -h "$deb" | cut -f1))"
dpkg-deb --field "$deb" Package Version Depends Recommends Suggests

echo "== lintian"
lintian --fail-on error "$deb"

echo "== apt-get install"
"${apt[@]}" purge orcantalo >/dev/null 2>&1 || true
"${apt[@]}" install "$deb" >"$build/package-install.log" || {
    tail -n 30 "$build/package-install.log" >&2
    exit 1
}
mapfile -t owned < <(dpkg-query -L orcantalo | while read -r path; do
    [[ -d "$path" ]] || echo "$path"
done)
echo "installed ${#owned[@]} files"

# Nothing of the build or the source may be what the installed programs find.
scratch="$(mktemp -d)"
away="$build.away-$$"
restore() {
    [[ -d "$away" ]] && mv "$away" "$build"
    rm -rf "$scratch"
}
trap restore EXIT
python3 "$root/scripts/demo_melody.py" "$scratch/melody.wav"
mv "$build" "$away"
(
    cd "$scratch"
    export PATH=/usr/bin:/bin HOME="$scratch"
    command -v orcantalo-convert
    orcantalo-convert --version | head -n 1
    orcantalo-convert --quiet melody.wav -o melody.mid --trace melody.csv
    notes="$(awk -F, 'NR > 1 && $2 != 0' melody.csv | wc -l)"
    echo "converted the demo melody: $notes notes started, $(stat -c %s melody.mid) bytes of MIDI"
    ((notes >= 5))
    for program in orcantalo orcantalo-convert orcantalo-live; do
        [[ -s /usr/share/man/man1/$program.1.gz ]]
    done
)
bash "$root/tests/packaging/check_installed_program.sh" /usr
mv "$away" "$build"

echo "== apt-get purge"
"${apt[@]}" purge orcantalo >"$build/package-remove.log"
left=0
for path in "${owned[@]}"; do
    [[ -e "$path" || -L "$path" ]] && { echo "left behind: $path" >&2; left=1; }
done
for dir in /usr/share/orcantalo /usr/share/doc/orcantalo; do
    [[ -e "$dir" ]] && { echo "left behind: $dir" >&2; left=1; }
done
dpkg-query -W orcantalo >/dev/null 2>&1 && { echo "orcantalo is still known to dpkg" >&2; left=1; }
((left == 0))
echo "removed: none of its ${#owned[@]} files is left"
