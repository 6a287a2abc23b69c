#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Drives the real marvend as a user does, on a private X server with a window manager.

Usage: drive_real_program.py MARVEND MARVEND_CLI

1. Five items; a click on the third line, Del, Del, File > Save: the file keeps the other four.
2. The Add dialog is open when a message item fires; the message window comes up above it and
   its OK button closes it while the dialog stays open.

Lines and buttons are found through the accessibility tree (AT-SPI) and clicked with xdotool.
Exits 77 (skipped) when Xvfb, openbox, xdotool, dbus-daemon or AT-SPI is missing.
"""

import os
import shutil
import subprocess
import sys
import tempfile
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


def cli(marvend_cli, *arguments):
    result = subprocess.run([marvend_cli, *arguments], capture_output=True, text=True)
    if result.returncode != 0:
        fail(" ".join(arguments) + ": " + result.stderr)
    return result.stdout


def start(marvend, schedule, home, desktop, extra_env=None):
    env = dict(desktop.env)
    env.update({"MARVEND_HOME": home, "QT_QPA_PLATFORM": "xcb",
                "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
    env.update(extra_env or {})
    os.makedirs(home, exist_ok=True)
    return subprocess.Popen([marvend, schedule], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


def stop(program):
    program.terminate()
    try:
        program.wait(5)
    except subprocess.TimeoutExpired:
        program.kill()


def delete_the_clicked_line_only(Atspi, marvend, marvend_cli, scratch, desktop):
    schedule = os.path.join(scratch, "five.mvd")
    cli(marvend_cli, "new", schedule, "--private")
    for day in range(1, 6):
        cli(marvend_cli, "add", schedule, "--date", "03/0%d/26" % day, "--time", "9:00a",
            "--once", "--command", "true job %d" % day)
    program = start(marvend, schedule, os.path.join(scratch, "home1"), desktop)
    try:
        main = wait_for("the main window", lambda: windows_named("Marvend"))[0]
        xdotool("windowactivate", "--sync", main)
        lines = wait_for("five lines", lambda: [
            item for lst in find(application(Atspi), Atspi.Role.LIST)
            for item in find(lst, Atspi.Role.LIST_ITEM)][:5] if application(Atspi) else None)
        if len(lines) != 5:
            fail("expected five lines, found %d" % len(lines))
        click(Atspi, lines[2])
        xdotool("key", "--delay", "150", "Delete", "Delete")
        # File > Save by its mnemonics, once the menu is up.
        before = len(xdotool("search", "--onlyvisible", "--class", "marvend"))
        xdotool("key", "alt+f")
        wait_for("the File menu", lambda: len(
            xdotool("search", "--onlyvisible", "--class", "marvend")) > before)
        xdotool("key", "s")
        listed = wait_for("the saved file with four items", lambda: (
            lambda out: out if len(out.splitlines()) == 4 else None)(
                cli(marvend_cli, "list", schedule)))
        events = [line.split("\t")[-1] for line in listed.splitlines()]
        if events != ["true job 1", "true job 2", "true job 4", "true job 5"]:
            fail("the file holds " + repr(events))
    finally:
        stop(program)


def message_over_the_add_dialog(Atspi, marvend, marvend_cli, scratch, desktop):
    schedule = os.path.join(scratch, "message.mvd")
    cli(marvend_cli, "new", schedule, "--private")
    cli(marvend_cli, "add", schedule, "--date", "03/05/26", "--time", "9:31a", "--once",
        "--message", "Stand up")
    # The program's clock starts a few seconds before the item's minute.
    program = start(marvend, schedule, os.path.join(scratch, "home2"), desktop, {
        "LD_PRELOAD": FAKETIME, "FAKETIME": "@2026-03-05 09:30:48",
        "FAKETIME_DONT_FAKE_MONOTONIC": "1"})
    try:
        main = wait_for("the main window", lambda: windows_named("Marvend"))[0]
        xdotool("windowactivate", "--sync", main)
        xdotool("key", "Insert")
        dialog = wait_for("the Add dialog", lambda: windows_named("Edit Schedule Item"))[0]
        message = wait_for("the message window", lambda: windows_named("Marvend Message"))[0]
        stacking = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"],
                                  capture_output=True, text=True).stdout
        order = [int(w, 16) for w in stacking.split("#")[-1].replace(",", " ").split()]
        if order.index(int(message)) < order.index(int(dialog)):
            fail("the message window is under the dialog")
        ok = wait_for("the message's OK button", lambda: [
            button for frame in find(application(Atspi), Atspi.Role.FRAME, "Marvend Message") +
            find(application(Atspi), Atspi.Role.DIALOG, "Marvend Message")
            for button in find(frame, Atspi.Role.PUSH_BUTTON, "OK")])[0]
        click(Atspi, ok)
        wait_for("the message window to close", lambda: not windows_named("Marvend Message"))
        if not windows_named("Edit Schedule Item"):
            fail("the Add dialog closed with the message")
    finally:
        stop(program)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    marvend, marvend_cli = sys.argv[1:]
    for tool in ("Xvfb", "openbox", "xdotool", "dbus-daemon", "xprop"):
        if shutil.which(tool) is None:
            print("skipped: no " + tool)
            return SKIP
    if not os.path.exists(FAKETIME):
        print("skipped: no libfaketime")
        return SKIP
    with tempfile.TemporaryDirectory() as scratch:
        desktop = Desktop(scratch)
        try:
            try:
                import gi
                gi.require_version("Atspi", "2.0")
                from gi.repository import Atspi
            except (ImportError, ValueError):
                print("skipped: no AT-SPI for Python")
                return SKIP
            delete_the_clicked_line_only(Atspi, marvend, marvend_cli, scratch, desktop)
            message_over_the_add_dialog(Atspi, marvend, marvend_cli, scratch, desktop)
        finally:
            desktop.close()
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
