#!/usr/bin/env python3
"""End-to-end tests: the built helio_finder run as a user runs it.

Usage: run_e2e.py PATH-TO-HELIO_FINDER {redirected|terminal|faults}

Each case compares the exact bytes of standard output and standard error and
the exit status. POSIX only: the terminal cases need a pseudo-terminal.
"""

import os
import pty
import select
import signal
import subprocess
import sys
import tempfile
import termios
import time

BANNER = [
    "-" * 50,
    "          PROGRAM HELIO_Finder ver. 1.0           ",
    " Oblicza polozenie Slonca dla czasu uniwersalnego ",
    "          Autor projekt HELIO_Finder              ",
    "         e-mail: helio-finder@example.org         ",
    "       https://helio-finder.example.org           ",
    "-" * 50,
]
QUESTIONS = [
    " Podaj szerokosc geograficzna:",
    " Podaj dlugosc geograficzna:",
    " Podaj rok: ",
    " Podaj miesiac:",
    " Podaj dzien:",
    " Podaj pelna godzine w czasie uniwersalnym:",
    " Podaj ilosc minut:",
    " Podaj ilosc sekund:",
]
STOP = b"\r\nStop - Program terminated.\r\n\r\n"


def asked(count):
    """Output up to and including the line end after question `count`."""
    text = "".join(line + "\r\n" for line in BANNER)
    text += "".join(q + "\r\n" for q in QUESTIONS[:count])
    return text.encode()


def finished(shown):
    """Every byte of a run that reaches its result line `shown`."""
    tail = "*" * 46 + "\r\nPolozenie slonca:\r\nKat elewacyjny oraz azymut Slonca\r\n"
    return asked(8) + tail.encode() + shown.encode() + STOP


def report(number, message):
    return ("\r\nrun-time error %s: READ(CON)\r\n- %s\r\n" % (number, message)).encode()


NOON = ["52.25", "21", "2004", "6", "21", "12", "0", "0"]

# Answers, then what the run must write and its status. Answers are typed
# one per line; None as stdout means "the first questions, up to the failure".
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
    ("abc", ["52.25", "abc"], asked(2), report("F6103", "answer is not a number"), 1),
]

failures = []


def check(name, got, want):
    """Compares (stdout, stderr, status) tuples and says where they part."""
    for part, (g, w) in zip(("stdout", "stderr", "status"), zip(got, want)):
        if g != w:
            if isinstance(g, bytes):
                at = next((i for i, (a, b) in enumerate(zip(g, w)) if a != b),
                          min(len(g), len(w)))
                g, w = g[max(at - 40, 0):at + 40], w[max(at - 40, 0):at + 40]
                part += " from byte %d" % at
            failures.append("%s: %s\n  got  %r\n  want %r" % (name, part, g, w))


def run_redirected(binary, stdin_bytes, stdin_file=None, **kwargs):
    if stdin_file is not None:
        process = subprocess.run([binary], stdin=stdin_file, capture_output=True,
                                 timeout=60, **kwargs)
    else:
        process = subprocess.run([binary], input=stdin_bytes, capture_output=True,
                                 timeout=60, **kwargs)
    return process.stdout, process.stderr, process.returncode


def redirected(binary):
    for name, answers, out, err, status in DIALOGUES:
        for ending in ("\n", "\r\n"):
            label = "%s, %s" % (name, "LF" if ending == "\n" else "CR LF")
            text = "".join(a + ending for a in answers).encode()
            got = run_redirected(binary, text)
            check("pipe: " + label, got, (out, err, status))
            with tempfile.TemporaryFile() as answers_file:
                answers_file.write(text)
                answers_file.seek(0)
                got = run_redirected(binary, None, stdin_file=answers_file)
            check("file: " + label, got, (out, err, status))

    # The last answer without its line end is read all the same.
    text = "\n".join(NOON).encode()
    check("no final line end", run_redirected(binary, text),
          (finished(" 57.2 216.4"), b"", 0))

    # Input that ends early: each question after the last answer fails.
    for given in range(8):
        text = "".join(a + "\n" for a in NOON[:given]).encode()
        check("ends after %d answers" % given, run_redirected(binary, text),
              (asked(given + 1), report("F6501", "end of input before the answer"), 1))

    with open(os.devnull, "rb") as null:
        check("stdin /dev/null", run_redirected(binary, None, stdin_file=null),
              (asked(1), report("F6501", "end of input before the answer"), 1))

    # A closed standard input counts as a console, whose read is refused.
    got = run_redirected(binary, None, stdin_file=subprocess.DEVNULL,
                         preexec_fn=lambda: os.close(0))
    check("stdin closed", got,
          (asked(1), report("F6500", "standard input cannot be read"), 1))


