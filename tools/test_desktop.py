#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A private test desktop: Xvfb on a free display with the openbox window
manager, and on request a D-Bus session bus of its own, with the
accessibility bus running on it.

The one way the tests and the benchmarks bring up a desktop. Imported by the
end-to-end tests (tests/e2e/harness.py); run as a command by the others:

  test_desktop.py [--size WxH] [--session-bus | --accessibility-bus]
                  -- COMMAND [ARG...]
      runs COMMAND with DISPLAY and XAUTHORITY (and DBUS_SESSION_BUS_ADDRESS,
      and XDG_RUNTIME_DIR with the accessibility bus) of the desktop and exits
      with its status.
  test_desktop.py [--size WxH] [--session-bus | --accessibility-bus] --announce
      prints those variables as NAME=VALUE lines and then an empty line once
      the desktop takes clients, and keeps it until standard input closes.

Every process started here is ended again by its process id, together with
the processes it spawned. Children are also told to terminate if this
process dies without cleaning up.
"""

import argparse
import contextlib
import ctypes
import os
import re
import secrets
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

DEFAULT_TIMEOUT = 10.0
POLL_INTERVAL = 0.02
TOOL_TIMEOUT = 10.0
# Until the server and the window manager are up: a loaded machine can take
# a while for the first client, which is no fault of the code under test.
START_TIMEOUT = 20.0


class DesktopError(RuntimeError):
    """The desktop itself could not be set up."""


def wait_until(condition, what, timeout=DEFAULT_TIMEOUT, fatal=()):
    """Polls `condition` until it returns something true and returns that.

    Exceptions from `condition` count as "not yet", except those of the types
    in `fatal`, which end the wait at once. Fails with an AssertionError
    naming `what` and the last value or error seen.
    """
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            value = condition()
            if value:
                return value
            last = repr(value)
        except fatal:
            raise
        except Exception as error:  # noqa: BLE001 - reported below
            last = f"{type(error).__name__}: {error}"
        if time.monotonic() >= deadline:
            raise AssertionError(
                f"timed out after {timeout:g} s waiting for {what}; "
                f"last seen: {last}")
        time.sleep(POLL_INTERVAL)


# --- processes -------------------------------------------------------------

def die_with_parent():
    """For preexec_fn: the child gets SIGTERM when this process goes away,
    even when it is killed before it can clean up (PR_SET_PDEATHSIG)."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)


def adopt_orphans():
    """Processes that the started ones spawn (the accessibility bus) become
    children of this process when their parent ends first, so that
    `end_process` can reap them (PR_SET_CHILD_SUBREAPER)."""
    ctypes.CDLL(None, use_errno=True).prctl(36, 1)


def _stat_fields(pid, task=""):
    """The fields of /proc/PID[/task/TID]/stat after the command name, or
    None."""
    try:
        with open(f"/proc/{pid}{task}/stat", encoding="ascii",
                  errors="replace") as f:
            stat = f.read()
    except OSError:
        return None
    # The command name in parentheses may contain blanks; fields follow it.
    return stat[stat.rfind(")") + 2:].split()


def parent_of(pid):
    fields = _stat_fields(pid)
    return int(fields[1]) if fields and len(fields) > 1 else None


def is_alive(pid):
    fields = _stat_fields(pid)
    return bool(fields) and fields[0] not in ("Z", "X")


def descendants(pid):
    """The process ids below `pid`, deepest first."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            parent = parent_of(int(entry))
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


def end_pids(pids, popen=None, grace=3.0):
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
        if not any(is_alive(pid) for pid in pids):
            break
        time.sleep(POLL_INTERVAL)
    for pid in pids:
        if is_alive(pid):
            _signal(pid, signal.SIGKILL)
    if popen is not None:
        with contextlib.suppress(subprocess.TimeoutExpired):
            popen.wait(timeout=grace)
    for pid in pids:
        if popen is None or pid != popen.pid:
            with contextlib.suppress(ChildProcessError):
                os.waitpid(pid, 0 if not is_alive(pid) else os.WNOHANG)


def end_process(process):
    """Ends a started process and everything it spawned."""
    # Once reaped, its id may belong to someone else: leave it alone.
    if process is not None and process.poll() is None:
        end_pids(descendants(process.pid) + [process.pid], popen=process)


def _read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read().strip()
    except OSError:
        return ""


def process_name(pid):
    return _read(f"/proc/{pid}/comm") or "?"


def _short_stacks(gdb_output, frames=20):
    """gdb's "thread apply all bt", one line per thread and frame names."""
    lines = []
    for line in gdb_output.splitlines():
        thread = re.match(r'Thread \d+ .*?"(.*)"\)?:', line)
        frame = re.match(r"#(\d+)\s+(?:0x[0-9a-f]+ in )?(\S+)", line)
        if thread:
            lines.append(f"    thread {thread.group(1)!r}:")
        elif frame and int(frame.group(1)) < frames:
            lines.append(f"      {frame.group(2)}")
    return lines


