#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer and the address and undefined-behaviour
# sanitizers in build-fuzz/, then fuzzes each target, starting from its committed seeds in
# fuzz/corpus/<target> and the inputs it found before (build-fuzz/corpus/<target>):
#   bash scripts/fuzz.sh [--time SECONDS | --runs N] [TARGET...]
# Targets: preset audio_file midi_capture engine (all when none is named); 30 s each unless
# told. An input that fails is left in build-fuzz/artifacts/ and ends the script with status 1;
# copy it to fuzz/regressions/<target>/ with the fix so that every test run replays it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORC_FUZZ_BUILD_DIR:-$root/build-fuzz}"
"$root/scripts/setup.sh" --tests >/dev/null

limit=(-max_total_time=30)
targets=()
while (($#)); do
    case "$1" in
    --time) limit=(-max_total_time="$2"); shift 2 ;;
    --runs) limit=(-runs="$2"); shift 2 ;;
    -*) echo "usage: $0 [--time SECONDS | --runs N] [TARGET...]" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
    esac
done
((${#targets[@]})) || targets=(preset audio_file midi_capture engine)

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DORC_FUZZ=ON -DORC_SANITIZE=address,undefined -DORC_BUILD_BENCH=OFF -DBUILD_TESTING=OFF \
        >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"

# A preset input is the device count and a whole 16554-byte file; the others stay small.
declare -A max_len=([preset]=17000 [audio_file]=12000 [midi_capture]=4096 [engine]=16384)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$build/artifacts"
for target in "${targets[@]}"; do
    mkdir -p "$build/corpus/$target"
    echo "== fuzz_$target ${limit[*]}" >&2
    "$build/fuzz/fuzz_$target" "${limit[@]}" -max_len="${max_len[$target]}" -timeout=20 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
        "$build/corpus/$target" "$root/fuzz/corpus/$target" 2>"$build/fuzz-$target.log" || {
        tail -n 60 "$build/fuzz-$target.log" >&2
        exit 1
    }
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb|^Done" "$build/fuzz-$target.log" >&2 || true
done
