"""Answers through a pipe and from a file, and every failure an answer can
cause, through the shipped program."""

from support.dialogue import NOON, asked, finished, read_report, report

from .harness import Case, answers_file, run

# Answers, then what the run must write and its status. Answers are typed
# one per line.
DIALOGUES = [
    ("noon", NOON, finished(" 57.2 216.4"), b"", 0),
    ("month 13", ["52.25", "21.0", "2004", "13", "1", "12", "0", "0"],
     finished(" 12.7 199.1"), b"", 0),
    ("midnight", ["52.25", "21.0", "2004", "6", "21", "0", "0", "0"],
     finished("-11.7  19.3"), b"", 0),
    ("null answers", [",", "/", "2004", ",", ",", "12", ",", "  ,  "],
     finished(" 66.9 178.3"), b"", 0),
    ("answer forms", ["52.25 north", "21,0", "2004.", "6/", "3*21", "1.2D+1",
                      "0", "  0  "],
     finished(" 57.2 216.4"), b"", 0),
    ("abc", ["52.25", "abc"], asked(2), read_report(6103, "answer is not a number"), 1),
]

# Answers that end the run, with the report they cause.
FAILURES = [
    (["2147483648*5"], read_report(6100, "repeat count beyond the 32-bit integer range")),
    (["3x*5"], read_report(6101, "repeat count holds a byte that is not a valid digit")),
    (["1e400"], read_report(6102, "number beyond the double-precision range")),
    (["52", "5x5"], read_report(6103, "answer is not a number")),
    (["1e40"], read_report(6104, "number beyond the single-precision range")),
    (["2#1#1*5"], read_report(6302, 'repeat count holds a second "#"')),
    (["37#1*5"], read_report(6303, "repeat count base outside 2 to 36")),
    (["0*5"], read_report(6502, "repeat count of zero, or none before the star")),
    (["2*3*5"], read_report(6503, "second repeat count in one value")),
    (["(52)"], read_report(6504, "number in parentheses or quotes")),
    (["0" * 261], read_report(6505, "value longer than 260 characters")),
    (["52.25", "21", "1e36", "6", "21", "12", "0", "0"],
     report("M", 6104, "MATH", "floating-point error: overflow")),
    (["52.25", "21", "2004", "6", "21", "3.4e38", "1e38", "0"],
     report("M", 6104, "MATH", "floating-point error: overflow")),
    (["1e21", "21", "2004", "6", "21", "12", "0", "0"],
     report("M", 6205, "MATH", "cos: TLOSS error")),
    (["52.25", "21", "2004", "6", "21", "4e28", "0", "0"],
     report("M", 6205, "MATH", "cos: TLOSS error")),
]


def outcome(result):
    return result.stdout, result.stderr, result.status


def through_pipe(data):
    return lambda options, binary: outcome(run(options.command(binary), input=data))


def from_file(data):
    def check(options, binary):
        with answers_file(data) as answers:
            return outcome(run(options.command(binary), stdin=answers))
    return check


def cases(binary):
    found = []
    for name, answers, out, err, status in DIALOGUES:
        for ending, label in (("\n", "LF"), ("\r\n", "CR LF")):
            data = "".join(answer + ending for answer in answers).encode()
            for how, way in (("pipe", through_pipe), ("file", from_file)):
                check = way(data)
                found.append(Case("%s: %s, %s" % (how, name, label),
                                  lambda options, check=check, want=(out, err, status):
                                  (check(options, binary), want)))
    # The last answer without its line end is read all the same.
    last = through_pipe("\n".join(NOON).encode())
    found.append(Case("no final line end", lambda options: (
        last(options, binary), (finished(" 57.2 216.4"), b"", 0))))
    # Every failure an answer can cause: the questions up to the failing
    # one on stdout, one report on stderr.
    for answers, error in FAILURES:
        given = through_pipe("".join(answer + "\n" for answer in answers).encode())
        found.append(Case("failure %s: %r" % (error.split(b" ")[2][:5].decode(), answers[-1][:20]),
                          lambda options, given=given, want=(asked(len(answers)), error, 1):
                          (given(options, binary), want)))
    return found
