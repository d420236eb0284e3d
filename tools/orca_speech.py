#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the Orca screen reader says while keys are typed into a time field.

  orca_speech.py [--tab] [--pause 1.5] [--debug-copy FILE] PROGRAM [KEY...]

Starts PROGRAM and Orca on a private desktop (tools/test_desktop.py, with a
D-Bus session bus and the accessibility bus), clicks into "Uhrzeit 1" (with
--tab: then leaves it by Shift+Tab and comes back by Tab, which selects all
cells), types the keys (xdotool key names, by default 0 8 3 0) with real X
input and prints every utterance Orca logged from the first key on, then the
number of utterances per key (Orca's log is read as in tests/e2e/orca.py).
A measurement, not a test: it asserts nothing; tests/e2e/test_orca.py is
the test.

Needs orca, at-spi2-core, python3-pyatspi, Xvfb, openbox and xdotool.
"""

import argparse
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                os.pardir, "tests", "e2e"))
import harness  # noqa: E402 - found through the path above
import orca  # noqa: E402 - found through the path above

FIELD = "Uhrzeit 1"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("keys", nargs="*", default=["0", "8", "3", "0"],
                        help="xdotool key names (default 0 8 3 0)")
    parser.add_argument("--tab", action="store_true",
                        help="enter the field by Tab, all cells selected")
    parser.add_argument("--pause", type=float, default=1.5,
                        help="seconds between the keys (default 1.5)")
    parser.add_argument("--debug-copy", metavar="FILE",
                        help="keep a copy of Orca's debug file")
    args = parser.parse_args(argv)
    if shutil.which("orca") is None:
        print("orca_speech: Orca is not installed (Debian package orca)",
              file=sys.stderr)
        return 1
    version = ".".join(map(str, orca.version() or ["?"]))

    with harness.Desktop() as desktop, \
            orca.Orca(desktop) as screen_reader, \
            harness.Program(desktop, args.program) as program:
        screen_reader.wait_until_quiet()
        program.click(FIELD)
        harness.wait_until(lambda: program.has_focus(FIELD),
                           f"the focus on {FIELD!r}")
        if args.tab:
            desktop.key("shift+Tab")
            harness.wait_until(lambda: not program.has_focus(FIELD),
                               f"the focus to leave {FIELD!r}")
            desktop.key("Tab")
            harness.wait_until(lambda: program.has_focus(FIELD),
                               f"the focus back on {FIELD!r}")
        screen_reader.wait_until_quiet()
        since = screen_reader.mark()
        for key in args.keys:
            desktop.key(key)
            time.sleep(args.pause)
        screen_reader.wait_until_quiet()
        shown = program.text(FIELD)
        said = screen_reader.said(since)
        if args.debug_copy:
            screen_reader.save_log(args.debug_copy)

    print(f"Orca {version}, {'Tab' if args.tab else 'a click'} into {FIELD}:")
    for line in said:
        print(f"  {line!r}")
    print(f"{len(said)} utterances for {len(args.keys)} keys "
          f"({len(said) / len(args.keys):.2f} per key); "
          f"{FIELD} shows {shown!r}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
