# SPDX-License-Identifier: GPL-3.0-or-later
"""The window as the Orca screen reader speaks it, under real X input.

  test_orca.py PATH-TO-STUNDENWANDLER [unittest args]

Every program a test starts gets an Orca of its own, started just before
it; the test reads what Orca said from its debug log (orca.py). A failure
says what Orca said, what it last logged about the active window, the events
it left unhandled, where the program's focus is, and where Orca's whole log
was saved (the build's orca-logs folder). Not part of the default test run:
`make test-orca` installs Orca and runs this.

The figures are Orca's own and differ between its versions: Orca 43
(Debian 12) echoes a typed digit as the key alone, Orca 48 (Debian 13) also
reads the field's new description. Results are announced with Qt 6.8's
announcements, and before Qt 6.8 by a hidden notification that Orca 43
speaks; which Qt the program was built with is read from the build's
CMakeCache.txt.
"""

import contextlib
import functools
import os
import re
import shutil
import sys
import time
import unittest

from programcase import ALL_FIELDS, BUTTONS, ProgramTestCase, main

import harness
import keytiming
import orca

ERROR_TEXT = ("Ungültiger Eingabewert. Mit der Taste ESC machen Sie die "
              "Änderungen rückgängig.")
# The control that has the focus when the window opens: Orca reads it once
# it has taken the window.
FIRST_FOCUS = "Löschen"
# What Orca says once when the first digit replaces the selection of all
# cells that entering by Tab made; it does so for any line edit.
SELECTION_REPLACED = {"Text unselected.", "Selection deleted."}
# An utterance about a selection, or a lone cell placeholder.
SELECTION_WORDS = re.compile(r"\b(un)?selected\b|\bselection\b", re.IGNORECASE)
PLACEHOLDER = {"_", "underline", "underscore"}


def is_announcement(utterance):
    """Whether an utterance is (a sentence of) the result announced after a
    completed field: "Industriezeit 1: plus 8,50 Stunden. Summe: ..."."""
    heard = orca.words(utterance).split()
    return "summe" in heard or (heard[:1] in (["uhrzeit"], ["industriezeit"]) and
                                heard[2:3] in (["plus"], ["minus"]))


def announcement_count(said, text):
    """How often a message was heard in what Orca said. Compared as words,
    a spoken colon ("Doppelpunkt") breaks the message."""
    return f" {orca.words(' '.join(said))} ".count(f" {orca.words(text)} ")


def utterances_per_digit(orca_version):
    """How much Orca may say per typed digit: the key and the field's new
    description on Orca 48; Orca 43 speaks no description changes and was
    measured to say the key alone."""
    return 2 if orca_version is None or orca_version >= (48, 0) else 1


def build_folder(executable):
    """The build (the folder with the CMakeCache.txt) that contains the
    executable."""
    folder = os.path.dirname(os.path.abspath(executable))
    while not os.path.exists(os.path.join(folder, "CMakeCache.txt")):
        parent = os.path.dirname(folder)
        if parent == folder:
            raise harness.HarnessError(
                f"no CMakeCache.txt above {executable}: cannot tell its build")
        folder = parent
    return folder


def built_qt_version(executable):
    """(major, minor) of the Qt that the program was built with, read from
    the CMakeCache.txt of the build that contains the executable."""
    folder = build_folder(executable)
    with open(os.path.join(folder, "CMakeCache.txt"), encoding="utf-8") as f:
        qt_dir = re.search(r"^Qt6Core_DIR:PATH=(.*)$", f.read(), re.MULTILINE)
    # Qt's package version file; newer Qt keeps the number in an "Impl" file.
    for name in ("Qt6CoreConfigVersionImpl.cmake", "Qt6CoreConfigVersion.cmake"):
        path = os.path.join(qt_dir.group(1), name) if qt_dir else ""
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                version = re.search(r'set\(PACKAGE_VERSION "(\d+)\.(\d+)', f.read())
            if version:
                return int(version.group(1)), int(version.group(2))
    raise harness.HarnessError(f"the build at {folder} names no Qt 6 version")


def setUpModule():  # noqa: N802 - unittest's name
    OrcaTestCase.orca_version = orca.version()
    OrcaTestCase.qt_version = built_qt_version(OrcaTestCase.executable)
    print(f"Orca {'.'.join(map(str, OrcaTestCase.orca_version or ['?']))}, the program "
          f"built with Qt {'.'.join(map(str, OrcaTestCase.qt_version))}", file=sys.stderr)


def _explained(test):
    """A test method whose failures outside a subtest carry the report."""
    @functools.wraps(test)
    def run(self, *args, **kwargs):
        with self.explained():
            return test(self, *args, **kwargs)
    return run


