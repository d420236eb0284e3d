# SPDX-License-Identifier: GPL-3.0-or-later
"""The cases on the timing of keys under real X input: a held Escape, keys
typed at once behind a failed check, and the window's keys typed in a burst
behind digits. `KeyTiming` is mixed into a test case of programcase; the
same cases run without an assistive technology (test_trust), with a bare
AT-SPI listener (test_listening) and with Orca (test_orca), since a client
that listens changes how the program receives its keys."""

import contextlib
import time

from programcase import ALL_FIELDS, BUTTONS, CLOCK, ERROR_TEXT, application_title

import harness

# A held Escape must undo once and never close, in every one of these tries.
HOLD_TRIES = 20
HOLD_SECONDS = 1.2
# Held on the error box, and the window's keys behind digits: each so often.
BOX_HOLD_TRIES = 3
BURST_TRIES = 3
# Return and Alt+B in one burst closed the window in about a third of the
# tries while the key behind a failed check still went through.
PENDING_TRIES = 8
# How long a result must hold still before it counts as final: a close or
# a rewrite that is still queued happens well within it.
SETTLE = 0.5


class KeyTiming:
    """Mixed into a ProgramTestCase."""

    # --- steps and checks ------------------------------------------------

    @contextlib.contextmanager
    def fresh_program(self, clipboard=None):
        """A program of its own for one case of a table, with `clipboard`
        copied first if given; it is gone again when the case ends."""
        if clipboard is not None:
            self.desktop.set_clipboard(clipboard)
        program = self.start_program()
        try:
            yield program
        finally:
            self._stop(program)

    def enter(self, program, field):
        program.click(field)
        self.wait_for_focus(program, field)

    def assert_window_stays(self, program, after):
        """The window is still open SETTLE seconds after `after`."""
        deadline = time.monotonic() + SETTLE
        while True:
            if not program.running():
                self.fail(f"the window closed after {after}: the program "
                          f"exited with {program.process.returncode}")
            if program.wid not in program.visible_windows():
                self.fail(f"the window was hidden after {after} (the "
                          "program still runs)")
            if time.monotonic() >= deadline:
                return
            time.sleep(harness.POLL_INTERVAL)

    def assert_texts_stay(self, program, expected, after):
        """The fields show `expected` and still do SETTLE seconds later."""
        self.wait_for_texts(program, expected, f"the texts after {after}")
        time.sleep(SETTLE)
        shown = program.texts(list(expected))
        self.assertEqual(shown, expected, f"the texts changed after {after}")

    def wait_for_error_box(self, program, after):
        """The entry error box, once it shows; checks caption and text."""
        try:
            box = harness.wait_until(program.error_box,
                                     f"the error box after {after}")
        except harness.ProgramExited as closed:
            raise AssertionError(
                f"the window closed after {after}: {closed}") from None
        except AssertionError as timeout:
            focus = [name for name in ALL_FIELDS + BUTTONS
                     if program.has_focus(name)]
            raise AssertionError(
                f"{timeout}; the focus is on "
                f"{focus or 'none of the controls'}") from None
        self.assertEqual(box.name, application_title(self.executable))
        self.assertIsNotNone(
            program.find_in(box, lambda node: node.name == ERROR_TEXT),
            f"the error box after {after} does not say {ERROR_TEXT!r}")
        return box

    def close_error_box(self, program, field):
        """OK on the box; the focus is back in the refused field."""
        # Keys that reach the window before the box has taken the keyboard
        # are held back with the rest of its input, as a user's would be:
        # Return is pressed once the box's button has the focus.
        harness.wait_until(lambda: self.box_button_focused(program),
                           "the error box to take the focus")
        program.desktop.key("Return")
        harness.wait_until(lambda: program.error_box() is None,
                           "the error box to close")
        self.wait_for_focus(program, field)

    @staticmethod
    def box_button_focused(program):
        import pyatspi
        box = program.error_box()
        return box is not None and program.find_in(
            box, lambda node: node.getRole() == pyatspi.ROLE_PUSH_BUTTON
            and node.getState().contains(pyatspi.STATE_FOCUSED)) is not None

    def assert_no_error_box(self, program, after):
        time.sleep(SETTLE)
        self.assertIsNone(program.error_box(),
                          f"an error box shows after {after}")

    # --- Escape ----------------------------------------------------------

    def test_held_escape_undoes_once_and_never_closes(self):
        # The repeats of a held key reach the field as unmarked release and
        # press pairs: after the undo, each would be a fresh Escape on an
        # unmodified field, which closes the window.
        program = self.start_program()
        for attempt in range(1, HOLD_TRIES + 1):
            after = f"Escape held in try {attempt} of {HOLD_TRIES}"
            self.enter(program, "Uhrzeit 4")
            program.desktop.key("1", "2")
            self.wait_for_texts(program, {"Uhrzeit 4": "+12:__"},
                                f"the digits of try {attempt}")
            program.desktop.hold_key("Escape", HOLD_SECONDS)
            self.assert_window_stays(program, after)
            self.wait_for_texts(program, {"Uhrzeit 4": "+__:__"}, after)
            self.assertTrue(program.has_focus("Uhrzeit 4"), after)

    def test_held_escape_closes_only_the_error_box(self):
        # The first press closes the box; the repeats neither undo the entry
        # that the box refused nor close the window.
        program = self.start_program()
        for attempt in range(1, BOX_HOLD_TRIES + 1):
            after = f"Escape held on the error box, try {attempt}"
            self.enter(program, "Uhrzeit 1")
            program.desktop.key("0", "8")
            self.wait_for_texts(program, {"Uhrzeit 1": "+08:__"},
                                f"the incomplete entry of try {attempt}")
            program.desktop.key("Tab")
            self.wait_for_error_box(program, after)
            program.desktop.hold_key("Escape", HOLD_SECONDS)
            harness.wait_until(lambda: program.error_box() is None,
                               f"the error box to close after {after}")
            self.assert_window_stays(program, after)
            self.wait_for_focus(program, "Uhrzeit 1")
            self.assert_texts_stay(program, {"Uhrzeit 1": "+08:__"}, after)
            # Undone by a new press, for the next try.
            program.desktop.key("Escape")
            self.wait_for_texts(program, {"Uhrzeit 1": "+__:__"},
                                f"Escape after {after}")

    # --- the window's keys behind typed digits ---------------------------

    def test_window_keys_act_after_the_keys_typed_before_them(self):
        # (the window's key, what it acts on: the texts, or the rows copied),
        # each typed in one burst behind two rows, in fresh programs.
        typed = ["0", "1", "0", "0", "Tab", "0", "2", "0", "0"]
        cleared = {"Uhrzeit 1": "+__:__", "Uhrzeit 2": "+__:__",
                   "Industriezeit 1": "+__.__",
                   # The release of the keys converts the focused row.
                   "Industriezeit 2": "+00.00",
                   "Summe Uhrzeit": "00:00", "Summe Industriezeit": "00:00"}
        cases = [("alt+l", cleared, None),
                 ("ctrl+shift+c", {"Uhrzeit 1": "+01:00", "Uhrzeit 2": "+02:00",
                                   "Summe Uhrzeit": "03:00"},
                  "01:00\t1.00\n02:00\t2.00\n")]
        for key, shown, copied in cases:
            for attempt in range(1, BURST_TRIES + 1):
                after = f"0100 Tab 0200 {key} at once, try {attempt}"
                with self.subTest(key=key, attempt=attempt), \
                        self.fresh_program(clipboard="leer") as program:
                    self.enter(program, "Uhrzeit 1")
                    program.desktop.key_burst(*typed, key)
                    self.assert_texts_stay(program, shown, after)
                    self.assertIsNone(program.error_box(), after)
                    if copied is not None:
                        self.assertEqual(
                            program.desktop.run("xclip", "-out", "-selection",
                                                "clipboard", check=False),
                            copied, after)

    # --- the history: Ctrl+Z and Ctrl+Y among the other keys -------------

    def test_loeschen_is_taken_back_and_redone(self):
        rows = {"Uhrzeit 1": "+01:45", "Industriezeit 1": "+01.75",
                "Summe Uhrzeit": "01:45", "Summe Industriezeit": "01:75"}
        # As Löschen left them: the release of its keys converted the row.
        cleared = {"Uhrzeit 1": "+__:__", "Industriezeit 1": "+00.00",
                   "Summe Uhrzeit": "00:00", "Summe Industriezeit": "00:00"}
        with self.fresh_program() as program:
            self.enter(program, "Uhrzeit 1")
            # In one burst: Ctrl+Z must act after Löschen, Löschen after the
            # digits.
            program.desktop.key_burst("0", "1", "4", "5", "alt+l", "ctrl+z")
            self.assert_texts_stay(program, rows, "0145 Alt+L Ctrl+Z")
            self.wait_for_focus(program, "Uhrzeit 1")
            program.desktop.key("ctrl+y")
            self.assert_texts_stay(program, cleared, "Ctrl+Y")
            program.desktop.key("ctrl+z")
            self.assert_texts_stay(program, rows, "Ctrl+Z once more")
            self.assert_window_stays(program, "Ctrl+Z")

    def test_typing_pasting_escape_and_the_history_agree(self):
        pasted = {"Uhrzeit 1": "+08:30", "Uhrzeit 2": "+01:00",
                  "Uhrzeit 3": "+02:00", "Industriezeit 3": "+02.00",
                  "Summe Uhrzeit": "11:30", "Summe Industriezeit": "11:50"}
        typed = dict(pasted, **{"Uhrzeit 2": "+__:__", "Uhrzeit 3": "+__:__",
                                "Industriezeit 3": "+__.__",
                                "Summe Uhrzeit": "08:30",
                                "Summe Industriezeit": "08:50"})
        # The release of Ctrl+Z converts the empty row it reaches.
        empty = dict(typed, **{"Uhrzeit 1": "+__:__", "Industriezeit 1": "+00.00",
                               "Summe Uhrzeit": "00:00",
                               "Summe Industriezeit": "00:00"})
        steps = [(["0", "8", "3", "0", "Tab", "ctrl+v"], pasted, "Uhrzeit 2"),
                 # Escape right after the paste takes it back; redone.
                 (["Escape"], typed, "Uhrzeit 2"),
                 (["ctrl+y"], pasted, "Uhrzeit 2"),
                 # The paste, then the typing, each into its field.
                 (["ctrl+z"], typed, "Uhrzeit 2"),
                 (["ctrl+z"], empty, "Uhrzeit 1"),
                 (["ctrl+shift+z", "ctrl+y"], pasted, "Uhrzeit 2"),
                 # Ctrl+Z behind digits is the field's own undo, not a step.
                 (["Tab", "0", "9", "0", "0", "ctrl+z"], pasted, "Uhrzeit 3")]
        with self.fresh_program(clipboard="1:00\n2:00") as program:
            self.enter(program, "Uhrzeit 1")
            done = []
            for keys, shown, focus in steps:
                done += keys
                after = " ".join(done)
                program.desktop.key_burst(*keys)
                self.assert_texts_stay(program, shown, after)
                self.wait_for_focus(program, focus)
                self.assertIsNone(program.error_box(), after)
            self.assert_window_stays(program, " ".join(done))

    # --- input behind a failed check -----------------------------------

    def test_keys_typed_behind_a_refused_tab_are_not_applied(self):
        program = self.start_program()
        for attempt in range(1, 4):
            after = f"'08<Tab>30' typed at once, try {attempt}"
            self.enter(program, "Uhrzeit 1")
            program.desktop.type_burst("08\t30")
            self.wait_for_error_box(program, after)
            expected = {field: "+__:__" for field in CLOCK}
            expected["Uhrzeit 1"] = "+08:__"
            self.assertEqual(program.texts(CLOCK), expected, after)
            self.close_error_box(program, "Uhrzeit 1")
            self.assertEqual(program.texts(CLOCK), expected, after)
            self.assert_no_error_box(program, f"the box of {after} closed")

    def test_no_key_reaches_the_window_while_an_error_is_pending(self):
        # The first box of a run is the slowest to come up, and the Alt+B
        # behind the Return most often overtakes it: a fresh program each try.
        for attempt in range(1, PENDING_TRIES + 1):
            after = (f"Return and Alt+B at once, try {attempt} of "
                     f"{PENDING_TRIES}")
            with self.fresh_program() as program:
                self.enter(program, "Uhrzeit 1")
                program.desktop.key("0", "8")
                self.wait_for_texts(program, {"Uhrzeit 1": "+08:__"},
                                    "the incomplete entry")
                before = program.visible_windows()
                program.desktop.key_burst("Return", "alt+b")
                self.wait_for_error_box(program, after)
                self.assert_window_stays(program, after)
                boxes = harness.wait_until(
                    lambda: program.visible_windows() - before,
                    f"the X window of the error box after {after}")
                self.assertEqual(len(boxes), 1, f"{len(boxes)} new windows")
                self.assertEqual(program.desktop.transient_for(boxes.pop()),
                                 program.wid,
                                 f"the error box after {after} is no dialog "
                                 "of the window")
                self.close_error_box(program, "Uhrzeit 1")
                self.assertEqual(program.text("Uhrzeit 1"), "+08:__", after)
                self.assert_window_stays(program, f"the box of {after} closed")
