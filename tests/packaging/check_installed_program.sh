#!/usr/bin/env bash
# Starts an installed desktop program as a Korean user would, on a display of its own (xvfb-run),
# and checks that it finds what it installed beside it: its window comes up, with the tip of the
# day titled in Korean (the program's translation), and F1 opens its manual.
#   check_installed_program.sh PREFIX      (PREFIX/bin/orcantalo; /usr for the Debian package)
# Needs xvfb-run and xdotool. The program gets a home, settings and a temporary folder of its own,
# so that a program already running for this user is not the one asked, and a browser stand-in
# on the PATH that writes down what it was asked to open. Exits non-zero with a reason on failure.
set -euo pipefail
prefix="$(cd "$1" && pwd)"
program="$prefix/bin/orcantalo"
[[ -x "$program" ]] || { echo "FAIL: no program $program" >&2; exit 1; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/tmp" "$scratch/stand-ins"
chmod 700 "$scratch/tmp"
cat >"$scratch/stand-ins/xdg-open" <<STANDIN
#!/bin/sh
echo "\$1" >>"$scratch/opened"
STANDIN
chmod +x "$scratch/stand-ins/xdg-open"

# Inside the display: start the program, find its windows, press keys, stop it. A line per step.
cat >"$scratch/session.sh" <<'SESSION'
set -u
program="$1" scratch="$2"
"$program" 2>"$scratch/program.log" &
pid=$!
# The id of a visible window of the program titled NAME. (Compared here: xdotool's own --name
# pattern does not match every Hangul title.)
window_named() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$pid" --name . 2>/dev/null); do
        [[ "$(xdotool getwindowname "$id" 2>/dev/null)" == "$1" ]] && { echo "$id"; return 0; }
    done
    return 1
}
wait_for_window() { # NAME: its id, within 20 s
    for _ in $(seq 100); do
        window_named "$1" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.2
    done
    return 1
}
status=0
if tip="$(wait_for_window '오늘의 팁')"; then
    echo "korean: the tip of the day is titled 오늘의 팁"
    xdotool windowfocus --sync "$tip" key --clearmodifiers Escape
    # While the tip is open it takes the keys: F1 waits until it has gone.
    for _ in $(seq 50); do
        window_named '오늘의 팁' >/dev/null || break
        sleep 0.2
    done
else
    echo "FAIL: no tip of the day titled in Korean (the translation was not found)"
    status=1
fi
if main="$(wait_for_window 'Orvantis Cantalo')"; then
    echo "window: $(xdotool getwindowgeometry "$main" | tr -s ' \n' ' ')"
    xdotool windowfocus --sync "$main" key --clearmodifiers F1
    for _ in $(seq 50); do
        [[ -s "$scratch/opened" ]] && break
        sleep 0.2
    done
    echo "manual: $(cat "$scratch/opened" 2>/dev/null || echo 'nothing opened')"
else
    echo "FAIL: no main window titled Orvantis Cantalo"
    status=1
fi
kill -TERM "$pid" 2>/dev/null
wait "$pid" || { echo "FAIL: the program ended with status $? after SIGTERM"; status=1; }
exit "$status"
SESSION

result=0
env -i PATH="$scratch/stand-ins:/usr/bin:/bin" HOME="$scratch/home" TMPDIR="$scratch/tmp" \
    XDG_CONFIG_HOME="$scratch/home/.config" XDG_DATA_HOME="$scratch/home/.local/share" \
    XDG_RUNTIME_DIR="$scratch/tmp" LANG=ko_KR.UTF-8 ORC_MESSAGE_BOXES=stderr \
    xvfb-run -a -s "-screen 0 1024x768x24" bash "$scratch/session.sh" "$program" "$scratch" \
    | tee "$scratch/steps" || result=1
manual="$prefix/share/orcantalo/manual/index.html"
if ! grep -qx "file://$manual" "$scratch/opened" 2>/dev/null || [[ ! -s "$manual" ]]; then
    echo "FAIL: F1 did not open $manual" >&2
    result=1
fi
if ((result)); then
    echo "The program's standard error:" >&2
    cat "$scratch/program.log" >&2
fi
exit "$result"