class OrcaTestCase(ProgramTestCase):
    orca_version = None
    qt_version = None

    def __init_subclass__(cls, **kwargs):
        super().__init_subclass__(**kwargs)
        for name, member in list(vars(cls).items()):
            if name.startswith("test") and callable(member):
                setattr(cls, name, _explained(member))

    def setUp(self):
        super().setUp()
        self.program = None
        # Started afresh for each program (start_program).
        self.orca = None
        # Where the current step began in Orca's log: what it said since
        # is what a failure reports.
        self.step = 0

    def begin_step(self):
        """Marks Orca's log before an input; returns the mark."""
        self.step = self.orca.mark()
        return self.step

    @contextlib.contextmanager
    def explained(self):
        """Adds to a failure what Orca said since the step began, what it
        last logged about the active window, the events it left unhandled,
        where the program's focus is, and where Orca's full log was saved."""
        try:
            yield
        except harness.ProgramExited:
            raise
        except AssertionError as failure:
            raise AssertionError(f"{failure}\n{self.report()}") \
                .with_traceback(failure.__traceback__) from None

    @contextlib.contextmanager
    def subTest(self, *args, **params):  # noqa: N802 - unittest's name
        with super().subTest(*args, **params), self.explained():
            yield

    def report(self):
        if self.orca is None:
            return "Orca: not started"
        name = re.sub(r"[^\w.-]+", "_", self.id().split(".", 1)[-1])
        log_path = os.path.join(build_folder(self.executable), "orca-logs",
                                f"{name}-{time.strftime('%H%M%S')}.log")
        return f"{self.orca.report(self.step, log_path)}\n{self.focus_report()}"

    def focus_report(self):
        """Where the program's focus is, as AT-SPI and the X server see it."""
        program = self.program
        if program is None or program.process is None or not program.running():
            return "the program: not running"
        import pyatspi
        try:
            holders = [name for name in ALL_FIELDS + BUTTONS
                       if program.has_focus(name)]
            window_active = program.app[0].getState().contains(pyatspi.STATE_ACTIVE)
        except Exception as error:  # noqa: BLE001 - reported as it is
            holders, window_active = f"cannot tell: {error}", "?"
        active = program.desktop.run("xdotool", "getactivewindow", check=False).strip()
        whose = ("the program's window" if active == str(program.wid)
                 else f"not the program's window {program.wid}")
        return (f"the program's focus (AT-SPI): {holders or 'on none of its controls'}; "
                f"its window active (AT-SPI): {window_active}; "
                f"the X server's active window: {active or 'none'} ({whose})")

    def start_program(self, args=()):
        """Starts a fresh Orca, then the program, and waits until Orca has
        taken the program's window: it has read the button that has the
        focus when the window opens.

        Each program gets an Orca of its own. Orca 48 keeps the objects that
        it found gone, those of the program before, in a table keyed by the
        address of its own proxy object, and clears the table only once a
        minute; a proxy for an object of the next program that is given a
        freed address is then taken for gone ("[DEAD]" in its log), and
        Orca leaves every event of that object unsaid. A new Orca has no
        such table, and it runs before the window opens, so it sees the
        window's activation."""
        # One program and one Orca at a time: a second Orca refuses to start.
        if self.program is not None:
            self.program.stop()
        if self.orca is not None:
            self.orca.stop()
        self.orca = orca.Orca(self.desktop)
        self.addCleanup(self.orca.stop)
        self.orca.start()
        self.begin_step()
        program = super().start_program(args)
        self.program = program
        self.orca.wait_for_words(FIRST_FOCUS, self.step)
        self.orca.wait_until_quiet()
        return program

    def react(self, action):
        """Runs an input and returns what Orca said about it."""
        since = self.begin_step()
        action()
        self.orca.wait_until_quiet(since)
        return self.orca.said(since)

    def enter(self, program, field, by_tab=False):
        """Puts the focus into a field by a click; `by_tab` leaves it by
        Shift+Tab and comes back by Tab, which selects all cells. Returns
        once Orca has taken the field as focused and has finished speaking:
        under load it does so after a pause longer than its quiet spell."""
        since = self.begin_step()
        program.click(field)
        self.wait_for_focus(program, field)
        self.orca.wait_for_locus(field, since)
        if by_tab:
            since = self.begin_step()
            program.desktop.key("shift+Tab")
            holder = harness.wait_until(
                lambda: next((name for name in ALL_FIELDS + BUTTONS
                              if name != field and program.has_focus(name)), None),
                f"the focus to leave {field!r}")
            # Orca drops a focus event that a later one about the same
            # control overtakes in its queue: had it not taken the control
            # before Tab brings the focus back, it would still take the
            # field as focused and say nothing about it.
            self.orca.wait_for_locus(holder, since)
            since = self.begin_step()
            program.desktop.key("Tab")
            self.wait_for_focus(program, field)
            self.orca.wait_for_locus(field, since)
        self.orca.wait_until_quiet(since)

    def type_digits(self, program, field, digits, shown):
        """Types digits one at a time, each once Orca has said all about the
        one before; returns what it said per digit."""
        said = []
        for digit, text in zip(digits, shown):
            def type_one(digit=digit, text=text):
                program.desktop.key(digit)
                self.wait_for_texts(program, {field: text},
                                    f"{digit!r} typed into {field}")
            said.append(self.react(type_one))
        return said


