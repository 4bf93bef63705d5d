#!/usr/bin/env python3
"""End-to-end tests: the built helio_finder run as a user runs it.

Usage: run_e2e.py [--emulator COMMAND] [--windows] PATH-TO-HELIO_FINDER
                  {redirected|terminal|faults|heap} [HELPER]

Each case compares the exact bytes of standard output and standard error and
the exit status. A program built for another machine runs through its
emulator (--emulator "qemu-aarch64 -L /usr/aarch64-linux-gnu"). A Windows
program (--windows) runs under Wine: its console cases compare the screen
of a tmux pane instead of bytes, since Wine's console rewrites what a
terminal receives, and the cases that need POSIX signals are left out.
"""

import os
import pty
import select
import shlex
import signal
import subprocess
import sys
import tempfile
import termios
import time

def expected_texts():
    """The banner, the questions and the result heading, from the test-side
    copy of the dialogue's texts."""
    import re
    texts = {"banner": [], "question": [], "heading": []}
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                        "expected_dialogue.txt")
    for line in open(path, encoding="ascii"):
        found = re.match(r'^(banner|question|heading) "(.*)"$', line.rstrip("\n"))
        if found:
            texts[found.group(1)].append(found.group(2))
    return texts["banner"], texts["question"], texts["heading"]


BANNER, QUESTIONS, HEADING = expected_texts()
STOP = b"\r\nStop - Program terminated.\r\n\r\n"


def asked(count):
    """Output up to and including the line end after question `count`."""
    text = "".join(line + "\r\n" for line in BANNER)
    text += "".join(q + "\r\n" for q in QUESTIONS[:count])
    return text.encode()


def finished(shown):
    """Every byte of a run that reaches its result line `shown`."""
    tail = "".join(line + "\r\n" for line in HEADING)
    return asked(8) + tail.encode() + shown.encode() + STOP


def report(number, message):
    return ("\r\nrun-time error %s: READ(CON)\r\n- %s\r\n" % (number, message)).encode()


# Set from the command line: what runs the program, and whether it is a
# Windows program under Wine.
EMULATOR = []
WINDOWS = False


def command(binary):
    """The argument vector that runs the program here."""
    return EMULATOR + [binary]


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
        process = subprocess.run(command(binary), stdin=stdin_file, capture_output=True,
                                 timeout=60, **kwargs)
    else:
        process = subprocess.run(command(binary), input=stdin_bytes, capture_output=True,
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

    # Every failure an answer can cause, through the shipped program: the
    # questions up to the failing one on stdout, one report on stderr.
    for answers, number, message in FAILURES:
        got = run_redirected(binary, "".join(a + "\n" for a in answers).encode())
        if number.startswith("F"):
            want_error = report(number, message)
        else:
            want_error = ("\r\nrun-time error %s: MATH\r\n- %s\r\n" % (number, message)).encode()
        check("failure %s: %r" % (number, answers[-1][:20]), got,
              (asked(len(answers)), want_error, 1))


# Answers that end the run, with the number and message of their report.
FAILURES = [
    (["2147483648*5"], "F6100", "repeat count beyond the 32-bit integer range"),
    (["3x*5"], "F6101", "repeat count holds a byte that is not a valid digit"),
    (["1e400"], "F6102", "number beyond the double-precision range"),
    (["52", "5x5"], "F6103", "answer is not a number"),
    (["1e40"], "F6104", "number beyond the single-precision range"),
    (["2#1#1*5"], "F6302", 'repeat count holds a second "#"'),
    (["37#1*5"], "F6303", "repeat count base outside 2 to 36"),
    (["0*5"], "F6502", "repeat count of zero, or none before the star"),
    (["2*3*5"], "F6503", "second repeat count in one value"),
    (["(52)"], "F6504", "number in parentheses or quotes"),
    (["0" * 261], "F6505", "value longer than 260 characters"),
    (["52.25", "21", "1e36", "6", "21", "12", "0", "0"], "M6104",
     "floating-point error: overflow"),
    (["52.25", "21", "2004", "6", "21", "3.4e38", "1e38", "0"], "M6104",
     "floating-point error: overflow"),
    (["1e21", "21", "2004", "6", "21", "12", "0", "0"], "M6205", "cos: TLOSS error"),
    (["52.25", "21", "2004", "6", "21", "4e28", "0", "0"], "M6205", "cos: TLOSS error"),
]



class Terminal:
    """The program on the slave side of a pseudo-terminal, in canonical
    mode with echo and output processing off, so the master sees exactly
    the bytes the program writes."""

    def __init__(self, binary, stdout_pipe=False, isig=False, argv=None):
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
            argv or command(binary), stdin=slave,
            stdout=subprocess.PIPE if stdout_pipe else slave,
            stderr=subprocess.PIPE, start_new_session=True,
            preexec_fn=lambda: __import__("fcntl").ioctl(0, termios.TIOCSCTTY, 0))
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

    # A line of 131 characters fits one read request with its LF, one of
    # 130 with CR LF; one more character does not.
    for length, ending, outcome in ((131, b"\n", None), (132, b"\n", "F6407"),
                                    (130, b"\r\n", None), (131, b"\r\n", "F6407")):
        session = Terminal(binary)
        session.read_until(asked(1))
        session.type(b"52" + b" " * (length - 2) + ending)
        if outcome is None:
            session.read_until(asked(2))
            session.type(b"\x04")
            want = (asked(2) + b"\r\n", eof, 1)
        else:
            want = (asked(1) + b"\r\n",
                    report(outcome, "console line longer than the 132-byte record"), 1)
        check("terminal: line of %d and %r" % (length, ending), session.finish(), want)

    # Ctrl-Z as the last character before CR LF ends input; a line ended by
    # LF alone, as a Linux terminal hands it over, leaves Ctrl-Z a byte of the
    # answer, which is then not a number.
    for typed, want in ((b"\x1a\r\n", (asked(1) + b"\r\n", eof, 1)),
                        (b"\x1a\n", (asked(1), report("F6103", "answer is not a number"), 1))):
        session = Terminal(binary)
        session.read_until(asked(1))
        session.type(typed)
        check("terminal: Ctrl-Z %r" % typed, session.finish(), want)

    typed_rest_discarded(binary)

    # An interrupt while the program waits ends it; nothing more is written.
    session = Terminal(binary, isig=True)
    for index in range(2):
        session.read_until(asked(index + 1))
        session.type(NOON[index].encode() + b"\n")
    session.read_until(asked(3))
    session.type(b"\x03")
    check("terminal: interrupt", session.finish(), (asked(3), b"", -signal.SIGINT))


