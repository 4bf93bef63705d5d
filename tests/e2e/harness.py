"""What every group of cases shares: the options of a run, the one way to
run the program, and the one way a mismatch is shown."""

import dataclasses
import resource
import subprocess
import tempfile


@dataclasses.dataclass
class Options:
    """How this build's program runs here."""
    emulator: list          # what runs a cross-built program, or []
    windows: bool           # a Windows program under Wine
    wasm: bool = False      # a WebAssembly program under node
    launcher: str = "none"  # the seccomp launcher, or "none"
    helper: str = ""        # a group's other program (heap: the empty main)

    def command(self, binary):
        """The argument vector that runs the program here."""
        return self.emulator + [binary]


@dataclasses.dataclass
class Result:
    stdout: bytes
    stderr: bytes
    status: int
    peak_kib: int = 0   # the children's peak resident memory, as getrusage tells


def run(argv, stdin=None, input=None, stdout=None, preexec_fn=None, timeout=60):
    """Runs argv to its end: stdin a file or descriptor, or input as bytes;
    standard output and error collected unless stdout is given."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        process = subprocess.run(
            argv, stdin=stdin if input is None else None, input=input,
            stdout=out if stdout is None else stdout, stderr=err,
            preexec_fn=preexec_fn, timeout=timeout)
        out.seek(0)
        err.seek(0)
        usage = resource.getrusage(resource.RUSAGE_CHILDREN)
        return Result(out.read(), err.read(), process.returncode, usage.ru_maxrss)


def answers_file(data):
    """A file holding data, at its start."""
    handle = tempfile.TemporaryFile()
    handle.write(data)
    handle.seek(0)
    return handle


class CaseFailed(Exception):
    """A case that cannot go on: what it waited for and never saw, or saw
    and should not have. run_cases reports it as the case's failure."""


def seen(data, last=300):
    """The end of what a program has shown, for a failure's message."""
    return data[-last:] if len(data) > last else data


@dataclasses.dataclass
class Case:
    """One case of a group: its name, what it needs (posix: POSIX signals
    and limits, left out under Wine; launcher: the seccomp launcher;
    closed-stdin: a standard input that stays closed, which node replaces
    with /dev/null before the program starts, so that it reads end of
    input, F6501, instead of a refusal), and a function of the options
    that returns what the run gave and what it must give."""
    name: str
    check: object
    needs: tuple = ()


def first_difference(got, want):
    """Where two values first differ: a byte offset in bytes, an index in a
    sequence, None for other values."""
    if isinstance(got, (bytes, str, list, tuple)) and isinstance(want, type(got)):
        for index, (a, b) in enumerate(zip(got, want)):
            if a != b:
                return index
        return min(len(got), len(want))
    return None


def shown(value, at):
    """The part of a value around a difference."""
    if at is not None and isinstance(value, (bytes, str)):
        return value[max(at - 40, 0):at + 40]
    return value


def mismatch(name, got, want):
    """The one way a mismatch is shown: the case, the first differing part
    and offset, and both sides there; None when they agree."""
    if got == want:
        return None
    at = first_difference(got, want)
    place = "at %d" % at if at is not None else "differs"
    if isinstance(got, tuple) and at is not None and at < min(len(got), len(want)):
        inner = first_difference(got[at], want[at])
        place = "part %d, at %s" % (at, inner)
        got, want, at = got[at], want[at], inner
    return "%s: %s\n  got  %r\n  want %r" % (name, place, shown(got, at), shown(want, at))


def run_cases(cases, options, select=None):
    """Runs the cases whose name holds `select` (all when None), skipping
    those whose needs this build cannot meet; returns the mismatches."""
    failures = []
    for case in cases:
        if select and select not in case.name:
            continue
        if "posix" in case.needs and options.windows:
            print("left out under Wine: " + case.name)
            continue
        if "closed-stdin" in case.needs and options.wasm:
            print("left out under node, which opens /dev/null for a closed stdin: " + case.name)
            continue
        if "launcher" in case.needs and options.launcher == "none":
            print("left out, no seccomp launcher in this build: " + case.name)
            continue
        try:
            got, want = case.check(options)
        except CaseFailed as failure:
            failures.append("%s: %s" % (case.name, failure))
            continue
        found = mismatch(case.name, got, want)
        if found:
            failures.append(found)
    return failures

