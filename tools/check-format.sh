#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a C++ source of the project is not formatted by .clang-format.
# The layout agrees between clang-format 14 (Debian 12) and 19 (Debian 13);
# another version may lay out some lines differently, which is said below.
set -eu
cd "$(dirname "$0")/.."
version=$(clang-format --version | sed -n 's/.*version \([0-9][0-9]*\)\..*/\1/p')
case "$version" in
    14 | 19) ;;
    *) echo "clang-format $version: the layout is checked with 14 and 19; findings may be this version's own" ;;
esac
files=$(git ls-files -- '*.cpp' '*.h' 2>/dev/null || find timecalc timefield widgets app tests bench fuzz -name '*.cpp' -o -name '*.h')
# shellcheck disable=SC2086
clang-format --dry-run --Werror $files
echo "clang-format $version: $(echo "$files" | wc -w) files formatted"