class FocusTest(OrcaTestCase):
    """A field that gets the focus by keyboard: Orca speaks its name and its
    description, "leer" while it is empty, else its time in words."""

    def move_focus(self, program, keys, field, reading):
        """Presses keys that move the focus to `field`; returns the words
        Orca said about it. Orca echoes the key at once but reads the field
        only once it has handled the focus event, which under load comes
        after a pause longer than its quiet spell: the field's name and its
        `reading` are waited for first."""
        since = self.begin_step()
        program.desktop.key(*keys)
        self.wait_for_focus(program, field)
        for text in (field, reading):
            self.orca.wait_for_words(text, since)
        self.orca.wait_until_quiet(since)
        said = self.orca.said(since)
        return orca.words(" ".join(said)), said

    def test_an_empty_field_says_its_name_and_leer(self):
        program = self.start_program()
        self.enter(program, "Uhrzeit 10")
        for keys, field in [(["Tab"], "Industriezeit 1"),
                            (["shift+Tab"], "Uhrzeit 10")]:
            with self.subTest(keys=keys, field=field):
                heard, said = self.move_focus(program, keys, field, "leer")
                self.assertIn(orca.words(field), heard, said)
                self.assertIn("leer", heard.split(), said)

    def test_a_filled_field_says_its_name_and_time(self):
        program = self.start_program()
        self.enter(program, "Uhrzeit 1")
        self.type_digits(program, "Uhrzeit 1", ["0", "8", "3", "0"],
                         ["+0_:__", "+08:__", "+08:3_", "+08:30"])
        self.move_focus(program, ["Tab"], "Uhrzeit 2", "leer")
        heard, said = self.move_focus(program, ["shift+Tab"], "Uhrzeit 1",
                                      "plus 8 Stunden 30 Minuten")
        self.assertIn(orca.words("Uhrzeit 1"), heard, said)
        self.assertIn(orca.words("plus 8 Stunden 30 Minuten"), heard, said)
        self.assertNotIn("leer", heard.split(), said)


class TypingTest(OrcaTestCase):
    def test_typed_digits_are_not_read_as_selections(self):
        field = "Uhrzeit 1"
        digits = ["0", "8", "3", "0"]
        shown = ["+0_:__", "+08:__", "+08:3_", "+08:30"]
        limit = utterances_per_digit(self.orca_version)
        for by_tab in (False, True):
            with self.subTest(entered="by Tab" if by_tab else "by a click"):
                program = self.start_program()
                self.enter(program, field, by_tab)
                said = self.type_digits(program, field, digits, shown)
                total = 0
                for index, utterances in enumerate(said):
                    # Entered by Tab, the first digit replaces the selection.
                    allowance = set(SELECTION_REPLACED) if by_tab and index == 0 else set()
                    counted = []
                    for utterance in utterances:
                        if utterance in allowance:
                            allowance.remove(utterance)
                            continue
                        if is_announcement(utterance):
                            continue  # AnnouncementTest checks it
                        self.assertIsNone(SELECTION_WORDS.search(utterance),
                                          f"digit {index + 1}: {utterances}")
                        self.assertNotIn(utterance.strip(" .").lower(), PLACEHOLDER,
                                         f"digit {index + 1}: {utterances}")
                        counted.append(utterance)
                    self.assertGreaterEqual(len(counted), 1,
                                            f"digit {index + 1}: nothing said")
                    total += len(counted)
                # Counted over all digits: under load Orca may say the last
                # words about one digit after the quiet spell that closed it.
                self.assertLessEqual(total, limit * len(digits), said)
                if self.orca_version is not None and self.orca_version < (48, 0):
                    # Orca 43: the key, and the result after the last digit.
                    everything = sum(len(utterances) for utterances in said)
                    self.assertLessEqual(everything, 2 * len(digits), said)
                program.stop()


