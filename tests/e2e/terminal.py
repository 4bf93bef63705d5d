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
from .harness import Case, CaseFailed, first_difference, seen
from .redirected import DIALOGUES


# How long a case waits for output that must come: a few times what the
# slowest emulator takes, so that a hang fails in seconds.
WAIT = 10.0

# How long a case watches, after a question has come, that nothing more
# does before it answers.
SETTLE = 0.1


def controlling_terminal(descriptor):
    """Makes the pseudo-terminal on `descriptor` the program's own."""
    return lambda: fcntl.ioctl(descriptor, termios.TIOCSCTTY, 0)


class Terminal:
    """The program with a pseudo-terminal on standard input or output or
    both, in canonical mode with echo and output processing off, so the
    master sees exactly the bytes the program writes; a stream that is not
    the terminal is a pipe."""

    def __init__(self, argv, stdout_pipe=False, stdin_pipe=False, isig=False):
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
        if not stdin_pipe:
            owner = controlling_terminal(0)
        elif not stdout_pipe:
            owner = controlling_terminal(1)
        else:
            owner = None
        self.process = subprocess.Popen(
            argv, stdin=subprocess.PIPE if stdin_pipe else slave,
            stdout=subprocess.PIPE if stdout_pipe else slave,
            stderr=subprocess.PIPE, start_new_session=True, preexec_fn=owner)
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

    def abandon(self, why):
        """Ends the program and fails the case, with what it had written."""
        self.process.kill()
        self.process.wait()
        os.close(self.master)
        raise CaseFailed("%s; the program wrote, at the end, %r" % (why, seen(self.output)))

    def read_until(self, expected, timeout=WAIT, whole=False):
        """Collects what the program writes until `expected` has arrived, or
        with `whole` until the output is `expected`, and fails the case at
        once when it no longer can be; fails it too when `expected` does not
        arrive within `timeout` seconds, or the program ends first."""
        deadline = time.monotonic() + timeout
        while not self.output.endswith(expected):
            if whole and not expected.startswith(self.output):
                at = first_difference(self.output, expected)
                due = "%r was due" % expected[at:at + 20] if at < len(expected) else \
                    "nothing more was due before the answer"
                self.abandon("wrote %r at byte %d, where %s" % (self.output[at:at + 20], at, due))
            if time.monotonic() > deadline:
                self.abandon("waited %.0f s for %r" % (timeout, seen(expected, 60)))
            if not self.collect(0.1) and self.process.poll() is not None:
                self.abandon("the program ended before %r" % seen(expected, 60))

    def settled(self):
        """Fails the case when anything more arrives within SETTLE seconds:
        a question's line stays as it is until its answer."""
        if self.collect(SETTLE):
            self.abandon("more came before the answer")

    def type(self, data):
        if self.process.stdin:
            self.process.stdin.write(data)
            self.process.stdin.flush()
        else:
            os.write(self.master, data)

    def finish(self):
        """What the program wrote, on stdout and stderr, and its status."""
        if self.process.stdin:
            self.process.stdin.close()
        try:
            status = self.process.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            status = self.process.wait()
        while self.collect(0.2):
            pass
        error = self.process.stderr.read()
        os.close(self.master)
        return self.output, error, status


# The arrangements of the two streams: (stdin a pipe, stdout a pipe).
ARRANGEMENTS = (("terminal", False, False), ("terminal in, pipe out", False, True),
                ("pipe in, terminal out", True, False), ("pipe in, pipe out", True, True))


def converse(options, binary, answers, stdin_pipe=False, stdout_pipe=False, ending=b"\n",
             watch=False):
    """Types each answer only after its question has arrived: at a console,
    where one terminal is both streams, with the line end the read writes
    first, otherwise with the question's line still open. With `watch`,
    nothing more may come before the answer."""
    terminal = Terminal(options.command(binary), stdout_pipe=stdout_pipe,
                        stdin_pipe=stdin_pipe)
    console = not stdin_pipe and not stdout_pipe
    for index, answer in enumerate(answers):
        terminal.read_until(asked(index + 1) if console else
                            asked(index) + QUESTIONS[index].encode(), whole=True)
        if watch:
            terminal.settled()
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
        for label, stdin_pipe, stdout_pipe in ARRANGEMENTS:
            found.append(Case("%s: %s" % (label, name),
                              lambda options, answers=answers, stdin_pipe=stdin_pipe,
                              stdout_pipe=stdout_pipe, want=(out, err, status):
                              (converse(options, binary, answers, stdin_pipe, stdout_pipe),
                               want)))
    # Until its answer a question's line stays as the read left it: ended
    # at a console, open otherwise, with nothing after it.
    for label, stdin_pipe, stdout_pipe in ARRANGEMENTS:
        found.append(Case("%s: each question waits for its answer" % label,
                          lambda options, stdin_pipe=stdin_pipe, stdout_pipe=stdout_pipe:
                          (converse(options, binary, NOON, stdin_pipe, stdout_pipe, watch=True),
                           (finished(" 57.2 216.4"), b"", 0))))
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
