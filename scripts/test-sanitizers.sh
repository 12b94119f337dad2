#!/usr/bin/env bash
# Builds the project twice more, with the address and undefined-behaviour sanitizers and with the
# thread sanitizer, each in a build folder of its own, and runs the tests under them (see below
# for the few left out). Not part of the test command:
#   bash scripts/test-sanitizers.sh [address|thread]   (both when no argument is given)
# ORC_SANITIZE_TARGETS (the build targets), ORC_SANITIZE_TESTS (a CTest name pattern of the tests
# to run) and ORC_SANITIZE_SKIP (a pattern of tests to leave out) narrow a run to part of the
# suite, as .ci/run does.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" --tests >/dev/null

run_variant() {
    local name="$1" sanitize="$2" exclude="$3"
    local build="$root/build-$name"
    echo "== $name sanitizer build in $build" >&2
    if [[ ! -f "$build/CMakeCache.txt" ]]; then
        cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORC_SANITIZE="$sanitize" \
            -DORC_BUILD_BENCH=OFF >/dev/null
    fi
    local targets=()
    [[ -z "${ORC_SANITIZE_TARGETS:-}" ]] || targets=(--target ${ORC_SANITIZE_TARGETS})
    cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
    local tests=()
    [[ -z "${ORC_SANITIZE_TESTS:-}" ]] || tests=(-R "${ORC_SANITIZE_TESTS}")
    [[ -z "${ORC_SANITIZE_SKIP:-}" ]] || exclude="$exclude|${ORC_SANITIZE_SKIP}"
    (
        cd "$build"
        # libjack and RtMidi keep some memory to the end of the process; a failure ends the run.
        export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
        export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
        export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
        export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/tsan.supp"
        ctest --output-on-failure --parallel "$(nproc)" -E "$exclude" "${tests[@]}" --timeout 600
    )
}

# The transcription evaluation only runs the converter program. Under the thread sanitizer the
# widget tests are left out too: Qt's own threads (its thread pool, the font database) synchronise
# inside the uninstrumented Qt libraries, which the sanitizer reports as races; the panel's logic,
# where the converter's thread meets the window thread, is tested under it (panel_tests).
address_exclude='^evaluate'
thread_exclude='^evaluate|^ui_'

case "${1:-both}" in
address) run_variant asan address,undefined "$address_exclude" ;;
thread) run_variant tsan thread "$thread_exclude" ;;
both)
    run_variant asan address,undefined "$address_exclude"
    run_variant tsan thread "$thread_exclude"
    ;;
*)
    echo "usage: $0 [address|thread]" >&2
    exit 2
    ;;
esac
