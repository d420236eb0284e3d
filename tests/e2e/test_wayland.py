# SPDX-License-Identifier: GPL-3.0-or-later
"""The program in a Wayland session: which Qt platform it takes, and that
its window is shown there.

A headless weston compositor offers a Wayland socket and, beside it, an
XWayland display. The program should run on X11 wherever an X server can be
reached, so that it can keep its window on top, and still come up on
Wayland without one. Weston's own X window manager does not act on "stay on
top"; the toggling itself is tested under openbox by the other end-to-end
tests.
"""

import contextlib
import ctypes
import glob
import itertools
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                os.pardir, os.pardir, "tools"))
import test_desktop  # noqa: E402 - found through the path above

TIMEOUT = 15.0
POLL_INTERVAL = 0.05
TITLE = "Stundenwandler"
TOOLS = ("weston", "Xwayland", "xdotool")
WAYLAND_PLUGINS = "/usr/lib/*/qt6/plugins/platforms/libqwayland-*.so"

# Variables that would tie a child to the caller's session or theme.
FOREIGN_ENV = re.compile(
    r"^(DISPLAY|WAYLAND_.*|XAUTHORITY|DBUS_SESSION_BUS_ADDRESS|"
    r"AT_SPI_BUS_ADDRESS|SESSION_MANAGER|DESKTOP_SESSION|GTK_MODULES|"
    r"XDG_.*|QT_.*|LC_.*|LANG|LANGUAGE)$")


