#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A private desktop for driving the real marvend: an X server, a session bus and a window
manager, with helpers to find things through AT-SPI and to click and type with xdotool.
Used by the scripts beside it."""

import os
import shutil
import subprocess
import sys
import time

SKIP = 77
FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, predicate, seconds=30.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    fail("timed out waiting for " + what)


def announced(arguments, env):
    """Starts a server that writes where it listens to the descriptor named by "{fd}" in its
    arguments; returns (process, that line)."""
    read_end, write_end = os.pipe()
    process = subprocess.Popen([a.replace("{fd}", str(write_end)) for a in arguments], env=env,
                               pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as announcement:
        return process, announcement.readline().strip()


class Desktop:
    """A private X server, session bus and window manager, ended on exit."""

    def __init__(self, scratch):
        self.processes = []
        env = dict(os.environ)
        env["XDG_RUNTIME_DIR"] = os.path.join(scratch, "run")
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        server, display = announced(
            ["Xvfb", "-displayfd", "{fd}", "-nolisten", "tcp", "-screen", "0", "1024x768x24"], env)
        self.processes.append(server)
        env["DISPLAY"] = ":" + display
        bus, address = announced(
            ["dbus-daemon", "--session", "--nofork", "--print-address={fd}"], env)
        self.processes.append(bus)
        env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.processes.append(subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                               stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL))
        self.env = env
        os.environ.update({k: env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                                                 "XDG_RUNTIME_DIR")})
        wait_for("the window manager", lambda: "window id" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
            text=True).stdout)

    def close(self):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], capture_output=True, text=True).stdout.split()


def windows_named(name):
    return xdotool("search", "--onlyvisible", "--name", "^" + name + "$")


def find(accessible, role, name=None, depth=0):
    """The accessible objects under `accessible` with this role (and name), depth first."""
    found = []
    if accessible is None or depth > 30:
        return found
    if accessible.get_role() == role and (name is None or accessible.get_name() == name):
        found.append(accessible)
    for i in range(accessible.get_child_count()):
        found += find(accessible.get_child_at_index(i), role, name, depth + 1)
    return found


def application(Atspi):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "marvend":
            return app
    return None


def click(Atspi, accessible):
    box = accessible.get_extents(Atspi.CoordType.SCREEN)
    xdotool("mousemove", "--sync", str(box.x + box.width // 2), str(box.y + box.height // 2))
    xdotool("click", "1")


def cli(marvend_cli, *arguments, stdin=None):
    result = subprocess.run([marvend_cli, *arguments], capture_output=True, text=True,
                            input=stdin)
    if result.returncode != 0:
        fail(" ".join(arguments) + ": " + result.stderr)
    return result.stdout


def start(marvend, schedules, home, desktop, extra_env=None):
    """Starts marvend with `schedules` (a path or a list of them) on its command line."""
    env = dict(desktop.env)
    env.update({"MARVEND_HOME": home, "QT_QPA_PLATFORM": "xcb",
                "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
    env.update(extra_env or {})
    os.makedirs(home, exist_ok=True)
    if isinstance(schedules, str):
        schedules = [schedules]
    return subprocess.Popen([marvend, *schedules], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


def stop(program):
    program.terminate()
    try:
        program.wait(5)
    except subprocess.TimeoutExpired:
        program.kill()


def missing_tool():
    """The first tool the desktop needs that is not installed, or None."""
    for tool in ("Xvfb", "openbox", "xdotool", "dbus-daemon", "xprop", "xwininfo"):
        if shutil.which(tool) is None:
            return tool
    return None


def import_atspi():
    """The AT-SPI module for Python, or None without it."""
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        return Atspi
    except (ImportError, ValueError):
        return None
