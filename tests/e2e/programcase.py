# SPDX-License-Identifier: GPL-3.0-or-later
"""unittest glue: one desktop per test run, a fresh program per test."""

import importlib.util
import os
import shutil
import signal
import sys
import unittest

import harness

TOOLS = ("Xvfb", "xauth", "openbox", "dbus-daemon", "xdotool", "xprop",
         "xwininfo")

CLOCK = [f"Uhrzeit {n}" for n in range(1, 11)]
INDUSTRIAL = [f"Industriezeit {n}" for n in range(1, 11)]
TOTALS = ["Summe Uhrzeit", "Summe Industriezeit"]
ALL_FIELDS = CLOCK + INDUSTRIAL + TOTALS
BUTTONS = ["Löschen", "Beenden"]

ERROR_TEXT = ("Ungültiger Eingabewert. Mit der Taste ESC machen Sie die "
              "Änderungen rückgängig.")


def application_title(executable):
    """The error box's caption: the program's file name up to its first
    ".", the first letter kept as it is and the others in lower case."""
    name = os.path.basename(executable).split(".")[0]
    return name[:1] + name[1:].lower()


def empty_window():
    """What every field shows when the window opens."""
    shown = {name: "+__:__" for name in CLOCK}
    shown.update({name: "+__.__" for name in INDUSTRIAL})
    shown.update({name: "" for name in TOTALS})
    return shown


class ProgramTestCase(unittest.TestCase):
    desktop = None
    executable = None

    def start_program(self, args=(), env=None):
        program = harness.Program(self.desktop, self.executable, args, env)
        self.addCleanup(self._stop, program)
        program.start()
        return program

    @staticmethod
    def _stop(program):
        output = program.output().strip() if program.process else ""
        program.stop()
        if output:
            print(f"\n--- program output ---\n{output}", file=sys.stderr)

    def wait_for_texts(self, program, expected, what):
        """Waits until the named fields show exactly the expected texts."""
        names = list(expected)
        try:
            harness.wait_until(lambda: program.texts(names) == expected, what)
        except harness.ProgramExited:
            raise
        except AssertionError as timeout:
            shown = program.texts(names)
            wrong = [f"{name} shows {shown[name]!r}, expected {expected[name]!r}"
                     for name in names if shown[name] != expected[name]]
            raise AssertionError(f"{timeout}:\n  " + "\n  ".join(wrong)) from None

    def wait_for_focus(self, program, name):
        try:
            harness.wait_until(lambda: program.has_focus(name),
                               f"the focus on {name!r}")
        except AssertionError as timeout:
            holder = [other for other in ALL_FIELDS + BUTTONS
                      if program.has_focus(other)]
            raise AssertionError(
                f"{timeout}; the focus is on {holder or 'none of them'}") from None


def _check_tools(tools):
    missing = [tool for tool in TOOLS + tools if shutil.which(tool) is None]
    if importlib.util.find_spec("pyatspi") is None:
        missing.append("pyatspi (python3-pyatspi, run with /usr/bin/python3)")
    if missing:
        raise harness.HarnessError(
            "missing for the end-to-end tests: " + ", ".join(missing) +
            " (`tools/install-deps.sh test` installs them)")


def main(tools=()):
    """Runs the test cases of the calling module against argv[1]; `tools`
    are the programs they need beyond those of every end-to-end test."""
    if len(sys.argv) < 2 or not os.access(sys.argv[1], os.X_OK):
        sys.exit(f"usage: {sys.argv[0]} PATH-TO-STUNDENWANDLER [unittest args]")
    ProgramTestCase.executable = os.path.abspath(sys.argv[1])
    _check_tools(tuple(tools))
    # A time-out of the test runner ends this process with SIGTERM; leave
    # through the normal path so that the desktop is torn down.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    with harness.Desktop() as desktop:
        ProgramTestCase.desktop = desktop
        # warnings="" keeps the filters of the harness in force.
        result = unittest.main(argv=[sys.argv[0]] + sys.argv[2:], exit=False,
                               verbosity=2, warnings="").result
    sys.exit(0 if result.wasSuccessful() else 1)
