#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang and libFuzzer (with AddressSanitizer and UndefinedBehaviorSanitizer) and runs
# each for the given time, one after the other. Inputs that reach new code are merged into fuzz/corpus/<target>/,
# which ctest replays as an ordinary test; commit them with the fix of whatever they found.
#   scripts/fuzz.sh [SECONDS] [TARGET...]   default 60 seconds each, all targets
# The build goes to build-fuzz/ (or $VANTORA_FUZZ_BUILD); findings to <build>/findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(integer_text journal_resume replay_script window_evening)
build="${VANTORA_FUZZ_BUILD:-build-fuzz}"

# Longest input per target: a typed number, a journal of a few thousand lines, a session script with its files, an
# evening of the window.
declare -A max_len=([integer_text]=256 [journal_resume]=32768 [replay_script]=16384 [window_evening]=512)

scripts/install-deps.sh clang libclang-rt-14-dev
cmake -S . -B "$build" -G Ninja >/dev/null \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
    -DVANTORA_SANITIZE=ON -DVANTORA_LIBFUZZER=ON -DVANTORA_BUILD_UI=OFF -DVANTORA_BUILD_BENCH=OFF
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

export UBSAN_OPTIONS=print_stacktrace=1
status=0
for target in "${targets[@]}"; do
    corpus="fuzz/corpus/$target"
    work="$build/work/$target"
    findings="$build/findings/$target"
    mkdir -p "$corpus" "$work" "$findings"
    dict=()
    [ -f "fuzz/$target.dict" ] && dict=("-dict=fuzz/$target.dict")
    echo "== $target: ${seconds}s"
    # New inputs go to the scratch folder first; only those that add coverage are merged into the kept corpus.
    if ! "$build/bin/fuzz_$target" "$work" "$corpus" "${dict[@]}" -max_total_time="$seconds" \
        -max_len="${max_len[$target]:-4096}" -timeout=10 -rss_limit_mb=1024 \
        -artifact_prefix="$findings/" -print_final_stats=1; then
        echo "$target: found a fault; the input is in $findings/" >&2
        status=1
    fi
    before=$(find "$corpus" -type f | wc -l)
    "$build/bin/fuzz_$target" -set_cover_merge=1 -max_len="${max_len[$target]:-4096}" -timeout=10 -rss_limit_mb=1024 \
        "$corpus" "$work" 2>"$build/merge-$target.log" || { cat "$build/merge-$target.log" >&2; status=1; }
    after=$(find "$corpus" -type f | wc -l)
    echo "== $target: corpus $before -> $after inputs"
done
exit "$status"
