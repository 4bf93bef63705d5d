"""The dialogue's bytes as the tests expect them, from the test-side copy of
its texts (tests/expected_dialogue.txt): for the end-to-end tests and the
packages' checks."""

import os
import re

_TEXTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "expected_dialogue.txt")


def _read_texts():
    texts = {"banner": [], "question": [], "heading": []}
    with open(_TEXTS, encoding="ascii") as lines:
        for line in lines:
            found = re.match(r'^(banner|question|heading) "(.*)"$', line.rstrip("\n"))
            if found:
                texts[found.group(1)].append(found.group(2))
    return texts["banner"], texts["question"], texts["heading"]


def _with_contact(banner, environ):
    """The banner with its three contact lines (the fourth to the sixth) for
    the build's settings, when the environment gives them: each keeps its
    lead from the file and is filled with blanks to the file's width."""
    banner = list(banner)
    for index, (name, lead) in enumerate((("HELIO_AUTHOR", r" *Autor: "),
                                          ("HELIO_EMAIL", r" *e-mail: "),
                                          ("HELIO_WEBSITE", r" *")), 3):
        if name in environ:
            line = banner[index]
            start = re.match(lead, line).group(0)
            banner[index] = (start + environ[name]).ljust(len(line))
    return banner


BANNER, QUESTIONS, HEADING = _read_texts()
BANNER = _with_contact(BANNER, os.environ)
STOP = b"\r\nStop - Program terminated.\r\n\r\n"

# The README's example: 52.25 north, 21 east, 2004-06-21 at 12 h.
NOON = ["52.25", "21", "2004", "6", "21", "12", "0", "0"]
NOON_INPUT = "".join(answer + "\n" for answer in NOON).encode()


def asked(count):
    """The output up to and including the line end after question `count`."""
    text = "".join(line + "\r\n" for line in BANNER)
    text += "".join(question + "\r\n" for question in QUESTIONS[:count])
    return text.encode()


def finished(shown):
    """Every byte of a run that reaches its result line `shown`."""
    heading = "".join(line + "\r\n" for line in HEADING)
    return asked(8) + heading.encode() + shown.encode() + STOP


NOON_OUTPUT = finished(" 57.2 216.4")


def report(letter, number, operation, message):
    """The bytes of one failure report, as "F", 6103, "READ(CON)" and the
    message give it."""
    return ("\r\nrun-time error %s%d: %s\r\n- %s\r\n"
            % (letter, number, operation, message)).encode()


def read_report(number, message):
    return report("F", number, "READ(CON)", message)


END_OF_INPUT = read_report(6501, "end of input before the answer")
UNREADABLE = read_report(6500, "standard input cannot be read")
LINE_TOO_LONG = read_report(6407, "console line longer than the 132-byte record")
NOT_A_NUMBER = read_report(6103, "answer is not a number")
