# SPDX-License-Identifier: GPL-3.0-or-later
"""The cases on key timing (keytiming.py) with an AT-SPI client listening
for the whole run, as a screen reader does: Qt's accessibility bridge then
holds every key until the registry has seen it and delivers a copy."""

import unittest

import keytiming
import listener
from programcase import ProgramTestCase, main


class KeyTimingWhileListening(keytiming.KeyTiming, ProgramTestCase):
    listener = None

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.listener = listener.Listener(cls.desktop)
        cls.listener.start()

    @classmethod
    def tearDownClass(cls):
        try:
            # Else the cases ran with the timing of a program nobody hears.
            if not cls.listener.heard():
                raise AssertionError("the AT-SPI listener heard no event")
        finally:
            cls.listener.stop()
            super().tearDownClass()


def load_tests(loader, _tests, _pattern):
    return loader.loadTestsFromTestCase(KeyTimingWhileListening)


if __name__ == "__main__":
    main(tools=("xclip",))