# Names of the x86-64 system calls that a waiting process is usually in.
_SYSCALLS = {"0": "read", "1": "write", "7": "poll", "23": "select",
             "35": "nanosleep", "42": "connect", "61": "wait4",
             "202": "futex", "230": "clock_nanosleep", "232": "epoll_wait",
             "270": "pselect6", "271": "ppoll", "281": "epoll_pwait"}


def process_state(pid):
    """Whether a process still runs and, if so, where each of its threads
    waits (/proc wchan and system call), with the stacks from gdb when gdb
    is installed. For failure messages."""
    fields = _stat_fields(pid)
    if not fields or fields[0] in ("Z", "X"):
        return f"process {pid} has ended"
    lines = [f"process {pid} ({process_name(pid)}) is alive, state {fields[0]}"]
    with contextlib.suppress(OSError):
        for tid in sorted(os.listdir(f"/proc/{pid}/task"), key=int):
            task = f"/proc/{pid}/task/{tid}"
            syscall = _read(f"{task}/syscall").split()
            lines.append(
                f"  thread {tid} {_read(task + '/comm')!r}: "
                f"state {(_stat_fields(pid, f'/task/{tid}') or '?')[0]}, "
                f"waits in {_read(task + '/wchan') or '?'}"
                + (f", system call {_SYSCALLS.get(syscall[0], syscall[0])}"
                   if syscall else ""))
    if shutil.which("gdb"):
        try:
            stacks = subprocess.run(
                ["gdb", "-batch", "-nx", "-p", str(pid),
                 "-ex", "thread apply all bt"],
                stdin=subprocess.DEVNULL, capture_output=True, text=True,
                timeout=60).stdout
            lines.append("  stacks (gdb):")
            lines += _short_stacks(stacks)
        except (OSError, subprocess.TimeoutExpired) as error:
            lines.append(f"  gdb failed: {error}")
    else:
        lines.append("  (no gdb installed for the stacks)")
    return "\n".join(lines)


def read_line(fd, timeout, what):
    """Reads one line that a starting server writes to a pipe."""
    data = b""
    deadline = time.monotonic() + timeout
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise DesktopError(f"{what} did not start within {timeout:g} s")
        chunk = os.read(fd, 256)
        if not chunk:
            raise DesktopError(f"{what} exited during start-up")
        data += chunk
    return data.decode().strip()


# --- the desktop -------------------------------------------------------------

class StartStop:
    """A context manager around start() and stop(): a start() that fails
    half-way stops what it began, and leaving the block stops it all."""

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()


