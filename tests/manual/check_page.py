#!/usr/bin/env python3
"""Checks a manual page as a reader at an 80-column terminal meets it.

Usage: check_page.py PAGE

groff reads the page with every warning on and must warn of nothing; then
the page is rendered at 80 columns, as man shows it, and the text must have
no doubled full stop (a sentence's point after a literal that ends in one)
and no list heading run into its text: a tag of words alone stands on a
line of its own, as a heading should. A UTF-8 page (the Polish one) is read
through preconv.
"""

import re
import subprocess
import sys


def groff(page, *flags):
    process = subprocess.run(["groff", "-k", "-man", "-Tutf8", *flags, page],
                             capture_output=True, text=True, encoding="utf-8")
    return process.stdout, process.stderr


def word_headings(source):
    """The tags of .TP items that are words alone: list headings, not the
    numbers, failure codes or questions the other items are tagged with."""
    lines = source.splitlines()
    headings = []
    for number, line in enumerate(lines[:-1]):
        tag = re.fullmatch(r'\.B "?([^\W\d_][^\W\d_ ]*(?: [^\W\d_]+)*)"?', lines[number + 1])
        if line.startswith(".TP") and tag:
            headings.append(tag.group(1))
    return headings


def main():
    page = sys.argv[1]
    with open(page, encoding="utf-8") as source:
        headings = word_headings(source.read())
    failures = []

    _, warnings = groff(page, "-ww", "-z")
    if warnings:
        failures.append("groff warns:\n" + warnings)

    text, _ = groff(page, "-rLL=80n", "-P-c", "-P-b", "-P-u")
    rendered = [line.strip() for line in text.splitlines()]
    for number, line in enumerate(rendered, 1):
        if re.search(r"(?<!\.)\.\.(?!\.)", line):
            failures.append("line %d has a doubled full stop: %s" % (number, line))
    for heading in headings:
        lines = [line for line in rendered if line.startswith(heading)]
        if not lines:
            failures.append("the heading %r is not in the rendered page" % heading)
        elif lines[0] != heading:
            failures.append("the heading %r runs into its text: %s" % (heading, lines[0]))

    for failure in failures:
        print("FAILED", failure)
    print("%s: %s (%d headings)" % (page, "%d failed" % len(failures) if failures else "all passed",
                                    len(headings)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