class Screen:
    """The program in a tmux pane, read back as a person sees its console:
    under Wine, whose console echoes what is typed and rewrites the
    program's output for the terminal, the screen is what can be compared."""

    count = 0  # panes opened so far, each on a server of its own

    def __init__(self, binary, then=""):
        """Runs the program at a shell prompt in the pane; the shell then
        prints its status and runs the commands `then`."""
        Screen.count += 1
        self.socket = "helio-e2e-%d-%d" % (os.getpid(), Screen.count)
        line = shlex.join(command(binary))
        self.tmux("new-session", "-d", "-x", "200", "-y", "100", "-s", "e2e",
                  line + "; echo status=$?; " + then + "sleep 600")

    def tmux(self, *arguments):
        return subprocess.run(["tmux", "-L", self.socket] + list(arguments),
                              check=True, capture_output=True, text=True).stdout

    def lines(self):
        shown = [line.rstrip() for line in self.tmux("capture-pane", "-p", "-t", "e2e").split("\n")]
        while shown and not shown[-1]:
            shown.pop()
        return shown

    def echoes(self):
        """Whether the pane's terminal still echoes by itself: Wine's console
        turns that off and echoes what the program reads, so a key typed
        before would show twice."""
        tty = self.tmux("display-message", "-p", "-t", "e2e", "#{pane_tty}").strip()
        descriptor = os.open(tty, os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
        try:
            return bool(termios.tcgetattr(descriptor)[3] & termios.ECHO)
        finally:
            os.close(descriptor)

    def wait_for(self, text, timeout=60.0):
        """Waits until the last line shown is `text` and the console has
        taken the terminal over."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            shown = self.lines()
            # Under Wine, also until its console has taken the terminal over.
            if shown and shown[-1] == text and not (WINDOWS and self.echoes()):
                return
            time.sleep(0.05)

    def type(self, text):
        self.tmux("send-keys", "-t", "e2e", "-l", text)
        self.tmux("send-keys", "-t", "e2e", "Enter")

    def wait_for_start(self, prefix, timeout=60.0):
        """Waits until the last line shown starts with `prefix`."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            shown = self.lines()
            if shown and shown[-1].startswith(prefix):
                return
            time.sleep(0.05)

    def finish(self):
        """The screen above the shell's status line, and the status."""
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            shown = self.lines()
            if shown and shown[-1].startswith("status="):
                break
            time.sleep(0.05)
        self.tmux("kill-server")
        status = int(shown[-1][len("status="):]) if shown and shown[-1].startswith("status=") else None
        return shown[:-1], status


def typed_rest_discarded(binary):
    """What the program has not read of a typed line never reaches the shell
    at whose prompt it ran: an overlong answer with a command at its end,
    then the shell reads its own next line. Under Wine the case passes with
    or without the program's flush, since Wine's console reads the whole
    typed line from the terminal into a buffer that ends with the process;
    it shows what a user of the Windows program sees there, nothing more."""
    screen = Screen(binary, then='IFS= read -r rest; echo "rest=[$rest]"; ')
    screen.wait_for(QUESTIONS[0].rstrip())
    screen.type("0" * 140 + " echo LEAKED")
    screen.wait_for_start("status=")
    screen.type("after")
    screen.wait_for_start("rest=")
    shown = screen.lines()
    screen.tmux("kill-server")
    # The shell's status, the line typed for the shell as the terminal
    # echoes it, and what the shell read.
    want = ["status=1", "after", "rest=[after]"]
    if shown[-3:] != want:
        failures.append("%s: the rest of a refused line is discarded\n  got  %r\n  want %r"
                        % ("console" if WINDOWS else "terminal", shown[-3:], want))


def screen_of(answers, after):
    """The console screen of a dialogue with these answers, each typed on
    the line below its question, followed by the lines `after`."""
    shown = [line.rstrip() for line in BANNER]
    for question, answer in zip(QUESTIONS, answers):
        shown += [question.rstrip(), answer]
    return shown + after


def console_screen(binary):
    """The Windows console cases: the screen as Wine's console shows it."""
    result = [line for line in HEADING] + [" 57.2 216.4", "Stop - Program terminated.", ""]
    cases = [
        ("noon", NOON, screen_of(NOON, result), 0),
        ("abc", ["52.25", "abc"],
         screen_of(["52.25", "abc"], ["", "run-time error F6103: READ(CON)",
                                      "- answer is not a number"]), 1),
        # A typed line of 130 characters comes with CR LF to 132 bytes, one
        # read request; one of 131 does not fit, and the refusal comes
        # before the read has ended its line, so the exit ends it.
        ("line of 130", ["52.25" + " " * 125] + NOON[1:], screen_of(NOON, result), 0),
        ("line of 131", ["52.25" + " " * 126],
         screen_of(["52.25"], ["", "run-time error F6407: READ(CON)",
                               "- console line longer than the 132-byte record", ""]), 1),
    ]
    for name, answers, want, status in cases:
        screen = Screen(binary)
        for question, answer in zip(QUESTIONS, answers):
            screen.wait_for(question.rstrip())
            screen.type(answer)
        got = screen.finish()
        if got != (want, status):
            failures.append("console: %s\n  got  %r\n  want %r" % (name, got, (want, status)))
    typed_rest_discarded(binary)


def run_measured(binary, stdin, stdout=None, preexec_fn=None, argv=None):
    """Runs the program and returns (stdout, stderr, status, peak RSS in KiB)."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        process = subprocess.Popen(argv or command(binary), stdin=stdin,
                                   stdout=out if stdout is None else stdout,
                                   stderr=err, preexec_fn=preexec_fn)
        _, wait_status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(wait_status)
        out.seek(0)
        err.seek(0)
        return out.read(), err.read(), process.returncode, usage.ru_maxrss


def answers_file(data):
    handle = tempfile.TemporaryFile()
    handle.write(data)
    handle.seek(0)
    return handle


NOON_INPUT = "".join(a + "\n" for a in NOON).encode()
NOON_OUTPUT = finished(" 57.2 216.4")
EOF_REPORT = report("F6501", "end of input before the answer")
UNREADABLE = report("F6500", "standard input cannot be read")


def well_formed_report(error):
    """One report of the program's form, and nothing else."""
    lines = error.split(b"\r\n")
    return (len(lines) == 4 and lines[0] == b"" and lines[3] == b""
            and (lines[1].startswith(b"run-time error F") and lines[1].endswith(b": READ(CON)")
                 or lines[1].startswith(b"run-time error M") and lines[1].endswith(b": MATH"))
            and len(lines[1]) in (31, 26) and lines[2].startswith(b"- "))


def fault_stdout_full(binary, _):
    with open("/dev/full", "wb") as full, answers_file(NOON_INPUT) as answers:
        _, err, status, _ = run_measured(binary, answers, stdout=full)
    return (err, status), (b"\r\nrun-time error F6422: WRITE(CON)\r\n"
                           b"- device full writing to standard output\r\n", 1)


def fault_stdout_file_size_limit(binary, _):
    """A file that reaches its size limit loses the rest of the output, as a
    full disk does: the run ends with the device-full report."""
    import resource

    def limit():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (500, 500))

    with answers_file(NOON_INPUT) as answers:
        out, err, status, _ = run_measured(binary, answers, preexec_fn=limit)
    return (out, err, status), (NOON_OUTPUT[:500], b"\r\nrun-time error F6422: WRITE(CON)\r\n"
                                b"- device full writing to standard output\r\n", 1)


