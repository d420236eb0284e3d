# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the real program on a private X display and drives it as a user would.

A `Desktop` is an Xvfb server with the openbox window manager and a private
D-Bus session, on which the accessibility bus starts on demand; the server
and the window manager come up through tools/test_desktop.py, as for the
other tests and the benchmarks. A `Program`
is one run of the executable on it: real X input goes in through xdotool, and
what the window shows comes back through AT-SPI (pyatspi) and the X tools.

Every process started here is ended again by its process id, together with
the processes it spawned, also when a test fails. Children are also told to
terminate if this process dies without cleaning up.

One `Desktop` per Python process: pyatspi binds to the session bus of the
first desktop that imports it.
"""

import os
import re
import subprocess
import sys
import time
import warnings

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                os.pardir, os.pardir, "tools"))
import test_desktop  # noqa: E402 - found through the path above
from test_desktop import (  # noqa: E402,F401 - part of this module's interface
    DEFAULT_TIMEOUT, POLL_INTERVAL, TOOL_TIMEOUT)

# pyatspi 2.46 calls deprecated libatspi getters, and gi's importer warns on
# Python 3.11; neither is about the program under test.
warnings.filterwarnings("ignore", category=DeprecationWarning,
                        module=r"pyatspi(\.|$)")
warnings.filterwarnings("ignore", category=ImportWarning)

# Variables that would tie a child to the caller's desktop, theme or buses.
_FOREIGN_ENV = re.compile(
    r"^(DISPLAY|WAYLAND_DISPLAY|XAUTHORITY|DBUS_SESSION_BUS_ADDRESS|"
    r"AT_SPI_BUS_ADDRESS|SESSION_MANAGER|DESKTOP_SESSION|GTK_MODULES|"
    r"XDG_.*|QT_.*|LC_.*|LANG|LANGUAGE)$")

HarnessError = test_desktop.DesktopError
"""The test environment itself could not be set up."""

# The process helpers, under the names they had here.
_die_with_parent = test_desktop.die_with_parent
_adopt_orphans = test_desktop.adopt_orphans
_is_alive = test_desktop.is_alive
_descendants = test_desktop.descendants
_end_pids = test_desktop.end_pids
_end_process = test_desktop.end_process
_read_line = test_desktop.read_line


class ProgramExited(AssertionError):
    """The program ended while a test still needed it."""


def wait_until(condition, what, timeout=DEFAULT_TIMEOUT):
    """Polls `condition` until it returns something true and returns that.

    Exceptions from `condition` count as "not yet" (the program may still be
    starting), except ProgramExited. Fails with an AssertionError naming
    `what` and the last value or error seen.
    """
    return test_desktop.wait_until(condition, what, timeout,
                                   fatal=ProgramExited)


def _accessibility_ready():
    import pyatspi
    return pyatspi.Registry.getDesktop(0).childCount >= 0


class Desktop(test_desktop.Desktop):
    """Xvfb + openbox + a private D-Bus session, torn down on exit.

    Programs started on it see only this desktop: the caller's display,
    buses, theme and locale are left out of their environment, and this
    process's pyatspi and X tools are pointed at it as well.
    """

    def __init__(self, width=800, height=600):
        env = {k: v for k, v in os.environ.items() if not _FOREIGN_ENV.match(k)}
        super().__init__(width, height, env=env, session_bus=True)
        self._clipboard = None

    def prepare(self):
        for name in ("runtime", "config", "data", "cache"):
            os.mkdir(os.path.join(self.dir, name), 0o700)
        self.env.update(
            LANG="C.UTF-8",
            XDG_RUNTIME_DIR=os.path.join(self.dir, "runtime"),
            XDG_CONFIG_HOME=os.path.join(self.dir, "config"),
            XDG_DATA_HOME=os.path.join(self.dir, "data"),
            XDG_CACHE_HOME=os.path.join(self.dir, "cache"),
        )

    def start(self):
        super().start()
        # pyatspi and the X tools of this process talk to this desktop.
        for name in ("DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
                     "XDG_RUNTIME_DIR"):
            os.environ[name] = self.env[name]
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        # The accessibility bus and its registry start on demand. Start them
        # now, as a desktop session does at login, so that no program start
        # coincides with their start-up: a program registers with them
        # synchronously before its first paint.
        wait_until(_accessibility_ready,
                   "the accessibility bus and its registry",
                   test_desktop.START_TIMEOUT)

    # --- X queries -------------------------------------------------------

    def net_wm_state(self, wid):
        """The atoms of _NET_WM_STATE of a window, e.g. {'_NET_WM_STATE_ABOVE'}."""
        out = self.run("xprop", "-id", str(wid), "_NET_WM_STATE")
        if "=" not in out:
            return set()
        return {atom.strip() for atom in out.split("=", 1)[1].split(",")
                if atom.strip()}

    def geometry(self, wid):
        """(x, y, width, height) of a window on the screen, from xwininfo."""
        out = self.run("xwininfo", "-id", str(wid))
        values = {}
        for key in ("Absolute upper-left X", "Absolute upper-left Y",
                    "Width", "Height"):
            match = re.search(rf"^\s*{key}:\s*(-?\d+)", out, re.MULTILINE)
            if not match:
                raise AssertionError(f"xwininfo shows no {key!r}:\n{out}")
            values[key] = int(match.group(1))
        return tuple(values.values())

    def key(self, *keys):
        """Presses and releases each key in turn (xdotool key names)."""
        self.run("xdotool", "key", "--delay", "20", *keys)

    def key_burst(self, *keys):
        """The keys with no pause between them, as one quick hand does."""
        self.run("xdotool", "key", "--delay", "0", *keys)

    def type_burst(self, text):
        """Types a text with no pause between keys, as an auto-typer does;
        a tab in it is the Tab key."""
        self.run("xdotool", "type", "--delay", "0", text)

    def hold_key(self, key, seconds):
        """Holds a key down: the X server's auto-repeat sends its repeats."""
        self.run("xdotool", "keydown", key)
        try:
            time.sleep(seconds)
        finally:
            # A key left down would type into every later test.
            self.run("xdotool", "keyup", key)

    def set_clipboard(self, text):
        """Puts a text on the CLIPBOARD selection, as copying it in another
        program does; xclip serves it until the next call or the end."""
        if self._clipboard is not None:
            self.forget(self._clipboard)
        path = os.path.join(self.dir, "clipboard.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        # -quiet keeps xclip in the foreground, where it can be ended.
        self._clipboard = self.spawn(
            ["xclip", "-quiet", "-selection", "clipboard", "-in", path],
            "xclip.log")
        wait_until(lambda: self.run("xclip", "-out", "-selection",
                                    "clipboard", check=False) == text,
                   f"{text!r} on the clipboard")

    def transient_for(self, wid):
        """The window that a window is a dialog of (WM_TRANSIENT_FOR), or
        None."""
        out = self.run("xprop", "-id", str(wid), "WM_TRANSIENT_FOR")
        match = re.search(r"window id # (0x[0-9a-fA-F]+)", out)
        return int(match.group(1), 16) if match else None


class Program(test_desktop.StartStop):
    """One run of the executable on a desktop, read through AT-SPI."""

    TITLE = "Stundenwandler"
    # The last control the window creates: once it is on the bus, all are.
    LAST_CONTROL = "Summe Industriezeit"

    def __init__(self, desktop, executable, args=(), env=None):
        self.desktop = desktop
        self.executable = executable
        self.args = list(args)
        # Set on top of the desktop's environment, such as another LANG.
        self.extra_env = dict(env or {})
        self.process = None
        self.wid = None
        self.app = None
        self._log = f"program-{id(self)}.log"
        self._by_name = {}

    def start(self):
        env = dict(self.desktop.env)
        env.update(QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        env.update(self.extra_env)
        self.process = self.desktop.spawn([self.executable] + self.args,
                                          self._log, env=env)
        self.wid = self._wait_for_start(
            self._find_window, f"a visible window titled {self.TITLE!r}")
        self.app = self._wait_for_start(
            self._find_accessible_app, "the program on the accessibility bus")
        self._wait_for_start(lambda: self._accessible(self.LAST_CONTROL),
                             "the accessible controls of the window")

    def _wait_for_start(self, condition, what):
        """wait_until, failing with what the program printed, where it
        waits, and what the X server and the accessibility bus show."""
        try:
            return wait_until(condition, what)
        except ProgramExited:
            raise
        except AssertionError as timeout:
            raise AssertionError(f"{timeout}\n{self.diagnosis()}") from None

    def diagnosis(self):
        """The state of the program and its desktop, for failure messages."""
        pid = self.process.pid
        parts = [test_desktop.process_state(pid)
                 if self.process.poll() is None
                 else f"process {pid} exited with {self.process.returncode}",
                 f"output of the program:\n{self.output().strip() or '(none)'}",
                 self.desktop.windows(),
                 f"processes of the desktop: {self.desktop.processes()}",
                 self._accessibility_bus()]
        return "\n".join(parts)

    @staticmethod
    def _accessibility_bus():
        if "pyatspi" not in sys.modules:
            return "accessibility bus: not asked yet"
        import pyatspi
        try:
            apps = [f"{app.name!r} (pid {app.get_process_id()})"
                    for app in pyatspi.Registry.getDesktop(0) if app is not None]
        except Exception as error:  # noqa: BLE001 - reported as it is
            return f"accessibility bus: cannot list it: {error}"
        return "applications on the accessibility bus: " + (
            ", ".join(apps) or "none")

    def stop(self):
        if self.process is not None:
            self.desktop.forget(self.process)
            self.process = None

    def output(self):
        """What the program printed so far, for failure messages."""
        return self.desktop.log(self._log)

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the program to end by itself; returns its exit code."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(
                f"the program still runs {timeout:g} s later") from None

    def running(self):
        return self.process.poll() is None

    def _check_running(self):
        code = self.process.poll()
        if code is not None:
            raise ProgramExited(
                f"the program exited with {code}; output:\n{self.output()}")

    def _find_window(self):
        self._check_running()
        # --all: xdotool otherwise takes any one of the conditions.
        out = self.desktop.run("xdotool", "search", "--all", "--onlyvisible",
                               "--pid", str(self.process.pid), "--name",
                               f"^{self.TITLE}$", check="stderr")
        ids = out.split()
        return int(ids[0]) if len(ids) == 1 else None

    def _find_accessible_app(self):
        self._check_running()
        import pyatspi
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    # --- AT-SPI ----------------------------------------------------------

    def _accessible(self, name):
        if name not in self._by_name:
            self._index(self.app)
        return self._by_name.get(name)

    def _index(self, root):
        for node in _walk(root):
            if node.name:
                self._by_name.setdefault(node.name, node)

    def control(self, name):
        """The accessible with that name, e.g. "Uhrzeit 1" or "Löschen"."""
        node = self._accessible(name)
        if node is None:
            raise AssertionError(f"the window has no control named {name!r}")
        return node

    def text(self, name):
        """The text a control shows: a time field's six cells, a total."""
        # A closed window answers no more: say so rather than time out.
        self._check_running()
        return self.control(name).queryText().getText(0, -1)

    def texts(self, names):
        return {name: self.text(name) for name in names}

    def has_focus(self, name):
        import pyatspi
        return self.control(name).getState().contains(pyatspi.STATE_FOCUSED)

    def screen_center(self, name):
        import pyatspi
        extents = self.control(name).queryComponent().getExtents(
            pyatspi.DESKTOP_COORDS)
        return (extents.x + extents.width // 2, extents.y + extents.height // 2)

    def click(self, name, button=1):
        """Clicks the middle of a control with the real mouse."""
        x, y = self.screen_center(name)
        left, top, _, _ = self.desktop.geometry(self.wid)
        self.click_window(x - left, y - top, button)

    def click_window(self, x, y, button=1, wid=None):
        """Clicks at a point given relative to a window of the program."""
        # No --sync: xdotool waits forever when the pointer is already there.
        # The X server handles the motion before the click in any case.
        self.desktop.run("xdotool", "mousemove", "--window",
                         str(wid or self.wid), str(x), str(y),
                         "click", str(button))

    def visible_windows(self):
        """The ids of the program's mapped X windows."""
        self._check_running()
        out = self.desktop.run("xdotool", "search", "--onlyvisible", "--pid",
                               str(self.process.pid), check=False)
        return {int(wid) for wid in out.split()}

    def open_context_menu(self, x, y):
        """Right-clicks at a point of the window; returns the menu's window.

        Qt keeps popup menus off the accessibility tree, so the menu is
        found as the X window that the click mapped.
        """
        before = self.visible_windows()
        self.click_window(x, y, button=3)
        new = wait_until(lambda: self.visible_windows() - before,
                         f"a menu after a right-click at ({x}, {y})")
        if len(new) != 1:
            raise AssertionError(f"the right-click mapped {len(new)} windows")
        return new.pop()

    def error_box(self):
        """The program's open message box, or None."""
        import pyatspi
        return self.find_top_level(
            lambda node: node.getRole() == pyatspi.ROLE_ALERT)

    def find_top_level(self, predicate):
        """A window or menu of the program other than the main window."""
        self._check_running()
        for node in self.app:
            if node is not None and predicate(node):
                return node
        return None

    def find_in(self, root, predicate):
        """The first accessible below `root` for which `predicate` holds."""
        for node in _walk(root):
            if predicate(node):
                return node
        return None


def _walk(root):
    pending = [root]
    while pending:
        node = pending.pop(0)
        if node is None:
            continue
        yield node
        pending.extend(node[i] for i in range(node.childCount))


class FocusWatch:
    """The accessibles that received the focus, from AT-SPI's events.

    Qt keeps popup menus off the accessibility tree, but it reports the
    entry a menu highlights as focused, as a screen reader hears it:

        with FocusWatch() as watch:
            program.desktop.key("Up")
            entry = watch.wait_for(lambda node: node.name == "...", "...")
    """

    def __init__(self):
        self._seen = []

    def __enter__(self):
        import pyatspi
        pyatspi.Registry.registerEventListener(self._focused,
                                               "object:state-changed:focused")
        return self

    def __exit__(self, *exc):
        import pyatspi
        pyatspi.Registry.deregisterEventListener(self._focused,
                                                 "object:state-changed:focused")
        return False

    def _focused(self, event):
        if event.detail1:
            self._seen.append(event.source)

    def wait_for(self, predicate, what, timeout=DEFAULT_TIMEOUT):
        """The latest accessible focused since the last call for which
        `predicate` holds; events are taken from the main loop meanwhile."""
        from gi.repository import GLib
        context = GLib.MainContext.default()

        def found():
            while context.iteration(False):
                pass
            matches = [node for node in self._seen if predicate(node)]
            if matches:
                self._seen.clear()
                return matches[-1]
            return None

        return wait_until(found, what, timeout)
