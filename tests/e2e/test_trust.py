# SPDX-License-Identifier: GPL-3.0-or-later
"""Nothing the user enters is lost, rewritten or miscounted: a held Escape,
pasted text, the sign key, fast typing and focus moves under real X input.
The cases on key timing are those of keytiming.py."""

from keytiming import KeyTiming
from programcase import INDUSTRIAL, ProgramTestCase, main

import harness


class Trust(KeyTiming, ProgramTestCase):
    # --- Escape ----------------------------------------------------------

    def test_escape_undoes_what_was_pasted_or_signed(self):
        # (clipboard, field, keys, what they show) before one Escape, which
        # must bring back the empty field the focus entered.
        cases = [("0915", "Uhrzeit 7", ["ctrl+v"], "+09:15"),
                 (None, "Uhrzeit 2", ["minus"], "-__:__")]
        for clipboard, field, keys, shown in cases:
            with self.subTest(keys=keys), \
                    self.fresh_program(clipboard) as program:
                self.enter(program, field)
                program.desktop.key(*keys)
                self.wait_for_texts(program, {field: shown},
                                    f"{' '.join(keys)} in {field}")
                program.desktop.key("Escape")
                after = f"{' '.join(keys)} and Escape in {field}"
                self.assert_window_stays(program, after)
                self.wait_for_texts(program, {field: "+__:__"}, after)
                self.assertTrue(program.has_focus(field), after)

    # --- pasting, the minute rule, the sign ---------------------------------

    def test_pasted_clock_time_converts_and_counts(self):
        self.desktop.set_clipboard("8:30")
        program = self.start_program()
        self.enter(program, "Uhrzeit 1")
        program.desktop.key("ctrl+v")
        self.wait_for_texts(program, {"Uhrzeit 1": "+08:30",
                                      "Industriezeit 1": "+08.50",
                                      "Summe Uhrzeit": "08:30",
                                      "Summe Industriezeit": "08:50"},
                            "'8:30' pasted into Uhrzeit 1")

    def test_single_spreadsheet_cells_are_read_whole(self):
        # (locale, clipboard exactly as Calc, a word processor, a browser or
        # a field of the window leaves it, field, what the row and the totals
        # show, the row copied back in the locale's notation, what the row
        # shows after one Escape): one cell is read like a line of a column,
        # and one Escape takes it back whole.
        def row(number, clock, industrial, total_clock="", total_industrial=""):
            texts = {f"Uhrzeit {number}": clock,
                     f"Industriezeit {number}": industrial}
            if total_clock:
                texts.update({"Summe Uhrzeit": total_clock,
                              "Summe Industriezeit": total_industrial})
            return texts
        half_past_eight = row(1, "+08:30", "+08.50", "08:30", "08:50")
        undone = row(1, "+__:__", "+__.__")
        # Digits go in as typed: Escape undoes the field, and the row
        # converts again from the empty field.
        retyped = row(1, "+__:__", "+00.00")
        cases = [("de_DE.UTF-8", "8,5", "Industriezeit 1", half_past_eight,
                  "08:30\t8,50\n", undone),
                 ("C.UTF-8", "02:45:00 PM", "Uhrzeit 1",
                  row(1, "+14:45", "+14.75", "14:45", "14:75"),
                  "14:45\t14.75\n", undone),
                 # The minus signs of word processors before digits, digits
                 # with white space after them.
                 ("C.UTF-8", "\u22120830", "Uhrzeit 2",
                  row(2, "-08:30", "-08.50", "-08:30", "-08:50"),
                  "-08:30\t-8.50\n", row(2, "+__:__", "+00.00")),
                 ("C.UTF-8", "\u20130830", "Uhrzeit 3",
                  row(3, "-08:30", "-08.50", "-08:30", "-08:50"),
                  "-08:30\t-8.50\n", row(3, "+__:__", "+00.00")),
                 ("C.UTF-8", "0830\t", "Uhrzeit 1", half_past_eight,
                  "08:30\t8.50\n", retyped),
                 # The narrow no-break space of English time formats.
                 ("C.UTF-8", "8:30\u202fAM", "Uhrzeit 1", half_past_eight,
                  "08:30\t8.50\n", undone),
                 # What Ctrl+C copies from a field, counted as that field
                 # counted it, in the other column converted.
                 ("C.UTF-8", "+_8:30", "Uhrzeit 1", half_past_eight,
                  "08:30\t8.50\n", undone),
                 ("C.UTF-8", "+_8.50", "Uhrzeit 1", half_past_eight,
                  "08:30\t8.50\n", undone)]
        for locale, clipboard, field, shown, copied, escaped in cases:
            with self.subTest(clipboard=clipboard, locale=locale):
                self.desktop.set_clipboard(clipboard)
                program = self.start_program(env={"LANG": locale})
                try:
                    self.enter(program, field)
                    program.desktop.key("ctrl+v")
                    after = f"{clipboard!r} pasted into {field} under {locale}"
                    self.assert_texts_stay(program, shown, after)
                    self.assert_no_error_box(program, after)
                    program.desktop.key("ctrl+shift+c")
                    harness.wait_until(
                        lambda: program.desktop.run(
                            "xclip", "-out", "-selection", "clipboard",
                            check=False) == copied,
                        f"the row copied after {after}")
                    program.desktop.key("Escape")
                    after += " and Escape"
                    self.assert_window_stays(program, after)
                    self.wait_for_texts(program, escaped, after)
                finally:
                    self._stop(program)

    def test_pasted_column_meets_escape_and_unfinished_entries(self):
        # (steps, what the fields show at the end, whether the last step
        # raises the entry error). Steps: ("click", FIELD), ("keys", KEYS)
        # or ("paste", TEXT) into the field clicked last.
        cases = [
            ([("click", "Uhrzeit 1"), ("keys", "0 1 0 0"), ("click", "Uhrzeit 3"),
              ("keys", "0 8 3 0"), ("paste", "2:00\n3:00"),
              ("keys", "Escape"), ("keys", "Escape")],
             {"Uhrzeit 1": "+01:00", "Uhrzeit 3": "+__:__", "Uhrzeit 4": "+__:__",
              "Summe Uhrzeit": "01:00", "Summe Industriezeit": "01:00"}, False),
            ([("click", "Uhrzeit 3"), ("keys", "0 8 3 0"), ("paste", "1:00\n2:00"),
              ("keys", "Left Left 3"), ("keys", "Escape"), ("keys", "Tab")],
             {"Uhrzeit 3": "+__:__", "Uhrzeit 4": "+02:00",
              "Summe Uhrzeit": "02:00", "Summe Industriezeit": "02:00"}, False),
            ([("click", "Uhrzeit 3"), ("keys", "1"), ("paste", "2:00\n3:00"),
              ("keys", "Escape"), ("keys", "Tab")],
             {"Uhrzeit 3": "+1_:__", "Uhrzeit 4": "+__:__"}, True),
            ([("click", "Uhrzeit 3"), ("paste", "\n4:00"), ("keys", "Tab")],
             {"Uhrzeit 3": "+__:__", "Uhrzeit 4": "+04:00",
              "Summe Uhrzeit": "04:00", "Summe Industriezeit": "04:00"}, False),
            ([("click", "Industriezeit 2"), ("paste", "8:30\t\n9:15\t\n"),
              ("keys", "Tab")],
             {"Industriezeit 2": "+__.__", "Uhrzeit 2": "+00:00"}, False),
        ]
        for steps, shown, entry_error in cases:
            after = ", ".join(f"{verb} {what!r}" for verb, what in steps)
            with self.subTest(steps=after), self.fresh_program() as program:
                for verb, what in steps:
                    if verb == "click":
                        self.enter(program, what)
                    elif verb == "keys":
                        program.desktop.key(*what.split())
                    else:
                        program.desktop.set_clipboard(what)
                        program.desktop.key("ctrl+v")
                if entry_error:
                    self.wait_for_error_box(program, after)
                    self.assertEqual(program.texts(list(shown)), shown, after)
                else:
                    self.assert_texts_stay(program, shown, after)
                    self.assert_no_error_box(program, after)
                self.assert_window_stays(program, after)

    def test_incomplete_entry_is_refused_on_tab(self):
        # (clipboard, keys, what the field shows before the Tab).
        cases = [("83", ["ctrl+v"], "+83:__"),
                 (None, ["0", "8", "minus"], "-08:__")]
        for clipboard, keys, shown in cases:
            with self.subTest(keys=keys), \
                    self.fresh_program(clipboard) as program:
                self.enter(program, "Uhrzeit 1")
                program.desktop.key(*keys)
                self.wait_for_texts(program, {"Uhrzeit 1": shown},
                                    f"{' '.join(keys)} in Uhrzeit 1")
                program.desktop.key("Tab")
                self.wait_for_error_box(program, f"Tab from {shown!r}")
                self.assertFalse(program.has_focus("Uhrzeit 2"))
                self.close_error_box(program, "Uhrzeit 1")
                self.assertEqual(program.text("Uhrzeit 1"), shown)

    def test_minute_tens_above_5_are_dropped_under_a_selection(self):
        program = self.start_program()
        self.enter(program, "Uhrzeit 1")
        # Shift+Left selects from the tens of the minutes back over the
        # separator; the next digit lands on the tens all the same.
        program.desktop.key("0", "8", "shift+Left", "7", "5")
        self.assert_texts_stay(program, {"Uhrzeit 1": "+08:5_"},
                               "0 8 Shift+Left 7 5")

    # --- the totals and the other field of a row -------------------------

    def test_ten_hundredths_add_up_to_a_tenth(self):
        program = self.start_program()
        for field in INDUSTRIAL:
            self.enter(program, field)
            program.desktop.key("0", "0", "0", "1")
            self.wait_for_texts(program, {field: "+00.01"},
                                f"0001 typed into {field}")
        # 10 x 0.01 h = 0.1 h = 6 minutes, however each row rounds.
        expected = {field: "+00.01" for field in INDUSTRIAL}
        expected.update({"Summe Uhrzeit": "00:06",
                         "Summe Industriezeit": "00:10"})
        self.assert_texts_stay(program, expected, "0001 in all ten rows")

    def test_focus_passing_through_the_row_keeps_the_typed_value(self):
        program = self.start_program()
        self.enter(program, "Industriezeit 1")
        program.desktop.key("0", "0", "0", "1")
        self.wait_for_texts(program, {"Industriezeit 1": "+00.01"},
                            "0001 typed into Industriezeit 1")
        # Round the focus chain: Industriezeit 2 to 10, the two buttons,
        # then Uhrzeit 1, where the release of the last Tab lands.
        program.desktop.key(*["Tab"] * (len(INDUSTRIAL) - 1 + 2 + 1))
        self.wait_for_focus(program, "Uhrzeit 1")
        self.assert_texts_stay(program, {"Industriezeit 1": "+00.01"},
                               "the focus came round to Uhrzeit 1")

    def test_sign_key_keeps_the_typed_hundredth(self):
        program = self.start_program()
        self.enter(program, "Industriezeit 2")
        program.desktop.key("0", "0", "0", "1")
        self.wait_for_texts(program, {"Industriezeit 2": "+00.01"},
                            "0001 typed into Industriezeit 2")
        self.enter(program, "Uhrzeit 2")
        program.desktop.key("minus")
        self.assert_texts_stay(program, {"Industriezeit 2": "-00.01",
                                         "Uhrzeit 2": "-00:01",
                                         "Summe Uhrzeit": "-00:01",
                                         "Summe Industriezeit": "-00:01"},
                               "minus in Uhrzeit 2")

    def test_totals_agree_with_the_rows_after_loeschen(self):
        program = self.start_program()
        self.enter(program, "Uhrzeit 1")
        program.desktop.key("1", "2", "0", "0", "Tab", "shift+Tab", "Delete")
        self.wait_for_texts(program, {"Uhrzeit 1": "+__:__"},
                            "1200, Tab, Shift+Tab and Delete")
        program.desktop.key("alt+l")
        self.assert_texts_stay(program, {"Uhrzeit 1": "+__:__",
                                         "Industriezeit 1": "+00.00",
                                         "Summe Uhrzeit": "00:00",
                                         "Summe Industriezeit": "00:00"},
                               "Alt+L")
        # Löschen left nothing to undo: Escape is the close button's.
        program.desktop.key("Escape")
        harness.wait_until(lambda: not program.running(),
                           "the window to close on Escape after Löschen")

    # --- a spreadsheet's column in and out -----------------------------

    def test_column_from_a_spreadsheet_and_rows_back(self):
        self.desktop.set_clipboard("8:30\n-1:15\n\n0:45\n")
        program = self.start_program()
        self.enter(program, "Uhrzeit 2")
        program.desktop.key("ctrl+v")
        self.assert_texts_stay(program, {"Uhrzeit 2": "+08:30",
                                         "Uhrzeit 3": "-01:15",
                                         "Uhrzeit 4": "+__:__",
                                         "Uhrzeit 5": "+00:45",
                                         "Industriezeit 3": "-01.25",
                                         "Summe Uhrzeit": "08:00",
                                         "Summe Industriezeit": "08:00"},
                               "a column pasted into Uhrzeit 2")
        program.desktop.key("ctrl+shift+c")
        expected = "08:30\t8.50\n-01:15\t-1.25\n00:45\t0.75\n"
        harness.wait_until(
            lambda: program.desktop.run("xclip", "-out", "-selection",
                                        "clipboard", check=False) == expected,
            "the rows on the clipboard")

if __name__ == "__main__":
    main(tools=("xclip",))
