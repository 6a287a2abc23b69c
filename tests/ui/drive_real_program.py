#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Drives the real marvend as a user does, on a private X server with a window manager.

Usage: drive_real_program.py MARVEND MARVEND_CLI

1. Five items; a click on the third line, Del, Del, File > Save: the file keeps the other four.
2. The Add dialog is open when a message item fires; the message window comes up above it and
   its OK button closes it while the dialog stays open.
3. A damaged file on the command line: after its message at start-up, the main window's title
   bar is on the screen. F1 then opens the help pages in the program's own window.

Lines and buttons are found through the accessibility tree (AT-SPI) and clicked with xdotool.
Exits 77 (skipped) when Xvfb, openbox, xdotool, dbus-daemon or AT-SPI is missing.
"""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from real_desktop import (SKIP, FAKETIME, Desktop, application, cli, click, fail,  # noqa: E402
                          find, import_atspi, missing_tool, start, stop, wait_for,
                          windows_named, xdotool)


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


def frame_top_left(window):
    """Where the window manager's frame around `window` starts on the screen."""
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    x = int(info.split("Absolute upper-left X:")[1].split()[0])
    y = int(info.split("Absolute upper-left Y:")[1].split()[0])
    extents = subprocess.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], capture_output=True,
                             text=True).stdout
    left, _, top, _ = [int(n) for n in extents.split("=")[-1].split(",")]
    return x - left, y - top


def placed_on_the_screen_after_a_start_up_message(marvend, marvend_cli, scratch, desktop):
    schedule = os.path.join(scratch, "damaged.mvd")
    cli(marvend_cli, "new", schedule, "--private")
    for day in (1, 2):
        cli(marvend_cli, "add", schedule, "--date", "03/0%d/26" % day, "--time", "9:00a",
            "--once", "--command", "true job %d" % day)
    with open(schedule, "r+b") as damaged:
        damaged.truncate(os.path.getsize(schedule) - 5)
    program = start(marvend, schedule, os.path.join(scratch, "home3"), desktop)
    try:
        wait_for("the start-up message", lambda: windows_named("File error"))

        def answered():
            # Enter on the box until it goes: a key pressed before the box has the focus is lost.
            boxes = windows_named("File error")
            if boxes:
                xdotool("windowactivate", "--sync", boxes[0])
                xdotool("key", "Return")
                time.sleep(0.5)
                return None
            return windows_named("Marvend")
        main = wait_for("the main window after the message", answered)[0]
        wait_for("the window's frame", lambda: "=" in subprocess.run(
            ["xprop", "-id", main, "_NET_FRAME_EXTENTS"], capture_output=True, text=True).stdout)
        left, top = frame_top_left(main)
        if left < 0 or top < 0:
            fail("the main window's frame starts at %d,%d, off the screen" % (left, top))
        xdotool("windowactivate", "--sync", main)
        xdotool("key", "F1")
        wait_for("the help window", lambda: windows_named("Marvend Help"))
    finally:
        stop(program)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    marvend, marvend_cli = sys.argv[1:]
    if missing_tool():
        print("skipped: no " + missing_tool())
        return SKIP
    if not os.path.exists(FAKETIME):
        print("skipped: no libfaketime")
        return SKIP
    with tempfile.TemporaryDirectory() as scratch:
        desktop = Desktop(scratch)
        try:
            Atspi = import_atspi()
            if Atspi is None:
                print("skipped: no AT-SPI for Python")
                return SKIP
            delete_the_clicked_line_only(Atspi, marvend, marvend_cli, scratch, desktop)
            message_over_the_add_dialog(Atspi, marvend, marvend_cli, scratch, desktop)
            placed_on_the_screen_after_a_start_up_message(marvend, marvend_cli, scratch, desktop)
        finally:
            desktop.close()
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
