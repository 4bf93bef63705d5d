"""The program at a pseudo-terminal: answers typed one line at a time, the
line ends, end of input and an interrupt typed as a user types them."""

import fcntl
import os
import pty
import select
import signal
import subprocess
import termios
import time

from support import web_expectations
from support.dialogue import (END_OF_INPUT, LINE_TOO_LONG, NOON, NOT_A_NUMBER, QUESTIONS,
                              asked, finished)

from . import screen
from .harness import Case
from .redirected import DIALOGUES


def take_terminal():
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


class Terminal:
    """The program on the slave side of a pseudo-terminal, in canonical
    mode with echo and output processing off, so the master sees exactly
    the bytes the program writes."""

    def __init__(self, argv, stdout_pipe=False, isig=False):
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
            argv, stdin=slave, stdout=subprocess.PIPE if stdout_pipe else slave,
            stderr=subprocess.PIPE, start_new_session=True, preexec_fn=take_terminal)
        os.close(slave)

    def source(self):
        return self.process.stdout.fileno() if self.process.stdout else self.master

    def collect(self, wait):
        """Adds what the program has written to the output; False once the
        program's side is closed or nothing came within `wait` seconds."""
        ready, _, _ = select.select([self.source()], [], [], wait)
        if not ready:
            return False
        try:
            chunk = os.read(self.source(), 4096)
        except OSError:  # the slave side has closed
            return False
        self.output += chunk
        return bool(chunk)

    def read_until(self, expected, timeout=20.0):
        """Collects what the program writes until `expected` has arrived."""
        deadline = time.monotonic() + timeout
        while not self.output.endswith(expected) and time.monotonic() < deadline:
            if not self.collect(0.1) and self.process.poll() is not None:
                break

    def type(self, data):
        os.write(self.master, data)

    def finish(self):
        """What the program wrote, on stdout and stderr, and its status."""
        try:
            status = self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            status = self.process.wait()
        while self.collect(0.2):
            pass
        error = self.process.stderr.read()
        os.close(self.master)
        return self.output, error, status


def converse(options, binary, answers, stdout_pipe=False, ending=b"\n"):
    """Types each answer only after its question has arrived."""
    terminal = Terminal(options.command(binary), stdout_pipe=stdout_pipe)
    for index, answer in enumerate(answers):
        terminal.read_until(QUESTIONS[index].encode() if stdout_pipe else asked(index + 1))
        terminal.type(answer.encode() + ending)
    return terminal.finish()


def typed_after(options, binary, lines, answered=1, isig=False):
    """Answers `answered` questions from NOON, then types each of `lines`."""
    session = Terminal(options.command(binary), isig=isig)
    for index in range(answered):
        session.read_until(asked(index + 1))
        session.type(NOON[index].encode() + b"\n")
    session.read_until(asked(answered + 1))
    for line in lines:
        session.type(line)
    return session.finish()


def readme_at_the_page_size(options, binary):
    """The README example typed into a pane of the web page's terminal size:
    the page's browser test expects these very rows."""
    pane = screen.Screen(options, binary, size=(web_expectations.COLUMNS, web_expectations.ROWS))
    for question, answer in zip(QUESTIONS, NOON):
        pane.wait_for(question.rstrip())
        pane.type(answer)
    shown, status = pane.finish()
    while shown and not shown[-1]:
        shown.pop()  # the output's last, empty line, above the shell's
    return (shown, status), (web_expectations.readme_screen(), 0)


def cases(binary):
    found = [Case("terminal: the README example at the web page's size",
                  lambda options: readme_at_the_page_size(options, binary))]
    for name, answers, out, err, status in DIALOGUES:
        for label, pipe in (("terminal", False), ("terminal in, pipe out", True)):
            found.append(Case("%s: %s" % (label, name), lambda options, answers=answers, pipe=pipe,
                              want=(out, err, status):
                              (converse(options, binary, answers, stdout_pipe=pipe), want)))
    # A typed CR LF, as a console without input translation hands it over.
    found.append(Case("terminal: CR LF", lambda options: (
        converse(options, binary, NOON, ending=b"\r\n"), (finished(" 57.2 216.4"), b"", 0))))
    # A failure found before the read has ended its line leaves the console
    # line open, so the exit ends it once more: end of input typed at the
    # terminal (Ctrl-D brings 0 bytes), and a typed line too long.
    found.append(Case("terminal: Ctrl-D", lambda options: (
        typed_after(options, binary, [b"\x04"]), (asked(2) + b"\r\n", END_OF_INPUT, 1))))
    # A line of 131 characters fits one read request with its LF, one of
    # 130 with CR LF; one more character does not.
    for length, ending, too_long in ((131, b"\n", False), (132, b"\n", True),
                                     (130, b"\r\n", False), (131, b"\r\n", True)):
        line = b"52" + b" " * (length - 2) + ending
        if too_long:
            lines, want = [line], (asked(1) + b"\r\n", LINE_TOO_LONG, 1)
        else:
            lines, want = [line, b"\x04"], (asked(2) + b"\r\n", END_OF_INPUT, 1)
        found.append(Case("terminal: line of %d and %r" % (length, ending),
                          lambda options, lines=lines, want=want:
                          (typed_after(options, binary, lines, answered=0), want)))
    # Ctrl-Z as the last character before CR LF ends input; a line ended by
    # LF alone, as a Linux terminal hands it over, leaves Ctrl-Z a byte of
    # the answer, which is then not a number.
    for typed, want in ((b"\x1a\r\n", (asked(1) + b"\r\n", END_OF_INPUT, 1)),
                        (b"\x1a\n", (asked(1), NOT_A_NUMBER, 1))):
        found.append(Case("terminal: Ctrl-Z %r" % typed, lambda options, typed=typed, want=want:
                          (typed_after(options, binary, [typed], answered=0), want)))
    found.append(Case("terminal: the rest of a refused line is discarded",
                      lambda options: screen.typed_rest_discarded(options, binary)))
    # An interrupt while the program waits ends it; nothing more is written.
    found.append(Case("terminal: interrupt", lambda options: (
        typed_after(options, binary, [b"\x03"], answered=2, isig=True),
        (asked(3), b"", -signal.SIGINT))))
    return found
