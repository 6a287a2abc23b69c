#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""An unattended night: the real marvend follows a group file whose share goes away, and nobody is
at the screen to answer anything.

Usage: unattended_real_program.py MARVEND MARVEND_CLI

The program's clock runs ten times fast (libfaketime, its timers included), on a private X server
with a window manager. Once the program has read the group file, the file's folder goes away: the
next refresh minute raises "Cannot open group file for refresh", which nobody closes. A private
item due every minute must fire in the notice's minute and in each of the three minutes after it,
each in its own minute: a minute apart on the program's clock, never late, never several at once,
while the notice stays open. A program that waited in a box for someone to press OK would fire
nothing after the first.

Exits 77 (skipped) when a tool of the desktop or libfaketime is missing.
MARVEND_E2E_SCREENSHOT=FILE keeps a picture of the screen at the end.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from real_desktop import (FAKETIME, SKIP, Desktop, cli, fail, missing_tool, start,  # noqa: E402
                          stop, wait_for, windows_named)

SPEED = 10
MINUTE = 60.0 / SPEED  # one minute of the program's clock, in real seconds
MINUTES_AFTER_THE_NOTICE = 3
NOTICE = "File error"


def fired_times(log):
    """The real times (seconds since 1970) the item wrote, in order."""
    try:
        with open(log) as lines:
            return [float(line.split()[1]) for line in lines if line.startswith("fired ")]
    except FileNotFoundError:
        return []


def later_than(times, moment):
    return [t for t in times if t > moment]


def logged_minutes(marvend_log):
    """The "HH:MM" of each line of MARVEND.LOG, in order."""
    try:
        with open(marvend_log, newline="") as log:
            return [line.split()[1] for line in log.read().split("\r\n") if line.strip()]
    except FileNotFoundError:
        return []


def minute_of_day(hh_mm):
    hours, minutes = hh_mm.split(":")
    return int(hours) * 60 + int(minutes)


def unattended_night(marvend, marvend_cli, scratch, desktop):
    share = os.path.join(scratch, "share")
    os.makedirs(share)
    group = os.path.join(share, "group.mvd")
    cli(marvend_cli, "new", group, "--group", "--password-stdin", stdin="night shift\n")
    fired = os.path.join(scratch, "fired.log")
    schedule = os.path.join(scratch, "mine.mvd")
    cli(marvend_cli, "new", schedule, "--private")
    # The real time of each firing: the program's own clock is made up.
    cli(marvend_cli, "add", schedule, "--date", "01/01/93", "--time", "12:00a", "--repeat", "1",
        "--until", "11:59p", "--weekly", "Sun,Mon,Tue,Wed,Thu,Fri,Sat", "--show", "hidden",
        "--command", '/bin/sh -c "echo fired $(env -u LD_PRELOAD date +%%s.%%N) >> %s"' % fired)
    home = os.path.join(scratch, "home")
    os.makedirs(home)
    with open(os.path.join(home, "MARVEND.INI"), "w") as ini:
        ini.write("[Settings]\nGroupRefreshRate=1\n[Options]\nLoadOnStartup=YES\nPrintLog=YES\n"
                  "GroupFile=%s\n" % group)
    # Fifteen seconds of the program's clock before a minute.
    program = start(marvend, schedule, home, desktop, {
        "LD_PRELOAD": FAKETIME,
        "FAKETIME": time.strftime("@%Y-%m-%d %H:%M:45", time.localtime()) + " x%d" % SPEED})
    try:
        wait_for("the main window", lambda: windows_named("Marvend"))
        if windows_named(NOTICE):
            fail("a file error before the share went away")
        shutil.move(share, share + ".gone")
        wait_for("the refresh notice", lambda: windows_named(NOTICE), 3 * MINUTE)
        notice_seen = time.time()
        notices = windows_named(NOTICE)
        # The notice's own minute fired as it came up (its command may write a moment after),
        # then each minute after it.
        wait_for("%d firings after the notice" % MINUTES_AFTER_THE_NOTICE,
                 lambda: len(later_than(fired_times(fired), notice_seen + MINUTE / 2))
                 >= MINUTES_AFTER_THE_NOTICE,
                 (MINUTES_AFTER_THE_NOTICE + 2) * MINUTE)
        time.sleep(0.3 * MINUTE)  # time enough for a firing too many, were there one
        if program.poll() is not None:
            fail("the program ended")
        if windows_named(NOTICE) != notices:
            fail("the notice did not stay open on its own")
        shot = os.environ.get("MARVEND_E2E_SCREENSHOT")
        if shot:
            subprocess.run(["import", "-window", "root", shot], env=desktop.env)
    finally:
        stop(program)

    times = fired_times(fired)
    after = later_than(times, notice_seen + MINUTE / 2)
    watched = times[len(times) - len(after) - 1:]
    if (len(after) != MINUTES_AFTER_THE_NOTICE or len(watched) != MINUTES_AFTER_THE_NOTICE + 1
            or abs(watched[0] - notice_seen) > MINUTE / 2):
        fail("fired at %r, the notice came at %r" % (times, notice_seen))
    gaps = [b - a for a, b in zip(watched, watched[1:])]
    for gap in gaps:
        if not 0.75 * MINUTE < gap < 1.25 * MINUTE:
            fail("firings %r s apart; a minute is %.1f s" % (gaps, MINUTE))
    minutes = logged_minutes(os.path.join(home, "MARVEND.LOG"))[-len(watched):]
    steps = [(minute_of_day(b) - minute_of_day(a)) % 1440 for a, b in zip(minutes, minutes[1:])]
    if len(minutes) != len(watched) or steps != [1] * MINUTES_AFTER_THE_NOTICE:
        fail("the log names the minutes %r" % minutes)
    return gaps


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
            gaps = unattended_night(marvend, marvend_cli, scratch, desktop)
        finally:
            desktop.close()
    print("ok: firings %s s apart; a minute is %.1f s" % (
        ", ".join("%.2f" % gap for gap in gaps), MINUTE))
    return 0


if __name__ == "__main__":
    sys.exit(main())