class Desktop(StartStop):
    """Xvfb + openbox (+ a private D-Bus session bus), torn down on exit.

    `env` is the environment of everything started on the desktop (the
    caller's by default); start() sets DISPLAY and XAUTHORITY in it, and
    DBUS_SESSION_BUS_ADDRESS with `session_bus`. With `accessibility_bus`
    the session bus starts the accessibility bus before anything else runs,
    as a desktop session does at login, and XDG_RUNTIME_DIR is private. Logs
    and the X cookies live in a private directory, `dir`.
    """

    def __init__(self, width=800, height=600, env=None, session_bus=False,
                 accessibility_bus=False):
        self.size = (width, height)
        self.session_bus = session_bus or accessibility_bus
        self.accessibility_bus = accessibility_bus
        self.dir = None
        self.env = dict(os.environ if env is None else env)
        self._processes = []

    def start(self):
        adopt_orphans()
        self.dir = tempfile.mkdtemp(prefix="stundenwandler-desktop-")
        self.env.pop("WAYLAND_DISPLAY", None)
        self.prepare()
        if self.accessibility_bus:
            # The bus launcher puts its socket there; it inherits the
            # environment of the session bus.
            runtime = os.path.join(self.dir, "runtime")
            os.makedirs(runtime, 0o700, exist_ok=True)
            self.env["XDG_RUNTIME_DIR"] = runtime
        self._start_x()
        if self.session_bus:
            self._start_dbus()
        if self.accessibility_bus:
            self._start_accessibility_bus()
        self._start_window_manager()

    def prepare(self):
        """Called once the private directory exists, before anything starts:
        a place for subclasses to set up the environment there."""

    def stop(self):
        for process in reversed(self._processes):
            end_process(process)
        self._processes.clear()
        # What the D-Bus daemon started on demand (the accessibility bus) is
        # detached from it and was adopted by this process.
        end_pids(descendants(os.getpid()))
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
                preexec_fn=die_with_parent)
        finally:
            log.close()
        self._processes.append(process)
        return process

    def forget(self, process):
        """Ends a process started by `spawn` before the desktop stops."""
        end_process(process)
        if process in self._processes:
            self._processes.remove(process)

    def log(self, log_name, tail=4000):
        try:
            with open(os.path.join(self.dir, log_name), "rb") as f:
                return f.read()[-tail:].decode(errors="replace")
        except (OSError, TypeError):
            return ""

    def run(self, *argv, check=True, timeout=TOOL_TIMEOUT):
        """Runs a tool to completion on this desktop and returns stdout.

        Fails on a non-zero exit status with `check`, and with
        check="stderr" only when the tool wrote to stderr (xdotool search
        ends with 1 both when it finds nothing and on an X error).
        """
        try:
            result = subprocess.run(
                argv, env=self.env, stdin=subprocess.DEVNULL,
                capture_output=True, text=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"{' '.join(argv)} did not finish within "
                                 f"{timeout:g} s") from None
        if check == "stderr" and result.stderr.strip():
            raise AssertionError(
                f"{' '.join(argv)}: {result.stderr.strip()}")
        if check is True and result.returncode != 0:
            raise AssertionError(
                f"{' '.join(argv)} failed ({result.returncode}): "
                f"{result.stderr.strip()}")
        return result.stdout

    def processes(self):
        """The processes of this desktop, for failure messages."""
        return ", ".join(
            f"{process_name(pid)} ({pid}, state {(_stat_fields(pid) or '?')[0]}, "
            f"waits in {_read(f'/proc/{pid}/wchan') or '?'})"
            for pid in reversed(descendants(os.getpid())) if is_alive(pid))

    def windows(self):
        """The windows the X server has that carry a name, with their state
        and process, and those the window manager manages. For failure
        messages."""
        try:
            tree = self.run("xwininfo", "-root", "-tree")
            managed = self.run("xprop", "-root", "_NET_CLIENT_LIST",
                               check=False)
        except AssertionError as error:
            return f"cannot list the windows: {error}"
        lines = []
        for line in tree.splitlines():
            fields = line.split(None, 1)
            if len(fields) < 2 or not fields[0].startswith("0x") or \
                    not fields[1].startswith('"'):
                continue
            wid = fields[0]
            try:
                info = self.run("xwininfo", "-id", wid)
                pid = self.run("xprop", "-id", wid, "_NET_WM_PID", check=False)
            except AssertionError as error:
                lines.append(f"  {wid}: {error}")
                continue
            state = next((l.split(":", 1)[1].strip() for l in info.splitlines()
                          if "Map State:" in l), "?")
            pid = pid.split("=", 1)[1].strip() if "=" in pid else "-"
            lines.append(f"  {fields[1].split(':', 1)[0]} id {wid}, pid {pid}, "
                         f"{state}")
        return ("windows with a name:\n" + "\n".join(lines[:40]) +
                f"\nmanaged by the window manager: {managed.strip()}")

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
            server = self.spawn(
                ["Xvfb", "-displayfd", str(write_fd), "-auth", server_auth,
                 "-nolisten", "tcp", "-noreset",
                 "-screen", "0", f"{width}x{height}x24"],
                "xvfb.log", pass_fds=(write_fd,))
            os.close(write_fd)
            write_fd = None
            try:
                number = read_line(read_fd, START_TIMEOUT, "Xvfb")
            except DesktopError as error:
                raise DesktopError(f"{error}: {self.log('xvfb.log')}") from None
        finally:
            os.close(read_fd)
            if write_fd is not None:
                os.close(write_fd)
        subprocess.run(["xauth", "-q", "-f", client_auth, "add", f":{number}",
                        ".", cookie], check=True, timeout=TOOL_TIMEOUT)
        self.env["DISPLAY"] = f":{number}"
        self.env["XAUTHORITY"] = client_auth

        # On a loaded machine the first client may still be turned away:
        # wait until one gets through before the window manager tries.
        def takes_clients():
            if server.poll() is not None:
                raise DesktopError("Xvfb exited: " + self.log("xvfb.log"))
            self.run("xprop", "-root", "-len", "0")
            return True
        wait_until(takes_clients, "Xvfb to take clients", START_TIMEOUT,
                   fatal=DesktopError)

    def _start_dbus(self):
        read_fd, write_fd = os.pipe()
        try:
            self.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                        f"--address=unix:dir={self.dir}",
                        f"--print-address={write_fd}"],
                       "dbus.log", pass_fds=(write_fd,))
            os.close(write_fd)
            write_fd = None
            address = read_line(read_fd, START_TIMEOUT, "dbus-daemon")
        finally:
            os.close(read_fd)
            if write_fd is not None:
                os.close(write_fd)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        # The daemon prints its address before it serves: wait until it
        # answers, so that no program's first connection is the probe.
        wait_until(lambda: self.run(
            "dbus-send", "--session", "--print-reply",
            "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
            "org.freedesktop.DBus.GetId"), "dbus-daemon to answer",
            START_TIMEOUT)

    def _start_accessibility_bus(self):
        # Qt talks to the accessibility bus only once it runs; asking for
        # its address starts it.
        wait_until(lambda: self.run(
            "dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
            "/org/a11y/bus", "org.a11y.Bus.GetAddress"),
            "the accessibility bus to start", START_TIMEOUT)

    def _start_window_manager(self):
        argv = ["openbox", "--sm-disable"]
        if os.path.exists("/etc/xdg/openbox/rc.xml"):
            argv += ["--config-file", "/etc/xdg/openbox/rc.xml"]
        wm = self.spawn(argv, "openbox.log")

        # The window manager is up once it has put its check window on the
        # root.
        def running():
            if wm.poll() is not None:
                raise DesktopError("openbox exited: " + self.log("openbox.log"))
            return "window id" in self.run(
                "xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check="stderr")
        wait_until(running, "the window manager openbox", START_TIMEOUT,
                   fatal=DesktopError)


# --- as a command ------------------------------------------------------------

_EXPORTED = ("DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
             "XDG_RUNTIME_DIR")


def _size(text):
    width, _, height = text.partition("x")
    try:
        return int(width), int(height)
    except ValueError:
        raise argparse.ArgumentTypeError(f"not WIDTHxHEIGHT: {text}") from None


def main(argv):
    parser = argparse.ArgumentParser(
        description="Runs a command on a private Xvfb desktop with openbox.")
    parser.add_argument("--size", type=_size, default=(1024, 768),
                        help="screen size WIDTHxHEIGHT (default 1024x768)")
    parser.add_argument("--session-bus", action="store_true",
                        help="start a private D-Bus session bus too")
    parser.add_argument("--accessibility-bus", action="store_true",
                        help="start a private D-Bus session bus and the "
                             "accessibility bus on it")
    parser.add_argument("--announce", action="store_true",
                        help="print the variables and keep the desktop "
                             "until standard input closes")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args(argv)
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if bool(command) == args.announce:
        parser.error("give either a command or --announce")

    # A time-out of the caller ends this process with SIGTERM; leave through
    # the normal path so that the desktop is torn down.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    try:
        with Desktop(*args.size, session_bus=args.session_bus,
                     accessibility_bus=args.accessibility_bus) as desktop:
            if args.announce:
                exported = 4 if args.accessibility_bus else \
                    3 if args.session_bus else 2
                for name in _EXPORTED[:exported]:
                    print(f"{name}={desktop.env[name]}")
                print(flush=True)
                sys.stdin.buffer.read()
                return 0
            try:
                process = subprocess.Popen(command, env=desktop.env,
                                           preexec_fn=die_with_parent)
            except OSError as error:
                print(f"test_desktop: {error}", file=sys.stderr)
                return 127
            try:
                return process.wait()
            finally:
                end_process(process)
    except (DesktopError, AssertionError) as error:
        print(f"test_desktop: {error}", file=sys.stderr)
        return 125


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
