# SPDX-License-Identifier: GPL-3.0-or-later
"""Rows, totals, the clear button and the stay-on-top menu under real X input."""

from programcase import ALL_FIELDS, TOTALS, ProgramTestCase, empty_window, main

import harness

ABOVE = "_NET_WM_STATE_ABOVE"

# A point of the window's background, left of "Löschen", below the group box.
BACKGROUND = (10, 380)

# (field clicked, keys typed, what the row shows, both totals after it).
# Totals by hand: 8:30 - 9:45 = -1:15 (-1.25 h); + 1:30 = 0:15 (0.25 h);
# + 8:50 = 9:05 (9.083 h).
ROWS = [
    ("Uhrzeit 1", ["0", "8", "3", "0"], ("+08:30", "+08.50"), ("08:30", "08:50")),
    ("Uhrzeit 2", ["minus", "0", "9", "4", "5"], ("-09:45", "-09.75"),
     ("-01:15", "-01:25")),
    ("Industriezeit 3", ["0", "1", "5", "0"], ("+01:30", "+01.50"),
     ("00:15", "00:25")),
    # The 7 lands on the tens of the minutes and is discarded there.
    ("Uhrzeit 4", ["0", "8", "7", "5", "0"], ("+08:50", "+08.83"),
     ("09:05", "09:08")),
]


def row_texts(row, clock, industrial):
    return {f"Uhrzeit {row}": clock, f"Industriezeit {row}": industrial}


