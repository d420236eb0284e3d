#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the Orca screen reader says while keys are typed into a time field.

  orca_speech.py [--tab] [--pause 1.5] [--debug-copy FILE] PROGRAM [KEY...]

Starts PROGRAM and Orca on a private desktop (tools/test_desktop.py, with a
D-Bus session bus and the accessibility bus), clicks into "Uhrzeit 1" (with
--tab: then leaves it by Shift+Tab and comes back by Tab, which selects all
cells), types the keys (xdotool key names, by default 0 8 3 0) with real X
input and prints every utterance Orca logged from the first key on, then the
number of utterances per key. Orca runs without a sound device: its debug
file records each utterance as a "SPEECH OUTPUT:" line. A measurement, not a
test: it asserts nothing.

Needs orca, at-spi2-core, python3-pyatspi, Xvfb, openbox and xdotool.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                os.pardir, "tests", "e2e"))
import harness  # noqa: E402 - found through the path above

FIELD = "Uhrzeit 1"
# Orca's start-up and its reading of the focused field take a few seconds on
# a loaded machine, and it writes its debug file through a buffer: only what
# it logged with a time stamp from the first digit on is counted, once it
# has ended.
SETTLE = 3.0
START_TIMEOUT = 60.0

# "13:49:56.586974 - SPEECH OUTPUT: 'Stundenwandler.'{'established': False}"
SPEECH = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: (['\"])(.*?)\4",
                    re.MULTILINE)


def seconds_of_day(hours, minutes, seconds):
    return int(hours) * 3600 + int(minutes) * 60 + float(seconds)


def now_of_day():
    now = time.time()
    local = time.localtime(now)
    return seconds_of_day(local.tm_hour, local.tm_min,
                          local.tm_sec + now % 1)


def utterances(path, since=0.0):
    """What Orca said from `since` (seconds of the day) on."""
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            log = f.read()
    except OSError:
        return []
    return [match[4] for match in SPEECH.findall(log)
            if seconds_of_day(*match[:3]) >= since]


def start_orca(desktop):
    home = os.path.join(desktop.dir, "home")
    prefs = os.path.join(desktop.dir, "orca")
    debug = os.path.join(desktop.dir, "orca-debug.out")
    os.mkdir(prefs)
    # An autospawned speech-dispatcher without a sound server freezes Orca.
    for config in (os.path.join(home, ".config"), desktop.env["XDG_CONFIG_HOME"]):
        os.makedirs(os.path.join(config, "speech-dispatcher"), exist_ok=True)
        with open(os.path.join(config, "speech-dispatcher", "speechd.conf"),
                  "w", encoding="utf-8") as f:
            f.write("DisableAutoSpawn\n")
    env = dict(desktop.env, HOME=home)
    orca = desktop.spawn(["orca", "-u", prefs, "--debug-file", debug],
                         "orca.log", env=env)
    # Its greeting, "Screen reader on", shows that it listens.
    try:
        harness.wait_until(lambda: utterances(debug), "Orca's greeting",
                           START_TIMEOUT)
    except AssertionError as timeout:
        raise AssertionError(
            f"{timeout}\nOrca's output:\n{desktop.log('orca.log')}") from None
    time.sleep(SETTLE)
    return orca, debug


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
    version = subprocess.run(["orca", "--version"], capture_output=True,
                             text=True, check=False).stdout.strip()

    with harness.Desktop() as desktop, \
            harness.Program(desktop, args.program) as program:
        orca, debug = start_orca(desktop)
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
        time.sleep(SETTLE)
        since = now_of_day()
        for key in args.keys:
            desktop.key(key)
            time.sleep(args.pause)
        time.sleep(SETTLE)
        shown = program.text(FIELD)
        # Ended, Orca has flushed its debug file.
        desktop.forget(orca)
        said = utterances(debug, since)
        if args.debug_copy:
            shutil.copyfile(debug, args.debug_copy)

    print(f"Orca {version}, {'Tab' if args.tab else 'a click'} into {FIELD}:")
    for line in said:
        print(f"  {line!r}")
    print(f"{len(said)} utterances for {len(args.keys)} keys "
          f"({len(said) / len(args.keys):.2f} per key); "
          f"{FIELD} shows {shown!r}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
