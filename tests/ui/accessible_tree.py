#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Dumps what a screen reader finds in the real marvend and checks it.

Usage: accessible_tree.py MARVEND MARVEND_CLI [--dump]

Starts marvend with a private and a group schedule on a private X server with a window manager,
opens the Edit dialog on a line (Enter), and reads the accessibility tree over AT-SPI. Checks:
both list boxes, every edit field of the Edit dialog, the status panes and the clock have names;
the dialog's radio buttons are radio buttons; a list line reads "date, time, repeat mode, text"
without tabs. --dump prints the tree (role "name", indented), also when every check passes.
Exits 77 (skipped) when Xvfb, openbox, xdotool, dbus-daemon or AT-SPI is missing.
"""

import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from real_desktop import (SKIP, Desktop, application, cli, click, fail, find,  # noqa: E402
                          import_atspi, missing_tool, start, stop, wait_for, windows_named,
                          xdotool)

LISTS = ["Private Schedule", "Group Schedule"]
EDIT_FIELDS = ["Date", "Time", "Repeat every minutes", "Until", "Command line or message",
               "Working directory"]
PANES = ["Status", "Group", "Supervisor", "Date", "Time"]
RADIOS = ["One Day Only", "Repeat Daily/Weekly", "Repeat Monthly", "Command Line:", "Message:",
          "Other:", "Normal", "Iconized", "Hidden"]
# A line as a screen reader reads it: date, time (12- or 24-hour), repeat mode, text.
LINE = re.compile(r"^03/01/26, 0?9:00( ?AM)?, \(One Day Only\), true job 1$")


def dump(accessible, depth=0, lines=None):
    """The tree under `accessible` as indented lines of role and name."""
    lines = [] if lines is None else lines
    if accessible is None or depth > 30:
        return lines
    lines.append("  " * depth + '%s "%s"' % (accessible.get_role_name(), accessible.get_name()))
    for i in range(accessible.get_child_count()):
        dump(accessible.get_child_at_index(i), depth + 1, lines)
    return lines


def tops(app):
    """The program's top-level windows as AT-SPI has them now."""
    if app is None:
        return []
    app.clear_cache()
    return [app.get_child_at_index(i) for i in range(app.get_child_count())]


def names(Atspi, top, role):
    return [a.get_name() for a in find(top, role)]


def frame(Atspi, title):
    """The top-level accessible whose name is `title` (a frame or a dialog)."""
    app = application(Atspi)
    if app is None:
        return None
    found = [a for a in find(app, Atspi.Role.FRAME) + find(app, Atspi.Role.DIALOG)
             if a.get_name() == title or a.get_name().startswith(title + " - ")]
    return found[0] if found else None


def check(problems, condition, what):
    if not condition:
        problems.append(what)


def check_tree(Atspi, marvend, marvend_cli, scratch, desktop, show):
    private = os.path.join(scratch, "private.mvd")
    group = os.path.join(scratch, "group.mvd")
    cli(marvend_cli, "new", private, "--private")
    for day in (1, 2):
        cli(marvend_cli, "add", private, "--date", "03/0%d/26" % day, "--time", "9:00a", "--once",
            "--command", "true job %d" % day)
    cli(marvend_cli, "add", private, "--date", "03/03/26", "--time", "5:30p", "--repeat", "60",
        "--until", "7:30p", "--weekly", "Mon,Fri", "--message", "Stand up")
    cli(marvend_cli, "new", group, "--group", "--password-stdin", stdin="secret\n")
    cli(marvend_cli, "add", group, "--date", "03/04/26", "--time", "8:15a", "--monthly",
        "--command", "true group job", "--password-stdin", stdin="secret\n")
    program = start(marvend, [private, group], os.path.join(scratch, "home"), desktop)
    problems = []
    tree = []
    try:
        main_id = wait_for("the main window", lambda: windows_named("Marvend.*"))[0]
        xdotool("windowactivate", "--sync", main_id)
        main = wait_for("the main window's accessible", lambda: frame(Atspi, "Marvend"))
        lists = wait_for("both lists with their lines", lambda: (
            lambda found: found if len(found) == 2 and all(
                find(lst, Atspi.Role.LIST_ITEM) for lst in found) else None)(
                    find(main, Atspi.Role.LIST)))
        tree += dump(main)
        check(problems, sorted(lst.get_name() for lst in lists) == sorted(LISTS),
              "list names: %r" % [lst.get_name() for lst in lists])
        every_name = [line.strip() for line in tree]
        for pane in PANES:
            check(problems, any(n.endswith('"%s"' % pane) for n in every_name),
                  "no status pane named %r" % pane)
        items = [item for lst in lists for item in find(lst, Atspi.Role.LIST_ITEM)]
        check(problems, len(items) == 4, "%d list lines, not 4" % len(items))
        check(problems, all("\t" not in item.get_name() for item in items),
              "a line is read with tabs")
        check(problems, all(len(item.get_name().split(", ")) >= 4 for item in items),
              "a line is not read as date, time, repeat mode, text: %r" %
              [item.get_name() for item in items])
        first = [item for item in items if item.get_name().endswith("true job 1")]
        check(problems, first and LINE.match(first[0].get_name()),
              "the first line reads %r" % (first[0].get_name() if first else None))

        # Enter on a chosen line opens the Edit dialog on it.
        click(Atspi, first[0] if first else items[0])
        xdotool("key", "Return")
        dialog = wait_for("the Edit dialog", lambda: frame(Atspi, "Edit Schedule Item"))
        tree += dump(dialog)
        texts = names(Atspi, dialog, Atspi.Role.TEXT)
        for field in EDIT_FIELDS:
            check(problems, field in texts, "no edit field named %r (found %r)" % (field, texts))
        check(problems, all(texts), "an edit field has no name: %r" % texts)
        radios = names(Atspi, dialog, Atspi.Role.RADIO_BUTTON)
        boxes = names(Atspi, dialog, Atspi.Role.CHECK_BOX)
        for radio in RADIOS:
            check(problems, radio in radios and radio not in boxes,
                  "%r is not read as a radio button" % radio)
        xdotool("key", "Escape")
        wait_for("the Edit dialog to close", lambda: not windows_named("Edit Schedule Item"))

        # The clock stands in for the window while it is minimised.
        xdotool("windowminimize", "--sync", main_id)
        clock = wait_for("the clock", lambda: [
            top for top in tops(application(Atspi)) if top.get_name() == "Clock"], 10)
        tree += dump(clock[0])
    finally:
        stop(program)
        if show:
            print("\n".join(tree))
    if problems:
        fail("\n  ".join(["the accessible tree:"] + problems))


def main():
    arguments = [a for a in sys.argv[1:] if a != "--dump"]
    if len(arguments) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    if missing_tool():
        print("skipped: no " + missing_tool())
        return SKIP
    Atspi = import_atspi()
    if Atspi is None:
        print("skipped: no AT-SPI for Python")
        return SKIP
    with tempfile.TemporaryDirectory() as scratch:
        desktop = Desktop(scratch)
        try:
            check_tree(Atspi, *arguments, scratch, desktop, "--dump" in sys.argv)
        finally:
            desktop.close()
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