def wait_for(condition, what, timeout=TIMEOUT):
    """Polls `condition` until it returns something true, and returns it."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise AssertionError(
                f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(POLL_INTERVAL)


def _die_with_parent():
    # PR_SET_PDEATHSIG: SIGTERM to the child when this process goes away.
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)


def _read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def free_x_display():
    """A display number that no X server on this machine uses."""
    for number in range(4000, 4100):
        if not (os.path.exists(f"/tmp/.X11-unix/X{number}")
                or os.path.exists(f"/tmp/.X{number}-lock")):
            return f":{number}"
    raise RuntimeError("no free X display number between 4000 and 4099")


def _process_group(pid):
    try:
        with open(f"/proc/{pid}/stat", encoding="ascii", errors="replace") as f:
            stat = f.read()
    except OSError:
        return None
    # The command name in parentheses may contain blanks; fields follow it.
    fields = stat[stat.rfind(")") + 2:].split()
    return int(fields[2]) if len(fields) > 2 else None


def _group_members(pgid):
    return [int(entry) for entry in os.listdir("/proc")
            if entry.isdigit() and _process_group(int(entry)) == pgid]


def platform_plugins(pid):
    """The Qt platforms whose plugins are mapped into a process: "xcb" for
    libqxcb.so, "wayland" for any of the libqwayland-*.so."""
    with open(f"/proc/{pid}/maps", encoding="ascii", errors="replace") as f:
        names = re.findall(r"qt6/plugins/platforms/lib(q[^/\s]*)\.so", f.read())
    return {"wayland" if name.startswith("qwayland-") else name[1:]
            for name in names}


def wayland_window_shown(debug_output, title):
    """True once the compositor has shown a toplevel with that title.

    Reads the client's WAYLAND_DEBUG output: the toplevel's title leads to
    its wl_surface, and the compositor sends `enter` for that surface when
    it shows it on an output.
    """
    surface_of_xdg = {}
    xdg_of_toplevel = {}
    shown_surface = None
    # libwayland writes an object as "name@id" up to 1.22, "name#id" since.
    at = "[@#]"
    for line in debug_output.splitlines():
        if match := re.search(
                rf"-> xdg_wm_base{at}\d+\.get_xdg_surface\(new id xdg_surface{at}(\d+), "
                rf"wl_surface{at}(\d+)\)", line):
            surface_of_xdg[match[1]] = match[2]
        elif match := re.search(
                rf"-> xdg_surface{at}(\d+)\.get_toplevel\(new id xdg_toplevel{at}(\d+)\)",
                line):
            xdg_of_toplevel[match[2]] = match[1]
        elif match := re.search(
                rf'-> xdg_toplevel{at}(\d+)\.set_title\("(.*)"\)', line):
            if match[2] == title:
                shown_surface = surface_of_xdg.get(xdg_of_toplevel.get(match[1]))
        elif shown_surface and re.search(
                rf"(?<!-> )wl_surface{at}{shown_surface}\.enter\(wl_output{at}\d+\)",
                line):
            return True
    return False


class Weston(test_desktop.StartStop):
    """A headless weston with XWayland, in a private runtime folder."""

    def __init__(self):
        self.dir = None
        self.process = None
        self.env = None
        self.x_display = None

    @property
    def log_path(self):
        return os.path.join(self.dir, "weston.log")

    def start(self):
        self.dir = tempfile.mkdtemp(prefix="stundenwandler-wayland-")
        runtime = os.path.join(self.dir, "runtime")
        os.mkdir(runtime, 0o700)
        env = {k: v for k, v in os.environ.items() if not FOREIGN_ENV.match(k)}
        env.update(LANG="C.UTF-8", XDG_RUNTIME_DIR=runtime)
        socket = "stundenwandler-wayland"
        with open(os.path.join(self.dir, "weston.out"), "wb") as out:
            # Its own process group: weston starts XWayland and its shell
            # clients, which end with it.
            self.process = subprocess.Popen(
                ["weston", "--backend=headless-backend.so", "--no-config",
                 f"--socket={socket}", "--xwayland", "--idle-time=0",
                 f"--log={self.log_path}"],
                env=env, stdin=subprocess.DEVNULL, stdout=out,
                stderr=subprocess.STDOUT, start_new_session=True,
                preexec_fn=_die_with_parent)

        def x_display_named():
            if self.process.poll() is not None:
                raise RuntimeError("weston exited: " + _read(self.log_path))
            match = re.search(r"xserver listening on display (:\d+)",
                              _read(self.log_path))
            return match and match[1]
        self.x_display = wait_for(x_display_named, "weston's XWayland display")
        wait_for(lambda: os.path.exists(os.path.join(runtime, socket)),
                 "weston's Wayland socket")
        env["WAYLAND_DISPLAY"] = socket
        self.env = env

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            # XWayland and the shell clients that weston started; they
            # normally end with it.
            helpers = [pid for pid in _group_members(self.process.pid)
                       if pid != self.process.pid]
            _end(self.process)
            for pid in helpers:
                if _process_group(pid) == self.process.pid:
                    with contextlib.suppress(ProcessLookupError):
                        os.kill(pid, signal.SIGKILL)
        self.process = None
        if self.dir:
            shutil.rmtree(self.dir, ignore_errors=True)
            self.dir = None


def _end(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(timeout=5)


class WaylandSession(unittest.TestCase):
    executable = None
    weston = None
    _runs = itertools.count(1)

    def start_program(self, **env_changes):
        """Starts the program in the session; None in a value unsets it."""
        env = dict(self.weston.env)
        for name, value in env_changes.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        log_path = os.path.join(self.weston.dir, f"program-{next(self._runs)}.log")
        with open(log_path, "wb") as log:
            process = subprocess.Popen(
                [self.executable], env=env, stdin=subprocess.DEVNULL,
                stdout=log, stderr=subprocess.STDOUT,
                preexec_fn=_die_with_parent)
        self.addCleanup(_end, process)
        return process, log_path

    def x_windows(self, process, display):
        """The program's visible windows titled Stundenwandler on `display`."""
        result = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--pid", str(process.pid),
             "--name", f"^{TITLE}$"],
            env=dict(self.weston.env, DISPLAY=display), capture_output=True,
            text=True, timeout=TIMEOUT, check=False)
        return result.stdout.split()

    def wait_for_window(self, process, log_path, platform):
        """Waits until the program's window is shown on X11 or Wayland."""
        def shown():
            if process.poll() is not None:
                raise AssertionError(
                    f"the program exited with {process.returncode}:\n"
                    + _read(log_path))
            if platform == "xcb":
                return len(self.x_windows(process, self.weston.x_display)) == 1
            return wayland_window_shown(_read(log_path), TITLE)
        try:
            wait_for(shown, f"the window, shown on {platform}")
        except AssertionError as timeout:
            raise AssertionError(f"{timeout}; platform plugins loaded: "
                                 f"{platform_plugins(process.pid)}") from None

    def test_platform_by_environment(self):
        xwayland = self.weston.x_display
        # The environment beside weston's socket; the platform the window
        # shows on; the platforms whose plugins were tried and stay loaded.
        cases = (
            ("XWayland display", {"DISPLAY": xwayland},
             "xcb", {"xcb"}),
            ("no X display", {"DISPLAY": None},
             "wayland", {"wayland"}),
            ("X display unreachable", {"DISPLAY": free_x_display()},
             "wayland", {"xcb", "wayland"}),
            ("user's wayland beside XWayland",
             {"DISPLAY": xwayland, "QT_QPA_PLATFORM": "wayland"},
             "wayland", {"wayland"}),
            ("user's xcb", {"DISPLAY": xwayland, "QT_QPA_PLATFORM": "xcb"},
             "xcb", {"xcb"}),
        )
        for case, env, platform, plugins in cases:
            with self.subTest(case):
                process, log_path = self.start_program(
                    WAYLAND_DEBUG="client", **env)
                self.wait_for_window(process, log_path, platform)
                self.assertEqual(platform_plugins(process.pid), plugins)
                _end(process)


def main():
    if len(sys.argv) < 2 or not os.access(sys.argv[1], os.X_OK):
        sys.exit(f"usage: {sys.argv[0]} PATH-TO-STUNDENWANDLER [unittest args]")
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if not glob.glob(WAYLAND_PLUGINS):
        missing.append("Qt's wayland platform plugin (qt6-wayland)")
    if missing:
        sys.exit("missing for the Wayland tests: " + ", ".join(missing) +
                 " (`tools/install-deps.sh test` installs them)")
    WaylandSession.executable = os.path.abspath(sys.argv[1])
    # A time-out of the test runner ends this process with SIGTERM; leave
    # through the normal path so that weston is ended too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    with Weston() as weston:
        WaylandSession.weston = weston
        result = unittest.main(argv=[sys.argv[0]] + sys.argv[2:], exit=False,
                               verbosity=2).result
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
