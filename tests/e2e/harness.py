"""Runs the real program on a private X display and drives it as a user would.

A `Desktop` is an Xvfb server with the openbox window manager and a private
D-Bus session, on which the accessibility bus starts on demand. A `Program`
is one run of the executable on it: real X input goes in through xdotool, and
what the window shows comes back through AT-SPI (pyatspi) and the X tools.

Every process started here is ended again by its process id, together with
the processes it spawned, also when a test fails. Children are also told to
terminate if this process dies without cleaning up.

One `Desktop` per Python process: pyatspi binds to the session bus of the
first desktop that imports it.
"""

import contextlib
import ctypes
import os
import re
import secrets
import select
import shutil
import signal
import subprocess
import tempfile
import time
import warnings

# pyatspi 2.46 calls deprecated libatspi getters, and gi's importer warns on
# Python 3.11; neither is about the program under test.
warnings.filterwarnings("ignore", category=DeprecationWarning,
                        module=r"pyatspi(\.|$)")
warnings.filterwarnings("ignore", category=ImportWarning)

DEFAULT_TIMEOUT = 10.0
POLL_INTERVAL = 0.02
TOOL_TIMEOUT = 10.0

# Variables that would tie a child to the caller's desktop, theme or buses.
_FOREIGN_ENV = re.compile(
    r"^(DISPLAY|WAYLAND_DISPLAY|XAUTHORITY|DBUS_SESSION_BUS_ADDRESS|"
    r"AT_SPI_BUS_ADDRESS|SESSION_MANAGER|DESKTOP_SESSION|GTK_MODULES|"
    r"XDG_.*|QT_.*|LC_.*|LANG|LANGUAGE)$")


class HarnessError(RuntimeError):
    """The test environment itself could not be set up."""


class ProgramExited(AssertionError):
    """The program ended while a test still needed it."""


def wait_until(condition, what, timeout=DEFAULT_TIMEOUT):
    """Polls `condition` until it returns something true and returns that.

    Exceptions from `condition` count as "not yet" (the program may still be
    starting). Fails with an AssertionError naming `what` and the last value
    or error seen.
    """
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            value = condition()
            if value:
                return value
            last = repr(value)
        except ProgramExited:
            raise
        except Exception as error:  # noqa: BLE001 - reported below
            last = f"{type(error).__name__}: {error}"
        if time.monotonic() >= deadline:
            raise AssertionError(
                f"timed out after {timeout:g} s waiting for {what}; "
                f"last seen: {last}")
        time.sleep(POLL_INTERVAL)


def _die_with_parent():
    # PR_SET_PDEATHSIG: the child gets SIGTERM when this process goes away,
    # even when it is killed before it can clean up.
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)


def _adopt_orphans():
    # PR_SET_CHILD_SUBREAPER: processes that the started ones spawned (the
    # accessibility bus) become children of this process when their parent
    # ends first, so that `_end_process` can reap them.
    ctypes.CDLL(None, use_errno=True).prctl(36, 1)


def _parent_of(pid):
    try:
        with open(f"/proc/{pid}/stat", encoding="ascii", errors="replace") as f:
            stat = f.read()
    except OSError:
        return None
    # The command name in parentheses may contain blanks; fields follow it.
    fields = stat[stat.rfind(")") + 2:].split()
    return int(fields[1]) if len(fields) > 1 else None


def _is_alive(pid):
    try:
        with open(f"/proc/{pid}/stat", encoding="ascii", errors="replace") as f:
            stat = f.read()
    except OSError:
        return False
    return stat[stat.rfind(")") + 2:][:1] not in ("Z", "X")


