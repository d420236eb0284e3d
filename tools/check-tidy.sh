#!/bin/sh
# Runs clang-tidy with .clang-tidy over every source of the project that the
# build in $1 compiles; any finding fails.
set -eu
build=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."
root=$(pwd)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
run-clang-tidy -p "$build" -j "$(nproc)" -quiet "$root/(timecalc|widgets|app|tests)/.*\.cpp\$" >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || grep -q -E '(warning|error): ' "$log"; then
    grep -E -A3 '(warning|error): |Stack dump' "$log" || tail -40 "$log"
    echo "clang-tidy: findings above" >&2
    exit 1
fi
echo "clang-tidy: $(grep -c '^clang-tidy' "$log") files, no findings"
