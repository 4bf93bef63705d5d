"""What the proofs share: reading the code's constants, filling in a
template, running Gappa and Sollya."""

import os
import re
import shutil
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))






def hex_of(x):
    return float(x).hex()


# The proofs as the descriptions write them now, by file name: prove.py
# fills this in, so that a proof is of the description as it stands (the
# committed files are checked against it by generate.py --check).
GENERATED = {}


def fill(template, values):
    text = GENERATED.get(template) or open(os.path.join(HERE, template)).read()
    for _ in range(2):  # a filled-in line may hold a marked value itself
        for name, value in values.items():
            text = text.replace("@%s@" % name, value if isinstance(value, str) else hex_of(value))
    left = re.findall(r"@\w+@", text)
    if left:
        raise SystemExit("%s: nothing fills %s" % (template, ", ".join(sorted(set(left)))))
    return text


# Gappa without its automatic splitting of intervals: no proof here needs
# it, and a proof that fails (an edit's) then fails in seconds rather than
# splitting for minutes.
OPTIONS = {"gappa": ["-Eno-auto-dichotomy"]}

# Gappa's search takes its steps in an order that depends on the addresses
# its objects get, so that with address randomisation a proof can pass on
# one run and fail on the next. Run without it, a proof passes or fails
# every time.
FIXED_ADDRESSES = ["setarch", "-R"] if shutil.which("setarch") else []


def run(program, text, suffix, timeout=120):
    with tempfile.NamedTemporaryFile("w", suffix=suffix, delete=False) as script:
        script.write(text)
    try:
        try:
            done = subprocess.run((FIXED_ADDRESSES if program == "gappa" else []) + [program] +
                                  OPTIONS.get(program, []) + [script.name],
                                  capture_output=True, text=True,
                                  timeout=timeout)
        except subprocess.TimeoutExpired:
            return 1, "%s took more than %d s" % (program, timeout)
    finally:
        os.unlink(script.name)
    return done.returncode, done.stdout + done.stderr


def sollya_bounds(template, values):
    """The "name bound" lines a Sollya script prints, each bound rounded up."""
    status, output = run("sollya", fill(template, values), ".sollya")
    bounds = {}
    # Each bound is printed rounded up to a double, in hexadecimal.
    for name, value in re.findall(r"^(\w+) (0x[0-9a-f.]+p-?\d+)$", output, re.MULTILINE):
        bounds[name] = float.fromhex(value)
    if status != 0 or "Warning" in output or not bounds:
        raise SystemExit("sollya %s failed:\n%s" % (template, output))
    return bounds


def up(x):
    """A little more than x, so that a bound read in decimal stays a bound."""
    return x * (1 + 2**-30)
