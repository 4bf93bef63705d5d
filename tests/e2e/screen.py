"""The program in a tmux pane at a shell prompt, read back as a person sees
it: the Windows console cases under Wine, whose console echoes what is
typed and rewrites the program's output for the terminal, and the rest of
a refused line at a shell prompt on every system."""

import os
import shlex
import subprocess
import termios
import time

from support.dialogue import BANNER, HEADING, NOON, QUESTIONS

from .harness import Case, CaseFailed


class Screen:
    count = 0  # panes opened so far, each on a server of its own

    def __init__(self, options, binary, then="", size=(200, 100)):
        """Runs the program at a shell prompt in a pane of size (columns,
        rows); the shell then prints its status and runs the commands
        `then`."""
        Screen.count += 1
        self.windows = options.windows
        self.socket = "helio-e2e-%d-%d" % (os.getpid(), Screen.count)
        line = shlex.join(options.command(binary))
        self.tmux("new-session", "-d", "-x", str(size[0]), "-y", str(size[1]), "-s", "e2e",
                  line + "; echo status=$?; " + then + "sleep 600")

    def tmux(self, *arguments):
        return subprocess.run(["tmux", "-L", self.socket] + list(arguments),
                              check=True, capture_output=True, text=True).stdout

    def lines(self):
        """The rows shown, and those scrolled off above them."""
        pane = self.tmux("capture-pane", "-p", "-S", "-", "-t", "e2e")
        shown = [line.rstrip() for line in pane.split("\n")]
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

    def wait_for(self, text, timeout=30.0, whole=True):
        """Waits until the last line shown is `text` (or starts with it) and,
        under Wine, its console has taken the terminal over; fails the case,
        with the screen, when that does not come within `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            shown = self.lines()
            last = shown[-1] if shown else None
            if last is not None and (last == text if whole else last.startswith(text)) \
                    and not (self.windows and whole and self.echoes()):
                return
            time.sleep(0.05)
        shown = self.lines()
        self.tmux("kill-server")
        raise CaseFailed("waited %.0f s for a last line %s %r; the screen ends with %r"
                         % (timeout, "of" if whole else "starting with", text, shown[-5:]))

    def type(self, text):
        self.tmux("send-keys", "-t", "e2e", "-l", text)
        self.tmux("send-keys", "-t", "e2e", "Enter")

    def finish(self):
        """The screen above the shell's status line, and the status."""
        self.wait_for("status=", whole=False)
        shown = self.lines()
        self.tmux("kill-server")
        if shown and shown[-1].startswith("status="):
            return shown[:-1], int(shown[-1][len("status="):])
        return shown, None


def screen_of(answers, after):
    """The console screen of a dialogue with these answers, each typed on
    the line below its question, followed by the lines `after`."""
    shown = [line.rstrip() for line in BANNER]
    for question, answer in zip(QUESTIONS, answers):
        shown += [question.rstrip(), answer]
    return shown + after


def typed_rest_discarded(options, binary):
    """What the program has not read of a typed line never reaches the shell
    at whose prompt it ran: an overlong answer with a command at its end,
    then the shell reads its own next line. Under Wine the case passes with
    or without the program's flush, since Wine's console reads the whole
    typed line from the terminal into a buffer that ends with the process;
    it shows what a user of the Windows program sees there, nothing more."""
    pane = Screen(options, binary, then='IFS= read -r rest; echo "rest=[$rest]"; ')
    pane.wait_for(QUESTIONS[0].rstrip())
    pane.type("0" * 140 + " echo LEAKED")
    pane.wait_for("status=", whole=False)
    pane.type("after")
    pane.wait_for("rest=", whole=False)
    shown = pane.lines()
    pane.tmux("kill-server")
    # The shell's status, the line typed for the shell as the terminal
    # echoes it, and what the shell read.
    return shown[-3:], ["status=1", "after", "rest=[after]"]


def console(options, binary, answers):
    pane = Screen(options, binary)
    for question, answer in zip(QUESTIONS, answers):
        pane.wait_for(question.rstrip())
        pane.type(answer)
    return pane.finish()


def cases(binary):
    """The Windows console cases: the screen as Wine's console shows it."""
    result = list(HEADING) + [" 57.2 216.4", "Stop - Program terminated.", ""]
    table = [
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
    found = [Case("console: " + name, lambda options, answers=answers, want=(shown, status):
                  (console(options, binary, answers), want))
             for name, answers, shown, status in table]
    found.append(Case("console: the rest of a refused line is discarded",
                      lambda options: typed_rest_discarded(options, binary)))
    return found
