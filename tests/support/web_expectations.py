"""What the web page's browser tests expect, from the dialogue's own texts:
the bytes and status of each typed session at a console, and the README
example's screen. Run from tests/ as

    python3 -m support.web_expectations

it prints them as JSON, bytes as Latin-1 text. The end-to-end terminal
group checks the same screen against the native program in a pane of the
same size."""

import json
import os
import re

from support.dialogue import (BANNER, END_OF_INPUT, HEADING, LINE_TOO_LONG, NOON, NOON_OUTPUT,
                              NOT_A_NUMBER, QUESTIONS, asked)

COLUMNS, ROWS = 80, 24


def readme_screen():
    """Every row of the README example's session at a terminal, scrolled-off
    ones first, without trailing blanks or the empty rows at the end: each
    answer echoes on the line below its question."""
    shown = list(BANNER)
    for question, answer in zip(QUESTIONS, NOON):
        shown += [question, answer]
    shown += HEADING + [" 57.2 216.4", "Stop - Program terminated."]
    return [row.rstrip() for row in shown]


# A failure found before the typed line has ended leaves the console line
# open, so the exit ends it once more.
SESSIONS = {
    "readme": (NOON_OUTPUT, b"", 0),
    "ab cd": (asked(1) + b"\r\n", NOT_A_NUMBER, 1),
    "140 characters": (asked(1) + b"\r\n", LINE_TOO_LONG, 1),
    "Ctrl-Z": (asked(1) + b"\r\n", END_OF_INPUT, 1),
    "Ctrl-D": (asked(1) + b"\r\n", END_OF_INPUT, 1),
}


_FAILURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "failure")


def explanations():
    """The words the page explains each failure report with, as the
    program's failure tables give them: the report's message, the Polish
    explanation, and the page's own where the tables give one."""
    found = {}
    with open(os.path.join(_FAILURES, "console_failures.inc"), encoding="utf-8") as rows:
        for row in rows:
            match = re.match(r'^FAILURE_CONSOLE\(\w+, (\d+), "((?:[^"\\]|\\.)*)", "[^"]*", "([^"]*)"'
                             r'(?:, "([^"]*)")?\)$', row.rstrip("\n"))
            if match:
                found["F" + match.group(1)] = {"message": match.group(2).replace('\\"', '"'),
                                               "polish": match.group(3), "page": match.group(4) or ""}
    with open(os.path.join(_FAILURES, "math_failures.inc"), encoding="utf-8") as rows:
        for row in rows:
            match = re.match(r'^FAILURE_[A-Z]+\(\w+, (\d+), "[^"]*", "([^"]*)", "[^"]*", "([^"]*)"\)$',
                             row.rstrip("\n"))
            if match:
                found["M" + match.group(1)] = {"message": match.group(2), "polish": match.group(3),
                                               "page": ""}
    return found


def main():
    sessions = {name: {"stdout": out.decode("latin-1"), "stderr": err.decode("latin-1"),
                       "status": status}
                for name, (out, err, status) in SESSIONS.items()}
    print(json.dumps({"columns": COLUMNS, "rows": ROWS, "answers": NOON,
                      "screen": readme_screen(), "sessions": sessions,
                      "explanations": explanations()}, indent=1, ensure_ascii=False))


if __name__ == "__main__":
    main()
