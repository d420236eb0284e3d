#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Lists the tracked files that lack an SPDX-License-Identifier line near
# their top (within the first five lines, to leave room for a #! line or an
# XML declaration). Exits 1 when it lists any.
#
# Covers: C++ sources and headers (*.cpp, *.h), Python (*.py), shell scripts
# (*.sh and .ci/run), CMake files (CMakeLists.txt, *.cmake), the Makefile,
# and the man page sources (*.scd, *.scd.in). Data such as the desktop entry,
# the icons, the fuzz corpus and the documentation are not covered.
#
#   tools/check-spdx.sh
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

missing=0
for file in $(git ls-files -- '*.cpp' '*.h' '*.py' '*.sh' '*.cmake' '*.scd' '*.scd.in' \
    'CMakeLists.txt' '*/CMakeLists.txt' 'Makefile' '.ci/run'); do
    if ! head -n 5 "$file" | grep -q 'SPDX-License-Identifier:'; then
        echo "$file"
        missing=1
    fi
done
exit "$missing"