def fault_stdout_reader_gone(binary, _):
    reader, writer = os.pipe()
    os.close(reader)
    with answers_file(NOON_INPUT) as answers:
        _, err, status, _ = run_measured(binary, answers, stdout=writer)
    os.close(writer)
    return (err, status), (b"", 0)


def fault_stdout_closed(binary, _):
    with answers_file(NOON_INPUT) as answers:
        _, err, status, _ = run_measured(binary, answers, preexec_fn=lambda: os.close(1))
    return (err, status), (b"", 0)


def fault_stdout_access_denied(binary, deny_write):
    with answers_file(NOON_INPUT) as answers:
        out, err, status, _ = run_measured(binary, answers,
                                           argv=[deny_write, "stdout", "EACCES"] + command(binary))
    return (out, err, status), (b"", b"\r\nrun-time error F6421: WRITE(CON)\r\n"
                                     b"- access denied writing to standard output\r\n", 1)


def fault_stdin_refused(binary, deny_write):
    """A read the system refuses, whatever the errno, is F6500, never the
    end of input."""
    got, want = [], []
    for error in ("EACCES", "EIO", "EBADF"):
        with answers_file(NOON_INPUT) as answers:
            out, err, status, _ = run_measured(
                binary, answers, argv=[deny_write, "stdin", error] + command(binary))
        got.append((error, out, err, status))
        want.append((error, asked(1), UNREADABLE, 1))
    return got, want


