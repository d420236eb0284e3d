# SPDX-License-Identifier: GPL-3.0-or-later
"""The window as the Orca screen reader speaks it, under real X input.

  test_orca.py PATH-TO-STUNDENWANDLER [unittest args]

One Orca runs for the whole test run; every test starts the program afresh
and reads what Orca said from its debug log (orca.py). Not part of the
default test run: `make test-orca` installs Orca and runs this.

The figures are Orca's own and differ between its versions: Orca 43
(Debian 12) echoes a typed digit as the key alone, Orca 48 (Debian 13) also
reads the field's new description. Announcements exist from Qt 6.8 on; which
Qt the program was built with is read from the build's CMakeCache.txt.
"""

import os
import re
import shutil
import sys
import unittest

from programcase import ProgramTestCase, main

import harness
import orca

ERROR_TEXT = ("Ungültiger Eingabewert. Mit der Taste ESC machen Sie die "
              "Änderungen rückgängig.")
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


def utterances_per_digit(orca_version):
    """How much Orca may say per typed digit: the key and the field's new
    description on Orca 48; Orca 43 speaks no description changes and was
    measured to say the key alone."""
    return 2 if orca_version is None or orca_version >= (48, 0) else 1


def built_qt_version(executable):
    """(major, minor) of the Qt that the program was built with, read from
    the CMakeCache.txt of the build that contains the executable."""
    folder = os.path.dirname(os.path.abspath(executable))
    while not os.path.exists(os.path.join(folder, "CMakeCache.txt")):
        parent = os.path.dirname(folder)
        if parent == folder:
            raise harness.HarnessError(
                f"no CMakeCache.txt above {executable}: cannot tell its Qt")
        folder = parent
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
    # One Orca for all tests: it starts slowly and outlives the programs.
    OrcaTestCase.orca_version = orca.version()
    OrcaTestCase.qt_version = built_qt_version(OrcaTestCase.executable)
    print(f"Orca {'.'.join(map(str, OrcaTestCase.orca_version or ['?']))}, the program "
          f"built with Qt {'.'.join(map(str, OrcaTestCase.qt_version))}", file=sys.stderr)
    screen_reader = orca.Orca(OrcaTestCase.desktop)
    screen_reader.__enter__()
    unittest.addModuleCleanup(screen_reader.__exit__, None, None, None)
    OrcaTestCase.orca = screen_reader


class OrcaTestCase(ProgramTestCase):
    orca = None
    orca_version = None
    qt_version = None

    def start_program(self, args=()):
        program = super().start_program(args)
        # Orca reads the new window and its focused button first.
        self.orca.wait_until_quiet()
        return program

    def react(self, action):
        """Runs an input and returns what Orca said about it."""
        since = self.orca.mark()
        action()
        self.orca.wait_until_quiet(since)
        return self.orca.said(since)

    def enter(self, program, field, by_tab=False):
        """Puts the focus into a field by a click; `by_tab` leaves it by
        Shift+Tab and comes back by Tab, which selects all cells."""
        program.click(field)
        self.wait_for_focus(program, field)
        if by_tab:
            program.desktop.key("shift+Tab")
            harness.wait_until(lambda: not program.has_focus(field),
                               f"the focus to leave {field!r}")
            program.desktop.key("Tab")
            self.wait_for_focus(program, field)
        self.orca.wait_until_quiet()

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
        since = self.orca.mark()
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
                last = self.orca.mark()
                self.type_digits(program, field, digits[-1:], shown[-1:])
                if self.qt_version >= (6, 8):
                    # Queued behind Orca's echo of the key; said once.
                    heard = orca.words(" ".join(self.orca.wait_for_words(announcement, last)))
                    self.assertEqual(heard.count(orca.words(announcement)), 1, heard)
                else:
                    # Before Qt 6.8 there is no announcement, and Orca does
                    # not read the total while the focus stays in the field.
                    heard = orca.words(" ".join(self.orca.said(last)))
                    self.assertNotIn("summe", heard.split())
                program.stop()


class EntryErrorTest(OrcaTestCase):
    def test_the_entry_error_is_read_as_an_alert(self):
        program = self.start_program()
        self.enter(program, "Uhrzeit 3")
        self.type_digits(program, "Uhrzeit 3", ["0", "8", "3"],
                         ["+0_:__", "+08:__", "+08:3_"])
        since = self.orca.mark()
        program.desktop.key("Tab")
        harness.wait_until(program.error_box, "the error box")
        self.orca.wait_for_words(ERROR_TEXT, since)


if __name__ == "__main__":
    if shutil.which("orca") is None:
        sys.exit("test_orca: Orca is not installed (Debian package orca; "
                 "`make test-orca` installs it)")
    main()
