#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets of fuzz/ with clang and runs each for a bounded
# time, starting from a copy of its seed corpus so that the repository stays
# untouched. Exits non-zero when a target fails to build or finds a crash.
#
#   FUZZ_SECONDS    seconds per target (default 60: about a minute per target)
#   FUZZ_BUILD_DIR  build directory (default build-fuzz in the source tree)
#   FUZZ_CXX        compiler (default clang++)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
cxx=${FUZZ_CXX:-clang++}
targets="fuzz_parse fuzz_conversions fuzz_format fuzz_textops fuzz_clipboardtext"

if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "run-fuzzers: $cxx not found; libFuzzer needs clang" >&2
    exit 1
fi

generator=
if command -v ninja >/dev/null 2>&1; then
    generator="-G Ninja"
fi
# shellcheck disable=SC2086
cmake -S "$root/fuzz" -B "$build" $generator -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$build"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p "$build/artifacts"

failed=
for target in $targets; do
    corpus="$work/$target"
    mkdir -p "$corpus"
    cp "$root/fuzz/corpus/$target/"* "$corpus/"
    echo "== $target: $seconds s"
    if "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=512 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$target-" "$corpus" >"$work/$target.log" 2>&1; then
        grep -E '^(stat::number_of_executed_runs|#[0-9]+.*DONE)' "$work/$target.log" || true
    else
        failed="$failed $target"
        tail -n 60 "$work/$target.log" >&2
        echo "== $target FAILED; input saved under $build/artifacts/" >&2
    fi
done

if [ -n "$failed" ]; then
    echo "run-fuzzers: crashes in:$failed" >&2
    exit 1
fi
echo "run-fuzzers: all targets ran $seconds s without a crash"
