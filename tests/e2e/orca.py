# SPDX-License-Identifier: GPL-3.0-or-later
"""The Orca screen reader on a test desktop, and what it says.

Orca runs without a sound device: its debug file records each utterance as a
"SPEECH OUTPUT:" line. That file is a pseudo-terminal here, so that Orca's
Python writes it line by line instead of in blocks of 8 KiB, and a reader
thread collects the lines as they come. What Orca said after a point is
then known while it runs: `mark()` names the point, `said(mark)` the
utterances since, and `wait_until_quiet` waits for it to finish a reaction.

Needs orca, at-spi2-core and a desktop with the accessibility bus
(harness.Desktop).
"""

import os
import re
import subprocess
import tempfile
import threading
import time
import tty

import harness

# The greeting "Screen reader on" takes Orca several seconds on a loaded
# machine: it loads its scripts and reads the desktop first.
START_TIMEOUT = 90.0
# Orca has finished reacting to an input once its log stays unchanged this
# long; it logs every event it handles, at length.
QUIET = 1.0
# What one reaction may take at most on a loaded machine.
REACTION_TIMEOUT = 30.0

# "13:49:56.586974 - SPEECH OUTPUT: 'Stundenwandler.'{'established': False}";
# the text is a Python repr, in single quotes unless it contains one.
SPEECH = re.compile(r"SPEECH OUTPUT: (['\"])(.*?)\1")
# What Orca logs about the window it takes as the active one: the window
# events it receives and handles, and the changes of its idea of the active
# window (Orca 43 and 48 word these differently).
ACTIVE_WINDOW = re.compile(
    r"EVENT MANAGER: (?!registering).*window:(?:de)?activate"
    r"|FOCUS MANAGER: (?:Request to set active window|Clearing all state)"
    r"|activeWindow|Setting active window|active window is|Updating active window",
    re.IGNORECASE)
# Orca's notes on events it leaves unhandled; Orca 48 shows an object that it
# takes for gone as [DEAD].
DROPPED = re.compile(r"\bIgnoring\b|Not processing|not from active app|"
                     r"EVENT MANAGER: [\w:-]+ for \[DEAD\]")
# The call stack that Orca 48 appends to some lines:
# "... <unknown>.<module>:280 > focus_manager.get_active_window:258".
CALLERS = re.compile(r"(?:\s+>?\s*[\w<>.]+:\d+)+\s*$")


def version():
    """Orca's version as (major, minor), e.g. (43, 1), or None."""
    try:
        out = subprocess.run(["orca", "--version"], capture_output=True,
                             text=True, check=False, timeout=30).stdout
    except (OSError, subprocess.TimeoutExpired):
        return None
    match = re.search(r"(\d+)\.(\d+)", out)
    return (int(match.group(1)), int(match.group(2))) if match else None


def words(text):
    """Lower-case words and numbers of a text: the form in which texts are
    compared with what Orca says, which may drop, replace or speak
    punctuation ("8,50" and "8.50" both become "8 50")."""
    return " ".join(re.findall(r"\w+", text.lower()))


