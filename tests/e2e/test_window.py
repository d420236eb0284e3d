# SPDX-License-Identifier: GPL-3.0-or-later
"""The window under real X input: start, typing, the entry check, closing."""

from programcase import (CLOCK, ERROR_TEXT, ProgramTestCase,
                         application_title, empty_window, main)

import harness


class StartAndClose(ProgramTestCase):
    def test_opens_with_empty_fields_and_loeschen_focused(self):
        program = self.start_program()
        self.wait_for_focus(program, "Löschen")
        self.assertFalse(program.has_focus("Beenden"))
        self.assertEqual(program.texts(empty_window()), empty_window())

    def test_typed_digits_show_in_the_clicked_field(self):
        program = self.start_program()
        program.click("Uhrzeit 1")
        self.wait_for_focus(program, "Uhrzeit 1")
        program.desktop.key("0", "8", "3", "0")
        self.wait_for_texts(program, {"Uhrzeit 1": "+08:30"},
                            "the typed digits in Uhrzeit 1")
        self.assertEqual(program.texts(CLOCK[1:]),
                         {name: "+__:__" for name in CLOCK[1:]})

    def test_command_line_is_not_read(self):
        # Qt's own options would retitle, resize and mirror the window.
        program = self.start_program(
            ["-qwindowtitle", "Fremd", "-qwindowgeometry", "600x100+5+5",
             "-reverse", "-style", "windows"])
        _, _, width, height = program.desktop.geometry(program.wid)
        self.assertEqual((width, height), (218, 404))
        self.wait_for_focus(program, "Löschen")
        self.assertEqual(program.texts(empty_window()), empty_window())

    def test_escape_closes_with_exit_code_0(self):
        program = self.start_program()
        self.wait_for_focus(program, "Löschen")
        program.desktop.key("Escape")
        self.assertEqual(program.wait_exit(), 0)

    def test_closing_skips_the_check_of_an_incomplete_field(self):
        # Alt+F4 is openbox's binding for the close box: WM_DELETE_WINDOW.
        for keys in ("alt+b", "alt+F4"):
            with self.subTest(keys=keys):
                program = self.start_program()
                program.click("Uhrzeit 1")
                self.wait_for_focus(program, "Uhrzeit 1")
                program.desktop.key("0", "8")
                self.wait_for_texts(program, {"Uhrzeit 1": "+08:__"},
                                    "the incomplete entry")
                program.desktop.key(keys)
                self.assertEqual(program.wait_exit(), 0)

    def test_incomplete_field_keeps_the_focus_and_shows_the_error(self):
        program = self.start_program()
        program.click("Uhrzeit 1")
        self.wait_for_focus(program, "Uhrzeit 1")
        # Three digits: the caret ends on the last minute digit, where
        # Escape is not swallowed by the minute rule.
        program.desktop.key("0", "8", "3")
        self.wait_for_texts(program, {"Uhrzeit 1": "+08:3_"},
                            "the incomplete entry")

        program.click("Beenden")
        box = harness.wait_until(program.error_box, "the error box")
        self.assertEqual(box.name, application_title(self.executable))
        self.assertIsNotNone(
            program.find_in(box, lambda node: node.name == ERROR_TEXT),
            f"the error box does not say {ERROR_TEXT!r}")
        self.assertTrue(program.running())

        program.desktop.key("Return")
        harness.wait_until(lambda: program.error_box() is None,
                           "the error box to close")
        self.wait_for_focus(program, "Uhrzeit 1")
        self.assertEqual(program.text("Uhrzeit 1"), "+08:3_")
        self.assertTrue(program.running())

        # The first Escape undoes the modified field, the second closes.
        program.desktop.key("Escape")
        self.wait_for_texts(program, {"Uhrzeit 1": "+__:__"},
                            "Escape to undo the entry")
        self.assertTrue(program.running())
        program.desktop.key("Escape")
        self.assertEqual(program.wait_exit(), 0)

    def test_escape_after_the_error_box_undoes_at_the_minute_tens(self):
        program = self.start_program()
        program.click("Uhrzeit 1")
        self.wait_for_focus(program, "Uhrzeit 1")
        program.desktop.key("0", "8", "3", "0", "Tab")
        self.wait_for_focus(program, "Uhrzeit 2")
        # Back in, "12" typed over the hours, the 3 deleted: the caret stays
        # on the tens of the minutes, where the check then fails.
        program.click("Uhrzeit 1")
        self.wait_for_focus(program, "Uhrzeit 1")
        program.desktop.key("1", "2", "Delete")
        self.wait_for_texts(program, {"Uhrzeit 1": "+12:_0",
                                      "Industriezeit 1": "+00.00"},
                            "the incomplete entry")
        program.desktop.key("Tab")
        harness.wait_until(program.error_box, "the error box")
        program.desktop.key("Return")
        harness.wait_until(lambda: program.error_box() is None,
                           "the error box to close")
        self.wait_for_focus(program, "Uhrzeit 1")

        # Escape undoes, as the box says, and the row and totals follow.
        program.desktop.key("Escape")
        self.wait_for_texts(program, {"Uhrzeit 1": "+08:30",
                                      "Industriezeit 1": "+08.50",
                                      "Summe Uhrzeit": "08:30",
                                      "Summe Industriezeit": "08:50"},
                            "Escape to undo the entry")
        self.assertTrue(program.running())
        self.assertTrue(program.has_focus("Uhrzeit 1"))


if __name__ == "__main__":
    main()
