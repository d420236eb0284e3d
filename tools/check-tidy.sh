#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy with .clang-tidy over every source of the project that the
# build in $1 compiles; any finding fails. The checks give the same verdict
# with clang-tidy 14 (Debian 12) and 19 (Debian 13); another version may bring
# checks of its own, which is said below.
set -eu
build=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."
root=$(pwd)
version=$(clang-tidy --version | sed -n 's/.*LLVM version \([0-9][0-9]*\)\..*/\1/p')
case "$version" in
    14 | 19) ;;
    *) echo "clang-tidy $version: the checks are chosen for 14 and 19; findings may be this version's own" ;;
esac
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
# Compiler warnings are the build's business (STUNDENWANDLER_WERROR makes them
# errors there); clang reads -Wconversion more widely than GCC, so under
# clang-tidy they stay warnings, which .clang-tidy does not report.
run-clang-tidy -p "$build" -j "$(nproc)" -quiet -extra-arg=-Wno-error \
    "$root/(timecalc|timefield|widgets|app|tests)/.*\.cpp\$" >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || grep -q -E '(warning|error): ' "$log"; then
    grep -E -A3 '(warning|error): |Stack dump' "$log" || tail -40 "$log"
    echo "clang-tidy $version: findings above" >&2
    exit 1
fi
# One line per file run: "clang-tidy-14 … FILE.cpp", or "[3/41][0.5s] …
# clang-tidy … FILE.cpp" from the run-clang-tidy of LLVM 19. A run over no
# file at all checked nothing, and fails.
files=$(grep -c -E 'clang-tidy[^ ]* .*\.cpp$' "$log" || true)
if [ "$files" -eq 0 ]; then
    head -20 "$log"
    echo "clang-tidy $version: ran over no file" >&2
    exit 1
fi
echo "clang-tidy $version: $files files, no findings"