class Orca(harness.test_desktop.StartStop):
    """One run of Orca on a desktop, ended by `stop`."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.process = None
        self._lines = []
        self._lock = threading.Lock()
        self._changed = time.monotonic()
        self._master = self._slave = None
        self._reader = None
        self._log_name = None

    def start(self):
        home = os.path.join(self.desktop.dir, "home")
        # A folder of its own for each run of Orca on the desktop.
        folder = tempfile.mkdtemp(prefix="orca-", dir=self.desktop.dir)
        prefs = os.path.join(folder, "prefs")
        self._log_name = os.path.join(os.path.basename(folder), "orca.log")
        os.makedirs(prefs)
        # An autospawned speech-dispatcher without a sound server freezes
        # Orca; with no speech module installed it spawns nothing anyway.
        for config in (os.path.join(home, ".config"),
                       self.desktop.env["XDG_CONFIG_HOME"]):
            os.makedirs(os.path.join(config, "speech-dispatcher"), exist_ok=True)
            with open(os.path.join(config, "speech-dispatcher", "speechd.conf"),
                      "w", encoding="utf-8") as f:
                f.write("DisableAutoSpawn\n")
        self._master, self._slave = os.openpty()
        # No echo and no "\r\n" for "\n": the bytes as Orca writes them.
        tty.setraw(self._slave)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        env = dict(self.desktop.env, HOME=home)
        self.process = self.desktop.spawn(
            ["orca", "-u", prefs, "--debug-file", os.ttyname(self._slave)],
            self._log_name, env=env)
        try:
            harness.wait_until(lambda: self._check_running() or self.said(),
                               "Orca's greeting", START_TIMEOUT)
        except AssertionError as timeout:
            raise AssertionError(f"{timeout}\n{self.output()}") from None
        # Then it reads the desktop and whatever has the focus.
        self.wait_until_quiet()

    def stop(self):
        if self.process is not None:
            self.desktop.forget(self.process)
            self.process = None
        if self._slave is not None:
            # With no writer left, the reader sees the end and stops.
            os.close(self._slave)
            self._slave = None
        if self._reader is not None:
            self._reader.join(timeout=10)
            self._reader = None
        if self._master is not None:
            os.close(self._master)
            self._master = None

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self._master, 65536)
            except OSError:
                chunk = b""
            if not chunk:
                break
            pending += chunk
            *complete, pending = pending.split(b"\n")
            with self._lock:
                self._lines += [line.decode("utf-8", "replace")
                                for line in complete]
                self._changed = time.monotonic()

    def _check_running(self):
        if self.process.poll() is not None:
            raise harness.ProgramExited(
                f"Orca exited with {self.process.returncode}\n{self.output()}")

    def output(self):
        """Orca's own output and the end of its log, for failure messages."""
        with self._lock:
            tail = "\n".join(self._lines[-40:])
        return (f"Orca's output:\n{self.desktop.log(self._log_name).strip()}\n"
                f"the end of Orca's debug log:\n{tail}")

    def mark(self):
        """A point in Orca's log: what it says from now on comes after it."""
        with self._lock:
            return len(self._lines)

    def said(self, since=0, until=None):
        """The utterances logged between two marks, in order."""
        with self._lock:
            lines = self._lines[since:until]
        return [match.group(2) for match in map(SPEECH.search, lines) if match]

    def wait_until_quiet(self, since=None, timeout=REACTION_TIMEOUT):
        """Waits until Orca's log has stayed unchanged for a while: it has
        handled the events so far. With a mark `since`, it must first have
        logged something after it: an input that it has not seen yet leaves
        its log unchanged too."""
        def quiet():
            self._check_running()
            with self._lock:
                return (since is None or len(self._lines) > since) and \
                    time.monotonic() - self._changed >= QUIET
        harness.wait_until(quiet, "Orca to finish speaking", timeout)

    def wait_for_words(self, text, since, timeout=REACTION_TIMEOUT):
        """Waits until Orca has said `text` after the mark `since`, in one
        utterance or across several; returns all it said since."""
        expected = words(text)

        def heard():
            self._check_running()
            said = self.said(since)
            # Whole words: "Uhrzeit 1" is not heard in "Uhrzeit 10".
            return said if f" {expected} " in f" {words(' '.join(said))} " else None
        return harness.wait_until(heard, f"Orca to say {text!r}", timeout)

    def wait_for_locus(self, name, since, timeout=REACTION_TIMEOUT):
        """Waits until Orca has moved its locus of focus, the object it
        presents as focused, to a control named `name` after the mark
        `since`. Orca may say nothing then: Orca 43 moves it silently on a
        click, and reads only the text that follows."""
        moved = re.compile(r"Changing locus ?of ?focus from .* to "
                           rf"\[[^\]]*?(?:: '|\| ){re.escape(name)}'?\]",
                           re.IGNORECASE)

        def taken():
            self._check_running()
            with self._lock:
                return any(moved.search(line) for line in self._lines[since:])
        harness.wait_until(taken, f"Orca to take {name!r} as focused", timeout)

    def save_log(self, path):
        """Writes Orca's debug log as read so far to a file."""
        with self._lock:
            lines = list(self._lines)
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")

    def _lines_matching(self, pattern, since=0, count=6):
        with self._lock:
            lines = self._lines[since:]
        found = []
        for line in lines:
            if pattern.search(line):
                line = CALLERS.sub("", line)[:300]
                # A statement repeated, but for its time, once.
                if not found or found[-1].partition(" - ")[2] != line.partition(" - ")[2]:
                    found.append(line)
        return found[-count:]

    def active_window_lines(self, count=6):
        """The last lines of the log about the active window: the window
        (de)activations Orca received and what it made of them."""
        return self._lines_matching(ACTIVE_WINDOW, count=count)

    def report(self, since, log_path):
        """What Orca said since a mark, what it last logged about the active
        window, the events it left unhandled since, and the saved full log: for
        failure messages."""
        self.save_log(log_path)
        sections = [("Orca's last lines on the active window",
                     self.active_window_lines()),
                     ("events Orca left unhandled since, the last ones",
                      self._lines_matching(DROPPED, since))]
        text = f"Orca said since: {self.said(since)}"
        for title, lines in sections:
            text += f"\n{title}:\n  " + ("\n  ".join(lines) if lines else "(none)")
        return text + f"\nOrca's full debug log: {log_path}"
