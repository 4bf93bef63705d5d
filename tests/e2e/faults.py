"""The fault matrix: standard output full, at its size limit, closed or
refused, standard input closed, refused, a directory or empty, input that
ends early, a 100 MB line, random bytes and an interrupt."""

import os
import random
import signal
import subprocess
import tempfile
import time

from support.dialogue import (END_OF_INPUT, NOON, NOON_INPUT, NOON_OUTPUT, STOP, UNREADABLE,
                              asked, report)

from .harness import Case, answers_file, run

DEVICE_FULL = report("F", 6422, "WRITE(CON)", "device full writing to standard output")
ACCESS_DENIED = report("F", 6421, "WRITE(CON)", "access denied writing to standard output")


def well_formed_report(error):
    """One report of the program's form, and nothing else."""
    lines = error.split(b"\r\n")
    return (len(lines) == 4 and lines[0] == b"" and lines[3] == b""
            and (lines[1].startswith(b"run-time error F") and lines[1].endswith(b": READ(CON)")
                 or lines[1].startswith(b"run-time error M") and lines[1].endswith(b": MATH"))
            and len(lines[1]) in (31, 26) and lines[2].startswith(b"- "))


def with_noon(options, binary, argv=None, **kwargs):
    with answers_file(NOON_INPUT) as answers:
        return run(argv or options.command(binary), stdin=answers, **kwargs)


def stdout_full(options, binary):
    with open("/dev/full", "wb") as full:
        result = with_noon(options, binary, stdout=full)
    return (result.stderr, result.status), (DEVICE_FULL, 1)


def stdout_file_size_limit(options, binary):
    """A file that reaches its size limit loses the rest of the output, as a
    full disk does: the run ends with the device-full report."""
    import resource

    def limit():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (500, 500))

    result = with_noon(options, binary, preexec_fn=limit)
    return (result.stdout, result.stderr, result.status), (NOON_OUTPUT[:500], DEVICE_FULL, 1)


def stdout_reader_gone(options, binary):
    reader, writer = os.pipe()
    os.close(reader)
    result = with_noon(options, binary, stdout=writer)
    os.close(writer)
    return (result.stderr, result.status), (b"", 0)


def stdout_closed(options, binary):
    result = with_noon(options, binary, preexec_fn=lambda: os.close(1))
    return (result.stderr, result.status), (b"", 0)


def stdout_access_denied(options, binary):
    argv = [options.launcher, "stdout", "EACCES"] + options.command(binary)
    result = with_noon(options, binary, argv=argv)
    return (result.stdout, result.stderr, result.status), (b"", ACCESS_DENIED, 1)


def stdin_refused(options, binary):
    """A read the system refuses, whatever the errno, is F6500, never the
    end of input."""
    got, want = [], []
    for error in ("EACCES", "EIO", "EBADF"):
        argv = [options.launcher, "stdin", error] + options.command(binary)
        result = with_noon(options, binary, argv=argv)
        got.append((error, result.stdout, result.stderr, result.status))
        want.append((error, asked(1), UNREADABLE, 1))
    return got, want


def outcome(result):
    return result.stdout, result.stderr, result.status


def stdin_closed(options, binary):
    result = run(options.command(binary), stdin=subprocess.DEVNULL,
                 preexec_fn=lambda: os.close(0))
    return outcome(result), (asked(1), UNREADABLE, 1)


def stdin_directory(options, binary):
    directory = os.open(os.path.dirname(os.path.abspath(binary)), os.O_RDONLY)
    result = run(options.command(binary), stdin=directory)
    os.close(directory)
    return outcome(result), (asked(1), UNREADABLE, 1)


def stdin_null(options, binary):
    with open(os.devnull, "rb") as null:
        return outcome(run(options.command(binary), stdin=null)), (asked(1), END_OF_INPUT, 1)