class AnnouncementTest(OrcaTestCase):
    def test_a_completed_field_announces_the_other_field_and_the_total(self):
        rows = [
            ("Uhrzeit 1", ["0", "8", "3", "0"], ["+0_:__", "+08:__", "+08:3_", "+08:30"],
             "Industriezeit 1: plus 8,50 Stunden. Summe: 8,50 Stunden"),
            ("Industriezeit 2", ["0", "8", "5", "0"],
             ["+0_.__", "+08.__", "+08.5_", "+08.50"],
             "Uhrzeit 2: plus 8 Stunden 30 Minuten. Summe: 8 Stunden 30 Minuten"),
        ]
        for field, digits, shown, announcement in rows:
            with self.subTest(field=field):
                program = self.start_program()
                self.enter(program, field)
                incomplete = sum(self.type_digits(program, field, digits[:-1], shown[:-1]),
                                 [])
                # An incomplete field has no result to announce.
                self.assertNotIn("summe", orca.words(" ".join(incomplete)).split())
                last = self.begin_step()
                self.type_digits(program, field, digits[-1:], shown[-1:])
                # Queued behind Orca's echo of the key; said once. Before
                # Qt 6.8 it comes without colons, which Orca 43 would speak.
                self.orca.wait_for_words(announcement, last)
                self.orca.wait_until_quiet()
                said = self.orca.said(last)
                self.assertEqual(announcement_count(said, announcement), 1, said)
                self.assertEqual(orca.words(" ".join(said)).split().count("summe"), 1, said)
                program.stop()

    def test_tab_announces_no_results(self):
        program = self.start_program()
        self.enter(program, "Uhrzeit 1")
        self.type_digits(program, "Uhrzeit 1", ["0", "8", "3", "0"],
                         ["+0_:__", "+08:__", "+08:3_", "+08:30"])
        self.orca.wait_for_words("Summe: 8,50 Stunden", self.step)
        self.orca.wait_until_quiet()
        since = self.begin_step()
        # Out of the filled row, back into it, and on through both fields.
        for keys, field in [("Tab", "Uhrzeit 2"), ("shift+Tab", "Uhrzeit 1"),
                            ("Tab", "Uhrzeit 2"), ("Tab", "Uhrzeit 3")]:
            step = self.orca.mark()
            program.desktop.key(keys)
            self.wait_for_focus(program, field)
            self.orca.wait_for_locus(field, step)
            self.orca.wait_until_quiet(step)
        said = self.orca.said(since)
        self.assertIn(orca.words("plus 8 Stunden 30 Minuten"), orca.words(" ".join(said)), said)
        self.assertNotIn("summe", orca.words(" ".join(said)).split(), said)

    def test_a_pasted_column_is_announced_once(self):
        announcement = "2 Zeilen eingefügt. Summe: 9 Stunden 30 Minuten"
        self.desktop.set_clipboard("8:30\n1:00\n")
        program = self.start_program()
        self.enter(program, "Uhrzeit 1")
        since = self.begin_step()
        program.desktop.key("ctrl+v")
        self.wait_for_texts(program, {"Uhrzeit 1": "+08:30", "Uhrzeit 2": "+01:00"},
                            "the pasted column")
        self.orca.wait_for_words(announcement, since)
        self.orca.wait_until_quiet()
        said = self.orca.said(since)
        self.assertEqual(announcement_count(said, announcement), 1, said)
        self.assertEqual(orca.words(" ".join(said)).split().count("summe"), 1, said)


class EntryErrorTest(OrcaTestCase):
    def test_the_entry_error_is_read_as_an_alert(self):
        program = self.start_program()
        self.enter(program, "Uhrzeit 3")
        self.type_digits(program, "Uhrzeit 3", ["0", "8", "3"],
                         ["+0_:__", "+08:__", "+08:3_"])
        since = self.begin_step()
        program.desktop.key("Tab")
        harness.wait_until(program.error_box, "the error box")
        self.orca.wait_for_words(ERROR_TEXT, since)


class KeyTimingTest(OrcaTestCase, keytiming.KeyTiming):
    """The cases on key timing (keytiming.py) with Orca listening: it
    registers for the program's events and for its keys, which Qt's
    accessibility bridge then holds until the registry has seen them."""

    # Into a field by a click alone: the cases enter the field that has the
    # focus already, where Orca moves no locus, and read no speech.
    enter = keytiming.KeyTiming.enter


# With the report of OrcaTestCase on failure.
for _name in [name for name in vars(keytiming.KeyTiming) if name.startswith("test")]:
    setattr(KeyTimingTest, _name, _explained(getattr(keytiming.KeyTiming, _name)))


if __name__ == "__main__":
    if shutil.which("orca") is None:
        sys.exit("test_orca: Orca is not installed (Debian package orca; "
                 "`make test-orca` installs it)")
    main(tools=("xclip",))
