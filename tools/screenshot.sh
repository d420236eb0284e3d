#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes docs/window.png: the real window on a private Xvfb display with the
# openbox frame, after a few signed rows have been typed in with real X input.
#
#   tools/screenshot.sh [PATH-TO-STUNDENWANDLER] [OUTPUT.png]
#
# Needs what the end-to-end tests need, plus ImageMagick (`import`).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/app/stundenwandler}
output=${2:-$root/docs/window.png}

if ! command -v import >/dev/null 2>&1; then
    echo "screenshot.sh: needs ImageMagick's import (apt-get install imagemagick)" >&2
    exit 1
fi

exec /usr/bin/python3 -B - "$program" "$output" "$root/tests/e2e" <<'PYTHON'
import os
import sys

program_path, output, e2e = sys.argv[1:4]
sys.path.insert(0, e2e)

import harness
from programcase import ALL_FIELDS, TOTALS, empty_window
from test_handlers import ROWS

with harness.Desktop() as desktop, \
        harness.Program(desktop, os.path.abspath(program_path)) as program:
    shown = empty_window()
    for row, (field, keys, (clock, industrial), totals) in enumerate(ROWS, 1):
        program.click(field)
        harness.wait_until(lambda: program.has_focus(field), f"focus on {field}")
        desktop.key(*keys)
        shown.update({f"Uhrzeit {row}": clock, f"Industriezeit {row}": industrial})
        shown.update(zip(TOTALS, totals))
        harness.wait_until(lambda: program.texts(ALL_FIELDS) == shown,
                           f"row {row} on the screen")
    # Keep the pointer off the window so that nothing is highlighted.
    desktop.run("xdotool", "mousemove", "0", "0")

    # The window may still be painting: capture until two shots agree.
    scratch = os.path.join(desktop.dir, "shot.png")

    def capture():
        desktop.run("import", "-window", str(program.wid), "-frame", "-strip",
                    "-define", "png:exclude-chunks=date,time", scratch)
        with open(scratch, "rb") as f:
            return f.read()

    shots = [capture()]

    def settled():
        shots.append(capture())
        return shots[-1] == shots[-2]
    harness.wait_until(settled, "a steady picture of the window")
    with open(output, "wb") as f:
        f.write(shots[-1])
print(f"wrote {output}")
PYTHON