class Handlers(ProgramTestCase):
    def type_rows(self, program, rows):
        """Types the rows one after the other and checks each on the way."""
        shown = empty_window()
        for row, (field, keys, (clock, industrial), totals) in enumerate(
                rows, start=1):
            program.click(field)
            self.wait_for_focus(program, field)
            program.desktop.key(*keys)
            shown.update(row_texts(row, clock, industrial))
            shown.update(zip(TOTALS, totals))
            self.wait_for_texts(program, shown,
                                f"row {row} typed as {' '.join(keys)}")
        return shown

    def test_signed_rows_convert_and_add_up(self):
        program = self.start_program()
        shown = self.type_rows(program, ROWS)
        self.assertEqual(program.texts(ALL_FIELDS), shown)

    def test_menu_item_toggles_stay_on_top_in_place(self):
        program = self.start_program()
        shown = self.type_rows(program, ROWS[:2])
        focused = "Uhrzeit 2"
        geometry = program.desktop.geometry(program.wid)
        self.assertNotIn(ABOVE, program.desktop.net_wm_state(program.wid))

        for on_top in (True, False):
            with self.subTest(on_top=on_top):
                menu = program.open_context_menu(*BACKGROUND)
                # The first item, a line of text high, stands at the top.
                _, _, width, _ = program.desktop.geometry(menu)
                program.click_window(width // 2, 12, wid=menu)
                harness.wait_until(
                    lambda: (ABOVE in program.desktop.net_wm_state(
                        program.wid)) == on_top,
                    f"{ABOVE} {'set' if on_top else 'cleared'}")
                self.assertEqual(program.visible_windows(), {program.wid},
                                 "the window was replaced or the menu stayed")
                self.assertEqual(program.desktop.geometry(program.wid),
                                 geometry)
                self.assertEqual(program.texts(ALL_FIELDS), shown)
                self.assertTrue(program.has_focus(focused))

    def test_alt_l_with_a_field_focused_leaves_its_row_converted(self):
        program = self.start_program()
        self.type_rows(program, ROWS[:2])
        program.desktop.key("alt+l")
        # The release of the keys converts the focused, now empty row 2.
        expected = empty_window()
        expected.update(row_texts(2, "+__:__", "+00.00"))
        expected.update({"Summe Uhrzeit": "00:00",
                         "Summe Industriezeit": "00:00"})
        self.wait_for_texts(program, expected, "Alt+L to clear the window")
        self.assertTrue(program.has_focus("Uhrzeit 2"))

    def test_alt_l_with_a_button_focused_empties_the_totals(self):
        program = self.start_program()
        self.type_rows(program, ROWS[:1])
        program.desktop.key("shift+Tab")
        self.wait_for_focus(program, "Beenden")
        program.desktop.key("alt+l")
        self.wait_for_texts(program, empty_window(),
                            "Alt+L to clear the window")
        self.assertTrue(program.has_focus("Beenden"))
        self.assertTrue(program.running())

    def test_digit_still_down_when_tab_is_pressed_converts_its_row(self):
        # A fast typist: both releases reach the next field.
        program = self.start_program()
        program.click("Uhrzeit 1")
        self.wait_for_focus(program, "Uhrzeit 1")
        program.desktop.key("0", "8", "3")
        for action, key in (("keydown", "0"), ("keydown", "Tab"),
                            ("keyup", "0"), ("keyup", "Tab")):
            program.desktop.run("xdotool", action, key)
        self.wait_for_focus(program, "Uhrzeit 2")
        expected = row_texts(1, "+08:30", "+08.50")
        expected.update(row_texts(2, "+__:__", "+00.00"))
        expected.update({"Summe Uhrzeit": "08:30",
                         "Summe Industriezeit": "08:50"})
        self.wait_for_texts(program, expected, "row 1 converted")

    def test_shift_f10_opens_what_the_menu_key_opens(self):
        program = self.start_program()
        heights = {}
        # The focus starts on "Löschen": the window's menu; then a field's
        # edit menu, while its entry is incomplete and so not to be checked.
        for focus in ("Löschen", "Uhrzeit 1"):
            if focus == "Uhrzeit 1":
                program.click(focus)
                program.desktop.key("0", "8")
            self.wait_for_focus(program, focus)
            opened = {}
            for keys in ("Menu", "shift+F10"):
                before = program.visible_windows()
                program.desktop.key(keys)
                new = harness.wait_until(
                    lambda: program.visible_windows() - before,
                    f"a menu after {keys} on {focus!r}")
                self.assertEqual(len(new), 1, f"{keys} mapped {len(new)} windows")
                opened[keys] = program.desktop.geometry(new.pop())
                program.desktop.key("Escape")
                harness.wait_until(
                    lambda: program.visible_windows() == before,
                    f"the menu of {keys} to close")
                self.assertTrue(program.has_focus(focus))
                self.assertIsNone(program.error_box())
            with self.subTest(focus=focus):
                self.assertEqual(opened["shift+F10"], opened["Menu"])
            heights[focus] = opened["Menu"][3]
        # The field's edit menu has ten items, the window's menu four.
        self.assertGreater(heights["Uhrzeit 1"], heights["Löschen"])
        self.assertEqual(program.text("Uhrzeit 1"), "+08:__")
        self.assertTrue(program.running())

    def open_field_menu(self, program):
        """Shift+F10 in the focused field; returns the menu's window."""
        before = program.visible_windows()
        program.desktop.key("shift+F10")
        new = harness.wait_until(lambda: program.visible_windows() - before,
                                 "the field's edit menu after Shift+F10")
        self.assertEqual(len(new), 1, f"Shift+F10 mapped {len(new)} windows")
        return new.pop()

    def close_menu(self, program, menu, what):
        harness.wait_until(lambda: menu not in program.visible_windows(),
                           f"the menu to close after {what}")

    def test_field_menu_offers_the_window_commands(self):
        import pyatspi
        program = self.start_program()
        shown = self.type_rows(program, ROWS[:2])
        focused = "Uhrzeit 2"
        program.desktop.set_clipboard("vorher")

        # Zeilen kopieren by its key in the field's menu.
        menu = self.open_field_menu(program)
        program.desktop.key("z")
        self.close_menu(program, menu, "z")
        harness.wait_until(
            lambda: program.desktop.run("xclip", "-out", "-selection",
                                        "clipboard", check=False)
            == "08:30\t8.50\n-09:45\t-9.75\n",
            "the rows on the clipboard")
        self.assertTrue(program.has_focus(focused))

        def on_top_entry(watch):
            # Up from the top wraps to the menu's last entry.
            program.desktop.key("Up")
            return watch.wait_for(
                lambda node: node.name == "Immer im Vordergrund wechseln",
                "the on-top entry highlighted")

        with harness.FocusWatch() as watch:
            menu = self.open_field_menu(program)
            entry = on_top_entry(watch)
            self.assertFalse(entry.getState().contains(pyatspi.STATE_CHECKED))
            program.desktop.key("Return")
            self.close_menu(program, menu, "Return on the on-top entry")
            harness.wait_until(
                lambda: ABOVE in program.desktop.net_wm_state(program.wid),
                f"{ABOVE} set")

            # Reported checked the next time the menu opens.
            menu = self.open_field_menu(program)
            entry = on_top_entry(watch)
            self.assertTrue(entry.getState().contains(pyatspi.STATE_CHECKED))
            program.desktop.key("Escape")
            self.close_menu(program, menu, "Escape")
        self.assertEqual(program.texts(ALL_FIELDS), shown)
        self.assertTrue(program.has_focus(focused))
        self.assertIsNone(program.error_box())

if __name__ == "__main__":
    main(tools=("xclip",))
