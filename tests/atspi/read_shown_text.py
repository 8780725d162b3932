#!/usr/bin/env python3
"""Reads a running program's window over the accessibility bus, as a screen reader reads it.

    read_shown_text.py --check
    read_shown_text.py --app NAME [--timeout S] [--text WIDGET REGEX] [--number WIDGET VALUE]
                       [--description WIDGET REGEX] [--no-number WIDGET] ...

A widget is found by the name an operator sees (the first one of that name, nearest to the
window). --text: its text (text interface) matches REGEX in full; --number: its value (value
interface) is VALUE; --description: its description matches REGEX; --no-number: it offers no
value. Everything is read again until all hold or the time is out; what was read last is printed.
Meanwhile it listens to the program's object events, as a screen reader does: the program then
sends them, and may warn of those it cannot send.

Exit codes: 0 all hold; 1 not within the time; 3 pyatspi cannot be imported (also for --check).
"""
import argparse
import json
import math
import re
import sys
import time

try:
    import pyatspi
except ImportError as e:
    print(f"pyatspi: {e}", file=sys.stderr)
    sys.exit(3)

POLL_SECONDS = 0.25
# Lists and tables hold many cells and no widget looked for here: not walked.
SKIPPED_ROLES = {pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_LIST,
                 pyatspi.ROLE_LIST_BOX}
MAX_DEPTH = 6


def find_app(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == name:
            return app
    return None


def find_widgets(app, names):
    """The first widget of each name, breadth first from the application."""
    found = {}
    level = [app]
    for _ in range(MAX_DEPTH):
        following = []
        for node in level:
            for child in node:
                if child is None:
                    continue
                if child.name in names and child.name not in found:
                    found[child.name] = child
                    if len(found) == len(names):
                        return found
                if child.getRole() not in SKIPPED_ROLES:
                    following.append(child)
        level = following
    return found


def read(widget):
    seen = {"role": widget.getRoleName(), "description": widget.description}
    try:
        seen["text"] = widget.queryText().getText(0, -1)
    except NotImplementedError:
        seen["text"] = None
    try:
        seen["number"] = widget.queryValue().currentValue
    except NotImplementedError:
        seen["number"] = None
    return seen


def check(seen, args):
    """What does not hold yet."""
    wrong = []
    for name, pattern in args.text:
        text = seen.get(name, {}).get("text")
        if text is None or not re.fullmatch(pattern, text):
            wrong.append(f"{name}: text {text!r} does not match {pattern!r}")
    for name, value in args.number:
        number = seen.get(name, {}).get("number")
        if number is None or not math.isclose(number, float(value), abs_tol=1e-9):
            wrong.append(f"{name}: value {number!r}, not {value}")
    for name, pattern in args.description:
        description = seen.get(name, {}).get("description")
        if description is None or not re.fullmatch(pattern, description):
            wrong.append(f"{name}: description {description!r} does not match {pattern!r}")
    for name in args.no_number:
        if name not in seen or seen[name].get("number") is not None:
            wrong.append(f"{name}: offers a value {seen.get(name, {}).get('number')!r}")
    return wrong


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--app")
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--text", nargs=2, action="append", default=[])
    parser.add_argument("--number", nargs=2, action="append", default=[])
    parser.add_argument("--description", nargs=2, action="append", default=[])
    parser.add_argument("--no-number", action="append", default=[])
    args = parser.parse_args()
    if args.check:
        return 0
    names = {n for n, _ in args.text + args.number + args.description} | set(args.no_number)
    pyatspi.Registry.registerEventListener(lambda event: None, "object")
    deadline = time.monotonic() + args.timeout
    seen = {}
    wrong = ["the application did not appear"]
    while True:
        try:
            app = find_app(args.app)
            if app is not None:
                # Names and descriptions may be cached from an earlier round.
                app.clear_cache()
                widgets = find_widgets(app, names)
                seen = {name: read(widget) for name, widget in widgets.items()}
                wrong = check(seen, args) + [f"{n}: not found" for n in sorted(names - widgets.keys())]
        except Exception as e:  # the bus or the program is busy or starting: read again
            wrong = [f"reading failed: {e!r}"]
        if not wrong or time.monotonic() >= deadline:
            break
        time.sleep(POLL_SECONDS)
    print(json.dumps(seen, ensure_ascii=False, indent=1))
    for line in wrong:
        print(line)
    return 0 if not wrong else 1


if __name__ == "__main__":
    sys.exit(main())
