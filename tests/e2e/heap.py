"""A whole dialogue allocates nothing beyond what its runtime libraries
allocate at start-up: an empty main() that loads the same libraries makes
the same allocations, counted by valgrind."""

import os
import re
import subprocess

from support.dialogue import NOON_INPUT

from .harness import Case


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
    found = re.search(r"total heap usage: ([\d,]+) allocs, ([\d,]+) frees, ([\d,]+) bytes", text)
    return tuple(int(x.replace(",", "")) for x in found.groups()) if found else text


def same_as_empty_main(options, binary):
    libraries = shared_libraries(binary)
    dialogue = heap_allocations(binary)
    baseline = heap_allocations(options.helper, preload=libraries)
    print("heap: dialogue %r, empty main with %s %r (allocs, frees, bytes)"
          % (dialogue, " ".join(os.path.basename(l) for l in libraries), baseline))
    return dialogue, baseline


def cases(binary):
    return [Case("heap: a dialogue's allocations are an empty main's",
                 lambda options: same_as_empty_main(options, binary))]