def input_ends_early(options, binary):
    got, want = [], []
    for given in range(8):
        with answers_file("".join(a + "\n" for a in NOON[:given]).encode()) as answers:
            got.append(outcome(run(options.command(binary), stdin=answers)))
        want.append((asked(given + 1), END_OF_INPUT, 1))
    return got, want


def peak_memory(options, binary, answers):
    """Runs the program under /usr/bin/time, whose own small process is all
    the child shares before exec (a child of this Python would count this
    interpreter's memory in its peak)."""
    with tempfile.NamedTemporaryFile() as peak:
        argv = ["/usr/bin/time", "-f", "%M", "-o", peak.name] + options.command(binary)
        result = run(argv, stdin=answers)
        return outcome(result), int(open(peak.name).read().split()[-1])


def long_line(options, binary):
    """A 100 MB line before the first answer's value is passed over in
    132-byte requests: peak memory stays that of a normal run."""
    with answers_file(NOON_INPUT) as answers:
        _, normal = peak_memory(options, binary, answers)
    with tempfile.TemporaryFile() as answers:
        for _ in range(100):
            answers.write(b" " * (1000 * 1000))
        answers.write(NOON_INPUT)
        answers.seek(0)
        got, peak = peak_memory(options, binary, answers)
    print("peak RSS: normal run %d KiB, 100 MB line %d KiB" % (normal, peak))
    # An emulator's own memory moves by some hundreds of KiB from run to
    # run. Under node the young generation of its heap fills with each
    # read's small objects before it is swept: measured, 14.4 to 14.8 MB
    # more than a normal run alone, up to 19 MB beside other tests, and the
    # same for a 300 MB line as for 100 MB. A line held in memory would
    # still show as 100 MB.
    if options.wasm:
        margin = 32768
    else:
        margin = 8192 if options.emulator else 512
    return (got, peak - normal < margin), ((NOON_OUTPUT, b"", 0), True)


def random_bytes(options, binary):
    data = random.Random(20261221).randbytes(1 << 20)
    with answers_file(data) as answers:
        result = run(options.command(binary), stdin=answers)
    fine = (result.status == 0 and result.stderr == b"" and result.stdout.endswith(STOP)) or \
           (result.status == 1 and well_formed_report(result.stderr))
    return (fine, result.status in (0, 1)), (True, True)


def interrupt_waiting(options, binary):
    process = subprocess.Popen(options.command(binary), stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out = b""
    want = asked(1)[:-2]  # redirected: the question's line is still open
    deadline = time.monotonic() + 20
    while not out.endswith(want) and time.monotonic() < deadline:
        out += os.read(process.stdout.fileno(), 4096)
    process.send_signal(signal.SIGINT)
    rest, err = process.communicate(timeout=20)
    return (out + rest, err, process.returncode), (want, b"", -signal.SIGINT)


# Each fault and what it needs: POSIX itself (a signal, a file size limit,
# which Wine reports as a general failure, not a full disk) or the seccomp
# launcher, whose filter Wine's own descriptors escape.
FAULTS = [
    ("stdout /dev/full", stdout_full, ()),
    ("stdout a file at its size limit", stdout_file_size_limit, ("posix",)),
    ("stdout a pipe whose reader has gone", stdout_reader_gone, ()),
    ("stdout closed", stdout_closed, ()),
    ("stdout access denied", stdout_access_denied, ("posix", "launcher")),
    ("stdin refused: EACCES, EIO, EBADF", stdin_refused, ("posix", "launcher")),
    ("stdin closed", stdin_closed, ("closed-stdin",)),
    ("stdin a directory", stdin_directory, ()),
    ("stdin /dev/null", stdin_null, ()),
    ("input ends after each answer", input_ends_early, ()),
    ("100 MB line before the first answer", long_line, ()),
    ("1 MB of random bytes", random_bytes, ()),
    ("interrupt while waiting", interrupt_waiting, ("posix",)),
]


def cases(binary):
    return [Case(name, lambda options, fault=fault: fault(options, binary), needs)
            for name, fault, needs in FAULTS]