def _descendants(pid):
    """The process ids below `pid`, deepest first."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            parent = _parent_of(int(entry))
            if parent is not None:
                children.setdefault(parent, []).append(int(entry))
    found = []
    pending = [pid]
    while pending:
        current = pending.pop()
        for child in children.get(current, []):
            found.append(child)
            pending.append(child)
    return list(reversed(found))


def _signal(pid, signum):
    with contextlib.suppress(ProcessLookupError, PermissionError):
        os.kill(pid, signum)


def _end_pids(pids, popen=None, grace=3.0):
    """Ends processes by id: SIGTERM, then SIGKILL after `grace` seconds.

    `popen`, if given, is the one among them that subprocess waits for; the
    others are reaped here when they are children of this process (orphans
    it adopted), and by their own parent otherwise.
    """
    for pid in pids:
        _signal(pid, signal.SIGTERM)
    deadline = time.monotonic() + grace
    while time.monotonic() < deadline:
        if popen is not None:
            popen.poll()
        if not any(_is_alive(pid) for pid in pids):
            break
        time.sleep(POLL_INTERVAL)
    for pid in pids:
        if _is_alive(pid):
            _signal(pid, signal.SIGKILL)
    if popen is not None:
        with contextlib.suppress(subprocess.TimeoutExpired):
            popen.wait(timeout=grace)
    for pid in pids:
        if popen is None or pid != popen.pid:
            with contextlib.suppress(ChildProcessError):
                os.waitpid(pid, 0 if not _is_alive(pid) else os.WNOHANG)


def _end_process(process):
    """Ends a started process and everything it spawned."""
    # Once reaped, its id may belong to someone else: leave it alone.
    if process is not None and process.poll() is None:
        _end_pids(_descendants(process.pid) + [process.pid], popen=process)


def _read_line(fd, timeout, what):
    """Reads one line that a starting server writes to a pipe."""
    data = b""
    deadline = time.monotonic() + timeout
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise HarnessError(f"{what} did not start within {timeout:g} s")
        chunk = os.read(fd, 256)
        if not chunk:
            raise HarnessError(f"{what} exited during start-up")
        data += chunk
    return data.decode().strip()


class Desktop:
    """Xvfb + openbox + a private D-Bus session, torn down on exit."""

    def __init__(self, width=800, height=600):
        self.size = (width, height)
        self.dir = None
        self.env = None
        self._processes = []

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self):
        _adopt_orphans()
        self.dir = tempfile.mkdtemp(prefix="stundenwandler-e2e-")
        env = {k: v for k, v in os.environ.items() if not _FOREIGN_ENV.match(k)}
        for name in ("runtime", "config", "data", "cache"):
            os.mkdir(os.path.join(self.dir, name), 0o700)
        env.update(
            LANG="C.UTF-8",
            XDG_RUNTIME_DIR=os.path.join(self.dir, "runtime"),
            XDG_CONFIG_HOME=os.path.join(self.dir, "config"),
            XDG_DATA_HOME=os.path.join(self.dir, "data"),
            XDG_CACHE_HOME=os.path.join(self.dir, "cache"),
        )
        self.env = env
        self._start_x()
        self._start_dbus()
        self._start_window_manager()
        # pyatspi and the X tools of this process talk to this desktop.
        for name in ("DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
                     "XDG_RUNTIME_DIR"):
            os.environ[name] = env[name]
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)

    def stop(self):
        for process in reversed(self._processes):
            _end_process(process)
        self._processes.clear()
        # What the D-Bus daemon started on demand (the accessibility bus) is
        # detached from it and was adopted by this process.
        _end_pids(_descendants(os.getpid()))
        if self.dir:
            shutil.rmtree(self.dir, ignore_errors=True)
            self.dir = None

    def spawn(self, argv, log_name, env=None, pass_fds=()):
        """Starts a process on this desktop; its output goes to a log file."""
        log = open(os.path.join(self.dir, log_name), "wb")  # noqa: SIM115
        try:
            process = subprocess.Popen(
                argv, env=env or self.env, stdin=subprocess.DEVNULL,
                stdout=log, stderr=subprocess.STDOUT, pass_fds=pass_fds,
                preexec_fn=_die_with_parent)
        finally:
            log.close()
        self._processes.append(process)
        return process

    def forget(self, process):
        """Ends a process started by `spawn` before the desktop stops."""
        _end_process(process)
        if process in self._processes:
            self._processes.remove(process)

    def log(self, log_name, tail=4000):
        try:
            with open(os.path.join(self.dir, log_name), "rb") as f:
                return f.read()[-tail:].decode(errors="replace")
        except (OSError, TypeError):
            return ""

    def run(self, *argv, check=True):
        """Runs an X tool to completion on this desktop and returns stdout."""
        try:
            result = subprocess.run(
                argv, env=self.env, stdin=subprocess.DEVNULL,
                capture_output=True, text=True, timeout=TOOL_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"{' '.join(argv)} did not finish within "
                                 f"{TOOL_TIMEOUT:g} s") from None
        if check and result.returncode != 0:
            raise AssertionError(
                f"{' '.join(argv)} failed ({result.returncode}): "
                f"{result.stderr.strip()}")
        return result.stdout

    def _start_x(self):
        cookie = secrets.token_hex(16)
        server_auth = os.path.join(self.dir, "server.xauth")
        client_auth = os.path.join(self.dir, "client.xauth")
        for path in (server_auth, client_auth):
            open(path, "wb").close()  # noqa: SIM115 - xauth wants the file
        # The server loads every cookie of its file, whatever display the
        # entry names; the number is known only once the server has started.
        subprocess.run(["xauth", "-q", "-f", server_auth, "add", ":0", ".",
                        cookie], check=True, timeout=TOOL_TIMEOUT)
        read_fd, write_fd = os.pipe()
        try:
            width, height = self.size
            self.spawn(["Xvfb", "-displayfd", str(write_fd), "-auth",
                        server_auth, "-nolisten", "tcp", "-noreset",
                        "-screen", "0", f"{width}x{height}x24"],
                       "xvfb.log", pass_fds=(write_fd,))
            os.close(write_fd)
            write_fd = None
            try:
                number = _read_line(read_fd, DEFAULT_TIMEOUT, "Xvfb")
            except HarnessError as error:
                raise HarnessError(f"{error}: {self.log('xvfb.log')}") from None
        finally:
            os.close(read_fd)
            if write_fd is not None:
                os.close(write_fd)
        subprocess.run(["xauth", "-q", "-f", client_auth, "add", f":{number}",
                        ".", cookie], check=True, timeout=TOOL_TIMEOUT)
        self.env["DISPLAY"] = f":{number}"
        self.env["XAUTHORITY"] = client_auth

    def _start_dbus(self):
        read_fd, write_fd = os.pipe()
        try:
            self.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                        f"--address=unix:dir={self.env['XDG_RUNTIME_DIR']}",
                        f"--print-address={write_fd}"],
                       "dbus.log", pass_fds=(write_fd,))
            os.close(write_fd)
            write_fd = None
            address = _read_line(read_fd, DEFAULT_TIMEOUT, "dbus-daemon")
        finally:
            os.close(read_fd)
            if write_fd is not None:
                os.close(write_fd)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def _start_window_manager(self):
        argv = ["openbox", "--sm-disable"]
        if os.path.exists("/etc/xdg/openbox/rc.xml"):
            argv += ["--config-file", "/etc/xdg/openbox/rc.xml"]
        wm = self.spawn(argv, "openbox.log")

        def running():
            if wm.poll() is not None:
                raise HarnessError("openbox exited: " + self.log("openbox.log"))
            return "window id" in self.run(
                "xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False)
        wait_until(running, "the window manager openbox")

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


class Program:
    """One run of the executable on a desktop, read through AT-SPI."""

    TITLE = "Stundenwandler"
    # The last control the window creates: once it is on the bus, all are.
    LAST_CONTROL = "Summe Industriezeit"

    def __init__(self, desktop, executable, args=()):
        self.desktop = desktop
        self.executable = executable
        self.args = list(args)
        self.process = None
        self.wid = None
        self.app = None
        self._log = f"program-{id(self)}.log"
        self._by_name = {}

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self):
        env = dict(self.desktop.env)
        env.update(QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.process = self.desktop.spawn([self.executable] + self.args,
                                          self._log, env=env)
        self.wid = wait_until(self._find_window,
                              f"a visible window titled {self.TITLE!r}")
        self.app = wait_until(self._find_accessible_app,
                              "the program on the accessibility bus")
        wait_until(lambda: self._accessible(self.LAST_CONTROL),
                   "the accessible controls of the window")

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
        out = self.desktop.run("xdotool", "search", "--onlyvisible", "--pid",
                               str(self.process.pid), "--name",
                               f"^{self.TITLE}$", check=False)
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