def fault_stdin_closed(binary, _):
    got = run_measured(binary, subprocess.DEVNULL, preexec_fn=lambda: os.close(0))
    return got[:3], (asked(1), UNREADABLE, 1)


def fault_stdin_directory(binary, _):
    directory = os.open(os.path.dirname(os.path.abspath(binary)), os.O_RDONLY)
    got = run_measured(binary, directory)
    os.close(directory)
    return got[:3], (asked(1), UNREADABLE, 1)


def fault_stdin_null(binary, _):
    with open(os.devnull, "rb") as null:
        return run_measured(binary, null)[:3], (asked(1), EOF_REPORT, 1)


def fault_input_ends_early(binary, _):
    got, want = [], []
    for given in range(8):
        with answers_file("".join(a + "\n" for a in NOON[:given]).encode()) as answers:
            got.append(run_measured(binary, answers)[:3])
        want.append((asked(given + 1), EOF_REPORT, 1))
    return got, want


def peak_memory(binary, answers):
    """Runs the program under /usr/bin/time, whose own small process is all
    the child shares before exec (a child of this Python would count this
    interpreter's memory in its peak)."""
    with tempfile.NamedTemporaryFile() as peak:
        got = run_measured(binary, answers,
                           argv=["/usr/bin/time", "-f", "%M", "-o", peak.name] + command(binary))
        return got[:3], int(open(peak.name).read().split()[-1])


def fault_long_line(binary, _):
    """A 100 MB line before the first answer's value is passed over in
    132-byte requests: peak memory stays that of a normal run."""
    with answers_file(NOON_INPUT) as answers:
        _, normal = peak_memory(binary, answers)
    with tempfile.TemporaryFile() as answers:
        for _ in range(100):
            answers.write(b" " * (1000 * 1000))
        answers.write(NOON_INPUT)
        answers.seek(0)
        got, long_line = peak_memory(binary, answers)
    print("peak RSS: normal run %d KiB, 100 MB line %d KiB" % (normal, long_line))
    # An emulator's own memory moves by some hundreds of KiB from run to
    # run; a line held in memory would still show as 100 MB.
    margin = 8192 if EMULATOR else 512
    return (got, long_line - normal < margin), ((NOON_OUTPUT, b"", 0), True)


def fault_random_bytes(binary, _):
    import random
    data = random.Random(20261221).randbytes(1 << 20)
    with answers_file(data) as answers:
        out, err, status, _ = run_measured(binary, answers)
    fine = (status == 0 and err == b"" and out.endswith(STOP)) or \
           (status == 1 and well_formed_report(err))
    return (fine, status in (0, 1)), (True, True)


