# SPDX-License-Identifier: GPL-3.0-or-later
"""A bare AT-SPI client that listens to every program on a test desktop.

Run as a script, it registers an event listener for object and window
events, as every screen reader does, prints "listening" and then one line
on the first event it hears, and runs until it is ended; it speaks nothing
and consumes no key. Once a client listens, Qt's accessibility bridge in
the program sends each event over D-Bus as it happens and routes the keys
through the registry: the program's timing changes. `Listener` runs the
script on a desktop (harness.Desktop) for as long as a test wants it.
"""

import os
import sys

import harness

READY = "listening"
HEARD = "heard an event"


class Listener(harness.test_desktop.StartStop):
    """The listener script as a process of a desktop, ended by `stop`."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.process = None
        self._log = f"listener-{id(self)}.log"

    def start(self):
        self.process = self.desktop.spawn(
            ["/usr/bin/python3", "-B", os.path.abspath(__file__)], self._log)
        harness.wait_until(lambda: self._said(READY),
                           "the AT-SPI listener to register")

    def stop(self):
        if self.process is not None:
            self.desktop.forget(self.process)
            self.process = None

    def _said(self, line):
        if self.process is not None and self.process.poll() is not None:
            raise harness.ProgramExited(
                f"the AT-SPI listener exited with {self.process.returncode}:\n"
                f"{self.desktop.log(self._log)}")
        return line in self.desktop.log(self._log).splitlines()

    def heard(self):
        """Whether the listener has received any event so far."""
        return self._said(HEARD)


def _listen():
    import pyatspi

    heard = []

    def on_event(_event):
        if not heard:
            heard.append(True)
            print(HEARD, flush=True)

    pyatspi.Registry.registerEventListener(on_event, "object", "window")
    print(READY, flush=True)
    pyatspi.Registry.start()


if __name__ == "__main__":
    sys.exit(_listen())