class Terminal:
    """The program on the slave side of a pseudo-terminal, in canonical
    mode with echo and output processing off, so the master sees exactly
    the bytes the program writes."""

    def __init__(self, binary, stdout_pipe=False, isig=False):
        self.master, slave = pty.openpty()
        attributes = termios.tcgetattr(slave)
        attributes[0] &= ~termios.ICRNL              # iflag: CR stays CR
        attributes[1] &= ~termios.OPOST              # oflag: no LF to CR LF
        attributes[3] &= ~(termios.ECHO | termios.ECHONL)
        attributes[3] |= termios.ICANON
        if not isig:
            attributes[3] &= ~termios.ISIG
        termios.tcsetattr(slave, termios.TCSANOW, attributes)
        self.output = b""
        self.process = subprocess.Popen(
            [binary], stdin=slave,
            stdout=subprocess.PIPE if stdout_pipe else slave,
            stderr=subprocess.PIPE, start_new_session=True,
            preexec_fn=lambda: __import__("fcntl").ioctl(0, termios.TIOCSCTTY, 0))
        os.close(slave)

    def read_until(self, expected, timeout=20.0):
        """Collects what the program writes until `expected` has arrived."""
        source = self.process.stdout.fileno() if self.process.stdout else self.master
        deadline = time.monotonic() + timeout
        while not self.output.endswith(expected) and time.monotonic() < deadline:
            ready, _, _ = select.select([source], [], [], 0.1)
            if ready:
                try:
                    chunk = os.read(source, 4096)
                except OSError:
                    break
                if not chunk:
                    break
                self.output += chunk

    def type(self, data):
        os.write(self.master, data)

    def finish(self):
        source = self.process.stdout.fileno() if self.process.stdout else self.master
        try:
            status = self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            status = self.process.wait()
        while True:
            ready, _, _ = select.select([source], [], [], 0.2)
            if not ready:
                break
            try:
                chunk = os.read(source, 4096)
            except OSError:
                break
            if not chunk:
                break
            self.output += chunk
        error = self.process.stderr.read()
        os.close(self.master)
        return self.output, error, status


def converse(binary, answers, stdout_pipe=False, ending=b"\n"):
    """Types each answer only after its question has arrived."""
    terminal = Terminal(binary, stdout_pipe=stdout_pipe)
    for index, answer in enumerate(answers):
        terminal.read_until(asked(index + 1) if not stdout_pipe else QUESTIONS[index].encode())
        terminal.type(answer.encode() + ending)
    return terminal.finish()


def terminal(binary):
    for name, answers, out, err, status in DIALOGUES:
        check("terminal: " + name, converse(binary, answers), (out, err, status))
        check("terminal in, pipe out: " + name,
              converse(binary, answers, stdout_pipe=True), (out, err, status))

    # A typed CR LF, as a console without input translation hands it over.
    check("terminal: CR LF", converse(binary, NOON, ending=b"\r\n"),
          (finished(" 57.2 216.4"), b"", 0))

    # A failure found before the read has ended its line leaves the console
    # line open, so the exit ends it once more: end of input typed at the
    # terminal (Ctrl-D brings 0 bytes), and a typed line too long.
    eof = report("F6501", "end of input before the answer")
    session = Terminal(binary)
    session.read_until(asked(1))
    session.type(b"52\n")
    session.read_until(asked(2))
    session.type(b"\x04")
    check("terminal: Ctrl-D", session.finish(), (asked(2) + b"\r\n", eof, 1))

    # A line of 131 characters fits one read request with its LF; one of
    # 132 does not.
    for length, outcome in ((131, None), (132, "F6407")):
        session = Terminal(binary)
        session.read_until(asked(1))
        session.type(b"52" + b" " * (length - 2) + b"\n")
        if outcome is None:
            session.read_until(asked(2))
            session.type(b"\x04")
            want = (asked(2) + b"\r\n", eof, 1)
        else:
            want = (asked(1) + b"\r\n",
                    report(outcome, "console line longer than the 132-byte record"), 1)
        check("terminal: line of %d" % length, session.finish(), want)

    # Ctrl-Z as the last character before CR LF ends input; a line ended by
    # LF alone, as a Linux terminal hands it over, leaves Ctrl-Z a byte of the
    # answer, which is then not a number.
    for typed, want in ((b"\x1a\r\n", (asked(1) + b"\r\n", eof, 1)),
                        (b"\x1a\n", (asked(1), report("F6103", "answer is not a number"), 1))):
        session = Terminal(binary)
        session.read_until(asked(1))
        session.type(typed)
        check("terminal: Ctrl-Z %r" % typed, session.finish(), want)

    # An interrupt while the program waits ends it; nothing more is written.
    session = Terminal(binary, isig=True)
    for index in range(2):
        session.read_until(asked(index + 1))
        session.type(NOON[index].encode() + b"\n")
    session.read_until(asked(3))
    session.type(b"\x03")
    check("terminal: interrupt", session.finish(), (asked(3), b"", -signal.SIGINT))


def faults(binary):
    noon = "".join(a + "\n" for a in NOON).encode()
    with open("/dev/full", "wb") as full:
        process = subprocess.run([binary], input=noon, stdout=full,
                                 stderr=subprocess.PIPE, timeout=60)
    check("stdout /dev/full", (process.stderr, process.returncode),
          (b"\r\nrun-time error F6422: WRITE(CON)\r\n"
           b"- device full writing to standard output\r\n", 1))

    # A reader that has gone: every write fails, the dialogue goes on.
    reader, writer = os.pipe()
    os.close(reader)
    process = subprocess.run([binary], input=noon, stdout=writer,
                             stderr=subprocess.PIPE, timeout=60)
    os.close(writer)
    check("stdout pipe without reader", (process.stderr, process.returncode), (b"", 0))

    process = subprocess.run([binary], input=noon, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, timeout=60,
                             preexec_fn=lambda: os.close(1))
    check("stdout closed", (process.stderr, process.returncode), (b"", 0))

    directory = os.open(os.path.dirname(os.path.abspath(binary)), os.O_RDONLY)
    got = run_redirected(binary, None, stdin_file=directory)
    os.close(directory)
    check("stdin a directory", got,
          (asked(1), report("F6500", "standard input cannot be read"), 1))


def main():
    binary, group = sys.argv[1], sys.argv[2]
    {"redirected": redirected, "terminal": terminal, "faults": faults}[group](binary)
    for failure in failures:
        print("FAILED", failure)
    print("%s: %s" % (group, "%d failed" % len(failures) if failures else "all passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