def fault_interrupt_waiting(binary, _):
    process = subprocess.Popen(command(binary), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE)
    out = b""
    want = asked(1)[:-2]  # redirected: the question's line is still open
    deadline = time.monotonic() + 20
    while not out.endswith(want) and time.monotonic() < deadline:
        out += os.read(process.stdout.fileno(), 4096)
    process.send_signal(signal.SIGINT)
    rest, err = process.communicate(timeout=20)
    process.stdin.close()
    return (out + rest, err, process.returncode), (want, b"", -signal.SIGINT)


# Each fault, and whether it needs POSIX itself (left out under Wine): a
# signal, a file size limit (which Wine reports as a general failure, not a
# full disk), or a seccomp filter on the program's own descriptor 1, which
# Wine replaces with one of its own.
FAULTS = [
    ("stdout /dev/full", fault_stdout_full, False),
    ("stdout a file at its size limit", fault_stdout_file_size_limit, True),
    ("stdout a pipe whose reader has gone", fault_stdout_reader_gone, False),
    ("stdout closed", fault_stdout_closed, False),
    ("stdout access denied", fault_stdout_access_denied, True),
    ("stdin refused: EACCES, EIO, EBADF", fault_stdin_refused, True),
    ("stdin closed", fault_stdin_closed, False),
    ("stdin a directory", fault_stdin_directory, False),
    ("stdin /dev/null", fault_stdin_null, False),
    ("input ends after each answer", fault_input_ends_early, False),
    ("100 MB line before the first answer", fault_long_line, False),
    ("1 MB of random bytes", fault_random_bytes, False),
    ("interrupt while waiting", fault_interrupt_waiting, True),
]


def faults(binary, deny_write):
    for name, fault, posix_only in FAULTS:
        if posix_only and WINDOWS:
            print("left out under Wine: " + name)
            continue
        if fault in (fault_stdout_access_denied, fault_stdin_refused) and deny_write == "none":
            print("left out, no seccomp launcher in this build: " + name)
            continue
        got, want = fault(binary, deny_write)
        if got != want:
            failures.append("%s:\n  got  %r\n  want %r" % (name, got, want))


def shared_libraries(program):
    """The shared libraries the program loads, as ldd lists them."""
    listing = subprocess.run(["ldd", program], capture_output=True, text=True).stdout
    return [line.split("=>")[1].split()[0] for line in listing.splitlines()
            if "=>" in line and "/" in line.split("=>")[1]]


def heap_allocations(program, preload=()):
    env = dict(os.environ)
    if preload:
        env["LD_PRELOAD"] = ":".join(preload)
    process = subprocess.run(["valgrind", "--tool=memcheck", program],
                             input=NOON_INPUT, capture_output=True, timeout=120, env=env)
    text = process.stderr.decode(errors="replace")
    import re
    found = re.search(r"total heap usage: ([\d,]+) allocs, ([\d,]+) frees, ([\d,]+) bytes", text)
    return tuple(int(x.replace(",", "")) for x in found.groups()) if found else text


def heap(binary, empty_main):
    """A whole dialogue allocates nothing beyond what its runtime libraries
    allocate at start-up: an empty main() that loads the same libraries
    makes the same allocations."""
    libraries = shared_libraries(binary)
    run = heap_allocations(binary)
    baseline = heap_allocations(empty_main, preload=libraries)
    print("heap: dialogue %r, empty main with %s %r (allocs, frees, bytes)"
          % (run, " ".join(os.path.basename(l) for l in libraries), baseline))
    if run != baseline:
        failures.append("heap use of a dialogue %r differs from an empty main %r"
                        % (run, baseline))


def main():
    global EMULATOR, WINDOWS
    arguments = sys.argv[1:]
    while arguments and arguments[0].startswith("--"):
        option = arguments.pop(0)
        if option == "--emulator":
            EMULATOR = arguments.pop(0).split()
        elif option == "--windows":
            WINDOWS = True
        else:
            raise SystemExit("unknown option " + option)
    binary, group, extra = arguments[0], arguments[1], arguments[2:]
    groups = {"redirected": redirected, "terminal": console_screen if WINDOWS else terminal,
              "faults": faults, "heap": heap}
    groups[group](binary, *extra)
    for failure in failures:
        print("FAILED", failure)
    print("%s: %s" % (group, "%d failed" % len(failures) if failures else "all passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
