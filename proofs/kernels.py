"""The cases of each quick kernel's proof: for each range of arguments and
table entries, the template and the values that fill it in."""

import math
import os
import random
import re
from types import SimpleNamespace
from fractions import Fraction

import descriptions
import exact
from describe import Branch, Entry, hex_double
from emulate import Emulator
from descriptions import SOURCE
from support import hex_of, sollya_bounds, up


def headed_table(name):
    """A table of the quick tables as (head, tail) pairs, in order."""
    text = open(os.path.join(SOURCE, "src/elementary/quick_tables.inc")).read()
    body = re.search(r"constexpr (?:Headed|Pair) %s\[\w+\] = \{(.*?)\n\};" % name, text,
                     re.DOTALL)
    return [(float.fromhex(a), float.fromhex(b)) for a, b in
            re.findall(r"\{(-?0x[0-9a-fp.+-]+), (-?0x[0-9a-fp.+-]+)\}", body.group(1))]


def entry_index(kernel, function, entry):
    """The index expression of a table read in a function of the description."""
    for s in kernel.functions[function].body:
        if isinstance(s, Entry) and s.name == entry:
            return s.index
    raise LookupError("%s reads no entry %s" % (function, entry))


def evaluate_index(expression, values, **names):
    """An index as the code computes it, with unsigned 32-bit wrapping."""
    scope = {n: v for n, v in values.items() if "." not in n and "[" not in n}
    scope.update(names)
    scope["int"] = int
    expression = re.sub(r"static_cast<\w+>\(", "int(", expression.replace("/", "//"))
    return eval(expression, {"__builtins__": {}}, scope) & 0xFFFFFFFF


def doubling_groups(last):
    """1, 2, 3-4, 5-8, ... up to last."""
    low = 1
    while low <= last:
        high = {1: 1, 2: 2}.get(low, min(2 * (low - 1), last))
        yield low, high
        low = high + 1


def sin_cos_cases(factor):
    kernel = descriptions.sin_cos()
    v = kernel.values
    failures = []
    s = [v["sin_tail_coefficients[%d]" % i] for i in range(3)]
    c = [v["cos_tail_coefficients[%d]" % i] for i in range(3)]
    parts = [v["circle_step_parts[%d]" % i] for i in range(3)]
    claim = v["quick_sin_cos_bound"] / 2 * factor
    steps = v["circle_steps"]
    circle = headed_table("circle")
    if len(circle) != v["circle_entries"] or len(circle) < steps:
        failures.append("the circle table has %d entries, the code reads %d" % (
            len(circle), v["circle_entries"]))
        return claim, [], failures
    failures += split_premise()
    # The proofs take each head as a float of 26 bits: checked so.
    failures += ["the circle's head %d has more than 26 bits: %s" % (k, hex_of(e[0]))
                 for k, e in enumerate(circle) if not has_bits(e[0], 26)][:8]
    if failures:
        return claim, [], failures
    step = Fraction(1) * 0 + exact.pi() / (steps // 2)
    rmax = exact.up(step / 2 * (1 + Fraction(1, 2**20)))
    smallest = v["quick_smallest_rest"]
    er = 2.0**-114
    rl_general = 2.0**-62 + 2.0**-68
    # The binades of r where the sine entry is 0, down to the smallest rest
    # the code lets through.
    binades = []
    high, low = rmax, 2.0**(math.floor(math.log2(rmax)) - 1)
    while True:
        binades.append((max(low, smallest), high))
        if low <= smallest:
            break
        high, low = low, low / 2
    sollya_lines = []
    for n, (lo, hi) in enumerate(binades):
        for sign, (a, b) in (("p", (lo, hi)), ("n", (-hi, -lo))):
            sollya_lines.append(
                'e = supnorm(x^3 * ps, sin(x) - x, [%s; %s], absolute, 2^-10);\n'
                'write("sin_binade_%d%s ", round(sup(e), 53, RU), "\\n");' % (
                    hex_of(a), hex_of(b), n, sign))
    values = {"S0": s[0], "S1": s[1], "S2": s[2], "C0": c[0], "C1": c[1], "C2": c[2],
              "P0": parts[0], "P1": parts[1], "P2": parts[2], "R": rmax,
              "BINADES": "\n".join(sollya_lines)}
    bound = sollya_bounds("sin_cos.sollya", values)
    # The reduction binade by binade of x, for Sterbenz's x - k p0; both
    # signs.
    limit = v["quick_limit"]
    x_ranges, high = [], limit
    while high > step / 2:
        x_ranges.append((high / 2, high))
        high /= 2
    # Below, k is 0 and rh = x: only |x| >= quick_smallest_rest reaches the
    # kernel.
    while high > smallest:
        x_ranges.append((max(high / 2, smallest), high))
        high /= 2
    cases = []
    for lo, hi in x_ranges:
        for a, b in ((lo, hi), (-hi, -lo)):
            cases.append(("reduction, x in [%s, %s]" % (hex_of(a), hex_of(b)), "reduction.gappa",
                          dict(values, RMAX=rmax, STEP=bound["step"], ER=er, RL=rl_general,
                               X_LO=a, X_HI=b, C=v["circle_steps_per_radian"]),
                          {"K": set(), "R": (0, 0), "RL": 0, "X": (a, b)}))
    reductions = len(cases)
    failures += reduction_coverage(cases, smallest, limit)
    common = {"S0": s[0], "S1": s[1], "S2": s[2], "C0": c[0], "C1": c[1], "C2": c[2],
              "ER": er, "EPS_C": bound["cos"], "CLAIM": claim}

    # Every pair of entries the kernel reads, by the index expressions of the
    # description, for every k mod the circle, against sin and cos of k steps.
    index_s = entry_index(kernel, "quick_value", "s")
    index_c = entry_index(kernel, "quick_value", "c")
    reads = []
    for k in range(steps):
        true_s, true_c = exact.sin_steps(k, steps)
        at_s, at_c = evaluate_index(index_s, v, k=k), evaluate_index(index_c, v, k=k)
        if max(at_s, at_c) >= len(circle):
            failures.append("for k = %d the code reads entry %d of %d" % (
                k, max(at_s, at_c), len(circle)))
            break
        read_s, read_c = circle[at_s], circle[at_c]
        errors = [abs(Fraction(h) + Fraction(t) - value) + exact.SLACK
                  for (h, t), value in ((read_s, true_s), (read_c, true_c))]
        for (h, t), value, what in ((read_s, true_s, "sine"), (read_c, true_c, "cosine")):
            if abs(Fraction(h) + Fraction(t) - value) > abs(value) * Fraction(1, 2**70) + \
                    exact.SLACK:
                failures.append("the %s entry the code reads for k = %d lies %.3g from "
                                "its value %.17g" % (what, k, float(Fraction(h) + Fraction(t) -
                                                                    value), float(value)))
        reads.append((k, read_s, read_c, true_s, errors))
    # quick_both reads the same entries at k and takes the cosine's second
    # entry, the one 512 on, as the first negated: the table must be odd
    # about its half (a zero's sign aside, which no sum the kernel makes
    # can show).
    for name, expression in (("s", index_s), ("c", index_c)):
        both = entry_index(kernel, "quick_both", name)
        for k in range(steps):
            if evaluate_index(both.replace("t.k", "t_k"), v, t_k=k) != \
                    evaluate_index(expression, v, k=k):
                failures.append("quick_both reads entry %s for k = %d elsewhere" % (name, k))
                break
    for k in range(steps):
        h, t = circle[k]
        if circle[(k + steps // 2) % steps] != (-h, -t):
            failures.append("the circle's entry %d is not the negated entry %d" % (
                (k + steps // 2) % steps, k))
    if failures:
        return claim, cases, failures[:8]

    def extents(group, which):
        heads = [r[which][0] for r in group]
        return (min(heads), max(heads), max(abs(r[which][1]) for r in group),
                exact.up(max(r[4][which - 1] for r in group)))

    def head_grid(group):
        """Gappa's facts that each head the group reads is a multiple of
        2^e (e the least exponent of a head's last bit, read from the
        entries themselves): where a head's range reaches 0, Gappa has
        no other hold on the products' last bits."""
        facts = ""
        for which, name in ((1, "s_head"), (2, "c_head")):
            facts += " /\\ @FIX(%s, %d)" % (name, min(last_bit(r[which][0]) for r in group))
        return facts

    # The entries where the sine is 0: the value is about r, so r is taken
    # binade by binade down to the smallest rest, on either side of 0.
    # The bound on rl each such case takes, proved from the reduction for
    # every x below the limit whose rh lies in the binade.
    rests = []
    for lo, hi in binades:
        rl = 2**-53 * hi + 2**-68
        for a, b in ((lo, hi), (-hi, -lo)):
            rests.append(("reduction, rl for rh in [%s, %s]" % (hex_of(a), hex_of(b)),
                          "reduction_rest.gappa",
                          dict(X_LO=-limit, X_HI=limit, RH_LO=a, RH_HI=b, RL=rl), {}))
    for k, read_s, read_c, true_s, errors in reads:
        if true_s != 0:
            continue
        for n, (lo, hi) in enumerate(binades):
            rl = 2**-53 * hi + 2**-68
            for sign, (a, b) in (("p", (lo, hi)), ("n", (-hi, -lo))):
                sh_lo, sh_hi, st, serr = extents([(k, read_s, read_c, true_s, errors)], 1)
                ch_lo, ch_hi, ct, cerr = extents([(k, read_s, read_c, true_s, errors)], 2)
                cases.append(("k = %d, r in [%s, %s]" % (k, hex_of(a), hex_of(b)),
                              "sin_cos.gappa",
                              dict(common, SH_LO=sh_lo, SH_HI=sh_hi, ST=st, SERR=serr,
                                   CH_LO=ch_lo, CH_HI=ch_hi, CT=ct, CERR=cerr,
                                   RH_LO=a, RH_HI=b, RL=rl,
                                   EPS_S=bound["sin_binade_%d%s" % (n, sign)],
                                   TC=exact.up(Fraction(hi) + Fraction(rl)),
                                   TS=exact.up((Fraction(hi) + Fraction(rl)) ** 2 / 2),
                                   DICHOTOMY=binade_dichotomy("rh", a, b), GRID=head_grid([(k, read_s, read_c, true_s, errors)])),
                              {"K": {k}, "R": (a, b), "RL": rl}))
    # Every other entry, by its distance j from the nearest zero of the sine
    # in ranges of doubling width, and by quarter of the circle (where the
    # signs of S and C stay the same); the two entries whose cosine is 0
    # apart, where the product C rh is 0. r by its sign: the code sends
    # the kernel no |rh| below the smallest rest, and Gappa proves the
    # marked exact operations binade by binade of rh (a dichotomy), since
    # the ulp of a double is in proportion to it only within a binade.
    quarter = steps // 4
    groups = [[r] for r in reads if r[3] != 0 and exact.sin_steps(r[0], steps)[1] == 0]
    for q in range(4):
        for j_lo, j_hi in doubling_groups(quarter):
            groups.append([r for r in reads if r[3] != 0 and r[0] // quarter == q and
                           exact.sin_steps(r[0], steps)[1] != 0 and
                           j_lo <= min(r[0] % (2 * quarter), 2 * quarter - r[0] % (2 * quarter))
                           <= j_hi])
    for group in groups:
        if not group:
            continue
        sh_lo, sh_hi, st, serr = extents(group, 1)
        ch_lo, ch_hi, ct, cerr = extents(group, 2)
        for a, b in ((smallest, rmax), (-rmax, -smallest)):
            cases.append(("k from %d to %d, r %s 0" % (min(r[0] for r in group),
                                                        max(r[0] for r in group),
                                                        ">" if a > 0 else "<"),
                          "sin_cos.gappa",
                          dict(common, SH_LO=sh_lo, SH_HI=sh_hi, ST=st, SERR=serr,
                               CH_LO=ch_lo, CH_HI=ch_hi, CT=ct, CERR=cerr,
                               RH_LO=a, RH_HI=b, RL=rl_general, EPS_S=bound["sin"],
                               TC=exact.up(Fraction(rmax) + Fraction(rl_general)),
                               TS=exact.up((Fraction(rmax) + Fraction(rl_general)) ** 2 / 2),
                               DICHOTOMY=binade_dichotomy("rh", a, b), GRID=head_grid(group)),
                          {"K": {r[0] for r in group}, "R": (a, b), "RL": rl_general}))
    failures += sin_cos_coverage(kernel, cases[reductions:], steps, cases[:reductions])
    # Each case's marked exact operations, proved apart: split binade by
    # binade of rh, as the error bound need not be.
    cases += [(c[0] + ", exact operations", "sin_cos_exact.gappa") + c[2:]
              for c in cases[reductions:]]
    cases += rests
    return claim, cases, failures


def binade_dichotomy(name, lo, hi, halves=False):
    """A Gappa dichotomy hint on name over [lo, hi] (one sign): a split at
    each power of two inside it (none within one binade), so that Gappa
    proves the marked exact operations binade by binade;
    halves: at each 1.5 times a power of two as well (for a square's
    error, whose ulp the square's binade sets)."""
    points, p = [], 2.0**math.floor(math.log2(min(abs(lo), abs(hi))))
    while p <= max(abs(lo), abs(hi)):
        for q in (p, 1.5 * p) if halves else (p,):
            if min(abs(lo), abs(hi)) < q < max(abs(lo), abs(hi)):
                points.append(q if lo > 0 else -q)
        p *= 2
    if not points:
        return ""
    return "$ %s in (%s);" % (name, ", ".join(hex_of(p) for p in sorted(points)))


# Where value's range is away from 0 but main's reaches below value's
# binade (asin at 1/512: |slope h| a hair above value/2), Gappa splits h
# until main's exactness is proved.
MAIN_SPLIT = "main_error_op1 - (main - e_value_hi) $ h;"


def first_gap(ranges, lo, hi):
    """The least point of [lo, hi] outside every one of ranges (closed
    intervals), or None when together they cover it."""
    reached = lo
    for a, b in sorted(ranges):
        if a > reached:
            break
        reached = max(reached, b)
        if reached >= hi:
            return None
    return reached


def reduction_coverage(cases, smallest, limit):
    """The reduction's cases, binade by binade of x, each of some width,
    together cover every x the code reduces for the kernel: from the
    smallest rest up to quick_limit, on either side of 0. A case of a
    single point, or a gap between two, leaves the reduction unproved for
    the arguments around it."""
    missed = []
    ranges = [c[3]["X"] for c in cases]
    for a, b in ranges:
        if not a < b:
            missed.append("sin_cos: the reduction's case x in [%s, %s] has no width" % (
                hex_of(a), hex_of(b)))
    for lo, hi in ((smallest, limit), (-limit, -smallest)):
        gap = first_gap([(a, b) for a, b in ranges if a < b], lo, hi)
        if gap is not None:
            missed.append("sin_cos: no reduction case covers x = %s, in [%s, %s] where the "
                          "code reduces for the kernel" % (hex_of(gap), hex_of(lo), hex_of(hi)))
    return missed[:8]


def sin_cos_coverage(kernel, cases, steps, reductions, samples=20000):
    """Every argument the code sends to the kernel lies in some proved
    reduction case, and its rest, for the sine (the kernel's k as the
    reduction gives it) and the cosine (k + a quarter), in some proved
    kernel case: on the edges of the reduction's steps and of
    quick_limit, at the smallest rest, and on random arguments."""
    v = kernel.values
    run = Emulator(kernel)
    limit = v["quick_limit"]
    step = float(exact.pi()) / (steps // 2)
    rng = random.Random(34)
    points = [limit, math.nextafter(limit, 0.0), v["quick_smallest_rest"]]
    for k in list(range(0, 40)) + list(range(int(limit / step) - 40, int(limit / step) + 1)):
        for x in ((k + 0.5) * step, k * step):
            points += [x, math.nextafter(x, 0.0), math.nextafter(x, math.inf),
                       x + v["quick_smallest_rest"], x - v["quick_smallest_rest"]]
    points += [rng.uniform(-limit, limit) for _ in range(samples)]
    points += [math.exp(rng.uniform(-60, math.log(limit))) for _ in range(samples // 4)]
    missed = []
    for x in points:
        for x in (x, -x):
            if not abs(x) < limit:
                continue
            t = SimpleNamespace(rh=0.0, rl=0.0, k=0)
            if not run.run("turned", x=x, t=t):
                continue
            if not any(c[3]["X"][0] <= x <= c[3]["X"][1] for c in reductions):
                missed.append("sin_cos: the code reduces x = %s for the kernel outside every "
                              "proved reduction case" % x.hex())
            for k in (t.k, t.k + steps // 4):
                k %= steps
                if not any(k in c[3]["K"] and c[3]["R"][0] <= t.rh <= c[3]["R"][1] and
                           abs(t.rl) <= c[3]["RL"] for c in cases):
                    missed.append("sin_cos: the code sends x = %s to the kernel (k = %d, rh = %s,"
                                  " rl = %s) outside every proved case" % (
                                      x.hex(), k, t.rh.hex(), t.rl.hex()))
    return missed[:8]










def all_statements(statements):
    for s in statements:
        if isinstance(s, Branch):
            yield from all_statements(s.then)
            yield from all_statements(s.otherwise or [])
        else:
            yield s




def coverage(name, run, function, cases, covers, least, most, edges, samples=64):
    """Every argument the code sends to the kernel lies in some proved case,
    with the table point the code chooses for it: checked on the ends of the
    domain and of every case, on the points where the table point changes,
    and on random arguments in each case."""
    rng = random.Random(34)
    points = {least, most}
    for a in edges:
        points.update((a, math.nextafter(a, -math.inf), math.nextafter(a, math.inf)))
    for case in cases:
        lo, hi = case[3]["A"]
        points.update((lo, hi, math.nextafter(lo, -math.inf), math.nextafter(hi, math.inf)))
        for _ in range(samples):
            points.add(rng.uniform(lo, hi))
            points.add(math.exp(rng.uniform(math.log(lo), math.log(hi))))
    missed = []
    for a in sorted(points):
        if not least <= a <= most:
            continue
        trace = {}
        run.run(function, trace, a=a)
        if not any(covers(a, case[3], trace) for case in cases):
            missed.append("%s: the code sends a = %s to the kernel (table point %s) outside "
                          "every proved case" % (name, a.hex(), trace.get("i", trace.get("j", trace.get("point")))))
    return missed[:8]






def expansion_table(name):
    """A table of Expansion entries as lists of their ten doubles, in order."""
    text = open(os.path.join(SOURCE, "src/elementary/quick_tables.inc")).read()
    body = re.search(r"constexpr Expansion %s\[\w+\] = \{(.*?)\n\};" % name, text, re.DOTALL)
    number = r"(-?0x[0-9a-fp.+-]+)"
    row = r"\{\{%s, %s\}, \{%s, %s\}, %s\}" % (number, number, number, number,
                                               ", ".join([number] * 6))
    return [[float.fromhex(v) for v in m] for m in re.findall(row, body.group(1))]


EXPANSION_PARTS = ("value_hi", "value_lo", "slope_head", "slope_tail",
                   "d2", "d3", "d4", "d5", "d6", "d7")


def entry_ranges(rows):
    """The hypotheses on the entry's parts for a group of rows."""
    lines = []
    for k, part in enumerate(EXPANSION_PARTS):
        values = [r[k] for r in rows]
        lines.append("  /\\ E_%s in [%s, %s]" % (part.upper(), hex_of(min(values)),
                                                 hex_of(max(values))))
    # Each value's and slope head's last bit, read from the rows: where a
    # range reaches 0 nothing else gives Gappa the grid of the sums' bits.
    lines.append("  /\\ @FIX(e_value_hi, %d) /\\ @FIX(e_slope_head, %d)" % (
        min(last_bit(r[0]) for r in rows), min(last_bit(r[2]) for r in rows)))
    return "\n".join(lines)


def expansion_bounds(table, function, binades):
    """Sollya's bound of each stored expansion against the function (asin
    or atan) over |h| <= 2^-10, as point_i, and for the point 0 on each
    binade [2^-(j + 1), 2^-j] of binades, as binade_j."""
    def poly(r):
        return ("p = %s + %s + (%s + %s) * x + x^2 * (%s + x * (%s + x * (%s + x * (%s + x * "
                "(%s + x * %s)))));" % tuple(hex_of(x) for x in r))
    lines = []
    for i, r in enumerate(table):
        lines.append("%s\ne = supnorm(p, %s(%d / 512 + x), [-H; H], absolute, 2^-10);\n"
                     'write("point_%d ", round(sup(e), 53, RU), "\\n");' % (
                         poly(r), function, i, i))
    lines.append(poly(table[0]))
    for j in binades:
        lines.append("e = supnorm(p, %s(x), [2^-%d; 2^-%d], absolute, 2^-10);\n"
                     'write("binade_%d ", round(sup(e), 53, RU), "\\n");' % (
                         function, j + 1, j, j))
    return sollya_bounds("expansion.sollya", {"ENTRIES": "\n".join(lines)})


def tq(rows):
    """A bound of P''/2 over |h| <= 2^-10 (a hair more) for a group of rows."""
    r_max = 2**-10 * (1 + 2**-30)
    return up(max(sum(k * (k - 1) / 2 * abs(row[2 + k]) * r_max ** (k - 2)
                      for k in range(2, 8)) for row in rows))


def near_cases(cases, name, table, bound, claim, smallest, last, limit):
    """The cases up to limit: the point 0 binade by binade from 2^-smallest,
    then the points 1 to last by ranges of doubling width."""
    step = 2.0**-9
    for j in range(10, smallest):
        low, high = 2.0**-(j + 1), 2.0**-j
        cases.append(("%s near, a in [2^-%d, 2^-%d]" % (name, j + 1, j),
                      "%s_near.gappa" % name,
                      dict(CLAIM=claim, A_LO=low, A_HI=high, C_LO=0.0, C_HI=0.0, H_LO=low,
                           H_HI=high, HL=high * 2**-26, ENTRY=entry_ranges([table[0]]),
                           EPS_P=bound["binade_%d" % j], DICHOTOMY="")))
    for i_lo, i_hi in doubling_groups(last):
        cases.append(("%s near, c = %d/512 to %d/512" % (name, i_lo, i_hi),
                      "%s_near.gappa" % name,
                      dict(CLAIM=claim, A_LO=(i_lo - 0.5) * step,
                           A_HI=min((i_hi + 0.5) * step, limit), C_LO=i_lo * step,
                           C_HI=i_hi * step, H_LO=-step / 2, H_HI=step / 2, HL=step / 2 * 2**-26,
                           ENTRY=entry_ranges(table[i_lo:i_hi + 1]),
                           EPS_P=max(bound["point_%d" % i] for i in range(i_lo, i_hi + 1)),
                           DICHOTOMY=MAIN_SPLIT)))


def last_bit(x):
    """The exponent of the last nonzero bit of the double x (0 for 0)."""
    if x == 0:
        return 0
    n, d = Fraction(x).as_integer_ratio()
    e = 0
    while d > 1:
        d //= 2
        e -= 1
    while n % 2 == 0:
        n //= 2
        e += 1
    return e


def split_premise(samples=20000):
    """The premise of Dekker's theorem on Veltkamp's split, which the proofs
    take as given (a split's head is its argument rounded to nearest on 26
    bits, the rest exact): the code's split multiplies by 2^27 + 1, 27 being
    half of 53 bits rounded up. Checked beside it, on the split run as the
    code runs it in doubles: that the head is the rounding to nearest, ties
    to even, as Gappa takes it, on every kind of tie and on random
    arguments, and that head + rest is the argument."""
    from edits import source_text
    path = "src/elementary/double_double.h"
    text = source_text(path, open(os.path.join(SOURCE, path)).read())
    found = re.search(r"inline Pair split\(double a\) \{[^}]*?const double c = ([\d.]+) \* a;(?: *//[^\n]*)?\s*"
                      r"const double hi = c - \(c - a\);\s*return \{hi, a - hi\};", text)
    if not found:
        return ["split in double_double.h is not Veltkamp's as the proofs take it"]
    factor = float(found.group(1))
    if factor != 2.0**27 + 1:
        return ["split in double_double.h multiplies by %s, not 2^27 + 1: its head would not "
                "have 26 bits" % found.group(1)]

    def rounded(a):  # a rounded to nearest on 26 bits, ties to even
        m, e = math.frexp(a)
        return math.ldexp(round(m * 2**26), e - 26)

    rng = random.Random(27)
    points = []
    for _ in range(samples):
        tie = math.ldexp(2 * rng.randrange(2**25, 2**26) + 1, rng.randrange(-90, 0))
        points += [tie, -tie, rng.uniform(-1, 1) * 2.0**rng.randrange(-70, 0)]
    for a in points:
        c = factor * a
        hi = c - (c - a)
        if hi != rounded(a) or Fraction(hi) + Fraction(a - hi) != Fraction(a):
            return ["Veltkamp's split of %s gives %s, not its rounding to 26 bits" % (
                a.hex(), hi.hex())]
    return []


def has_bits(x, bits):
    """Whether the double x has at most bits significant bits."""
    m, _ = math.frexp(abs(x))
    return (m * 2**bits).is_integer()


def expansion_kernel(factor, name, points):
    kernel = descriptions.arctangent()
    v = kernel.values
    claim = v["quick_%s_bound" % name] / 2 * factor
    table = expansion_table("%s_expansion" % name)
    premise = split_premise()
    if premise:
        return claim, v, table, premise
    if len(table) != v[points]:
        return claim, v, table, ["the expansion table has %d entries, the code reads %d" % (
            len(table), v[points])]
    # The rows as the code reads them for each point i, by the index of
    # every read of the table in the description: the proofs bound each row
    # against the function at i/512.
    reads = {s.index for s in all_statements(kernel.functions["quick_%s_positive" % name].body)
             if isinstance(s, Entry) and s.table == "%s_expansion" % name}
    if len(reads) != 1:
        return claim, v, table, ["the kernel reads its expansion table at %s, not at one "
                                 "index" % " and ".join(sorted(reads))]
    index = reads.pop()
    read = []
    for i in range(len(table)):
        k = evaluate_index(index, v, i=i, point=float(i))
        if k >= len(table):
            return claim, v, table, ["the kernel reads row %d of %d for the point %d" % (
                k, len(table), i)]
        read.append(table[k])
    table = read
    # The proofs take each slope's head as a float of 26 bits (its products
    # with the split halves of h exact): every head read is checked so.
    for i, row in enumerate(table):
        if not has_bits(row[2], 26):
            return claim, v, table, ["the slope's head at the point %d has more than 26 bits: "
                                     "%s" % (i, hex_of(row[2]))]
    # pi/2 as the code's two parts, and how far they lie from it, in exact
    # rationals (pi to 2^-280).
    v["HALF_PI"] = {"HALF_PI_HI": v["half_pi.hi"], "HALF_PI_LO": v["half_pi.lo"],
                    "HALF_PI_ERR": exact.up(abs(exact.pi() / 2 - Fraction(v["half_pi.hi"]) -
                                                Fraction(v["half_pi.lo"])) + exact.SLACK)}
    if v["HALF_PI"]["HALF_PI_ERR"] > 2.0**-106:
        return claim, v, table, ["pi/2's two parts lie %s from it" % hex_of(
            v["HALF_PI"]["HALF_PI_ERR"])]
    if v["expansion_step"] != 2.0**-9:
        return claim, v, table, ["the expansion step is %s, the proofs take 2^-9" % (
            hex_of(v["expansion_step"]))]
    return claim, v, table, []


def expansion_coverage(name, cases, least, most, edges):
    """The coverage check of the inverse kernels: each case's a, its point
    c and h = x - c, and its side, as the code finds them."""
    kernel = descriptions.arctangent()
    run = Emulator(kernel)
    domains = []
    for case in cases:
        v = case[2]
        # The far cases give Gappa the range of the rounded quotient or root
        # as well.
        rounded = {"Q_LO": "q", "SH_LO": "sh"}
        x = [(rounded[k], (v[k], v[k[:-3] + "_HI"])) for k in rounded if k in v]
        domains.append(case[:3] + ({"A": (v["A_LO"], v["A_HI"]), "C": (v["C_LO"], v["C_HI"]),
                                    "H": (v["H_LO"], v["H_HI"]), "near": "near" in case[1],
                                    "X": x[0] if x else None},))

    def covers(a, domain, trace):
        if domain["X"] and not domain["X"][1][0] <= trace[domain["X"][0]] <= domain["X"][1][1]:
            return False
        return domain["A"][0] <= a <= domain["A"][1] and \
            domain["C"][0] <= trace["c"] <= domain["C"][1] and \
            domain["H"][0] <= trace["h"] <= domain["H"][1] and domain["near"] == trace["side near"]

    return domains, coverage(name, run, "quick_%s_positive" % name, domains, covers, least, most,
                             edges)


def asin_cases(factor, source=SOURCE):
    claim, v, table, failures = expansion_kernel(factor, "asin", "asin_points")
    if failures:
        return claim, [], failures
    step = v["expansion_step"]
    root_two = v["inverse_root_two"]
    # The last point the near side reaches, and the far side: sh at most
    # sqrt((1 - 1/sqrt(2))/2) < 0.3827.
    near_last = int(root_two / step + 0.5)
    far_last = int(math.sqrt((1 - root_two) / 2) / step + 0.5) + 1
    if near_last >= len(table):
        return claim, [], ["the near side reads point %d of %d" % (near_last, len(table))]
    bound = expansion_bounds(table, "asin", range(10, 26))
    cases = []
    near_cases(cases, "asin", table, bound, claim, 26, near_last, root_two)

    # Far: a beyond 1/sqrt(2), s = sqrt((1 - a)/2), from 2^-27 (a = 1 - 2^-53).
    # A root rounded to s_lo or more, s_hi or less, is s itself within half
    # the gap to the double beside: s's range and a's from that, in exact
    # rationals rounded outward.
    def far(name, s_lo, s_hi, i_lo, i_hi, h_lo, h_hi):
        rows = table[i_lo:i_hi + 1]
        most = Fraction(s_hi) + (Fraction(math.nextafter(s_hi, math.inf)) - Fraction(s_hi)) / 2
        least = Fraction(s_lo) - (Fraction(s_lo) - Fraction(math.nextafter(s_lo, 0.0))) / 2
        a_lo = max(exact.down(1 - 2 * most ** 2), root_two)
        a_hi = min(exact.up(1 - 2 * least ** 2), 1 - 2**-53)
        cases.append((name, "asin_far.gappa",
                      dict(v["HALF_PI"], CLAIM=claim, A_LO=a_lo, A_HI=a_hi, S_LO=exact.down(least),
                           S_HI=exact.up(most), C_LO=i_lo * step, C_HI=i_hi * step, H_LO=h_lo,
                           H_HI=h_hi, HL=max(abs(h_lo), abs(h_hi)) * 2**-26,
                           SL=exact.up(most * Fraction(2)**-26), ENTRY=entry_ranges(rows), TQ=tq(rows),
                           EPS_P=max(bound["point_%d" % i] for i in range(i_lo, i_hi + 1)),
                           SH_LO=s_lo, SH_HI=s_hi,
                           DICHOTOMY=binade_dichotomy("sh", s_lo, s_hi, True) +
                           ("" if i_lo == 0 else "\n" + MAIN_SPLIT))))
    # The point 0, where h is sh itself, binade by binade of sh.
    for j in range(10, 27):
        far("asin far, c = 0, sh in [2^-%d, 2^-%d]" % (j + 1, j), 2.0**-(j + 1), 2.0**-j, 0, 0,
            2.0**-(j + 1), 2.0**-j)
    # The largest root: sqrt((1 - a)/2) for a at 1/sqrt(2) rounded, rounded up.
    highest = exact.sqrt_up((1 - Fraction(root_two)) / 2)
    for i_lo, i_hi in doubling_groups(far_last):
        far("asin far, c = %d/512 to %d/512" % (i_lo, i_hi), (i_lo - 0.5) * step,
            min((i_hi + 0.5) * step, highest), i_lo, i_hi,
            -step / 2, step / 2)
    # Every argument the code sends to the kernel in some case: near the
    # ends, the halves between points, and 1/sqrt(2), and the argument that
    # float case bounds once left outside every case.
    edges = [root_two, float.fromhex("0x1.fffdbffebbfe9p-1")] + \
        [(i + 0.5) * step for i in range(near_last + 1)] + \
        [1 - 2 * ((i + 0.5) * step) ** 2 for i in range(far_last + 1)]
    cases, missed = expansion_coverage("asin", cases, v["quick_asin_least"],
                                       math.nextafter(1.0, 0.0), edges)
    return claim, cases, missed


def atan_cases(factor, source=SOURCE):
    claim, v, table, failures = expansion_kernel(factor, "atan", "atan_points")
    if failures:
        return claim, [], failures
    step = v["expansion_step"]
    last = len(table) - 1
    if last != 512:
        return claim, [], ["the arctangent's table ends at point %d, not at 1" % last]
    bound = expansion_bounds(table, "atan", range(10, 27))
    cases = []
    near_cases(cases, "atan", table, bound, claim, 27, last, 1.0)

    # Far: a beyond 1 up to 2^53, q = 1/a rounded, from 2^-53 up to 1. A
    # quotient rounded to q_lo or more, q_hi or less, is 1/a itself within
    # half the gap to the double beside: a's range from that, in exact
    # rationals rounded outward.
    def far(name, q_lo, q_hi, i_lo, i_hi, h_lo, h_hi):
        rows = table[i_lo:i_hi + 1]
        most = Fraction(q_hi) + (Fraction(math.nextafter(q_hi, math.inf)) - Fraction(q_hi)) / 2
        least = Fraction(q_lo) - (Fraction(q_lo) - Fraction(math.nextafter(q_lo, 0.0))) / 2
        cases.append((name, "atan_far.gappa",
                      dict(v["HALF_PI"], CLAIM=claim, A_LO=max(exact.down(1 / most), 1.0),
                           A_HI=min(exact.up(1 / least), 2.0**53),
                           C_LO=i_lo * step, C_HI=i_hi * step, H_LO=h_lo, H_HI=h_hi,
                           HL=max(abs(h_lo), abs(h_hi)) * 2**-26, ENTRY=entry_ranges(rows),
                           TQ=tq(rows),
                           EPS_P=max(bound["point_%d" % i] for i in range(i_lo, i_hi + 1)),
                           Q_LO=q_lo, Q_HI=q_hi,
                           DICHOTOMY=binade_dichotomy("q", q_lo, q_hi)
                           if i_lo == 0 else MAIN_SPLIT)))
    # The point 0, where h is q itself, binade by binade of q.
    for j in range(10, 53):
        far("atan far, c = 0, q in [2^-%d, 2^-%d]" % (j + 1, j), 2.0**-(j + 1), 2.0**-j, 0, 0,
            2.0**-(j + 1), 2.0**-j)
    for i_lo, i_hi in doubling_groups(last):
        far("atan far, c = %d/512 to %d/512" % (i_lo, i_hi), (i_lo - 0.5) * step,
            min((i_hi + 0.5) * step, 1.0), i_lo, i_hi, -step / 2, step / 2)
    edges = [1.0] + [(i + 0.5) * step for i in range(last)] + \
        [1 / ((i + 0.5) * step) for i in range(last)]
    cases, missed = expansion_coverage("atan", cases, v["quick_atan_least"], v["quick_atan_most"],
                                       edges)
    return claim, cases, missed


KERNELS = {"sin_cos": sin_cos_cases, "atan": atan_cases, "asin": asin_cases}


def accurate_parts():
    """What the accurate kernel's and reduction's cases share: the
    description's values and the reduction's relative error."""
    kernel = descriptions.sin_cos_accurate()
    v = kernel.values
    return kernel, v


def pair_error(hi, lo, value):
    """|hi + lo - value| rounded up, value an exact rational."""
    return exact.up(abs(Fraction(hi) + Fraction(lo) - value) + exact.SLACK)


def turns_cases(factor):
    """The reduction's last step, binade by binade of hi: its relative
    error at most ER (times factor), ER the reduction's part of the bound."""
    kernel, v = accurate_parts()
    claim = turns_claim() * factor
    half = exact.pi() / 2
    perr = pair_error(v["half_pi.hi"], v["half_pi.lo"], half)
    # The premise (proofs/payne_hanek.py): the four words hold |f| to under
    # 2^-201, and |f| >= 2^-61.54; the cases go on to 2^-66. hi + lo is what
    # they hold truncated to 106 bits from the leading one.
    least = -66
    window = Fraction(1, 2**201) / Fraction(2)**least
    e = exact.up(Fraction(1, 2**105) + window)
    e_below = exact.up(window)
    cases = []
    for j in range(1, -least):
        lo, hi = 2.0**-(j + 1), 2.0**-j
        cases.append(("hi in [2^-%d, 2^-%d]" % (j + 1, j), "turns.gappa",
                      {"H_LO": lo, "H_HI": hi, "L_HI": 2.0**-(j + 1) * 2**-52, "E": e, "E_LO": e_below,
                       "PERR": perr, "PH": v["half_pi.hi"], "PL": v["half_pi.lo"], "ERR": claim},
                      {"H": (lo, hi)}))
    return claim, cases, []


def turns_claim():
    """The reduction's share of the accurate level's relative error."""
    return 2.0**-102.5


def sin_cos_accurate_cases(factor):
    kernel, v = accurate_parts()
    failures = []
    # The whole claim, half the code's bound; the reduction takes its share
    # (turns.gappa), which the sine and cosine carry on at most 1.12 times
    # (r / sin r <= 1.112 and r sin(r (1 + ER)) / cos r <= 0.790 at the
    # cases' largest r, checked below), and the kernel the rest.
    whole = Fraction(v["accurate_sin_cos_bound"]) / 2 * Fraction(factor)
    reduction = Fraction(turns_claim())
    carried = Fraction(112, 100)
    claim = exact.down((whole - carried * reduction) / (1 + carried * reduction))
    if claim <= 0:
        return float(whole), [], ["the reduction's share leaves the kernel nothing"]
    steps = v["sin_cos_steps"]
    sines, cosines = headed_pairs("sin_table"), headed_pairs("cos_table")
    last = int(float(exact.pi()) / 4 * 256 + 0.5)
    rl_general = 2.0**-52
    # The mean value theorem carries the reduction's relative error e
    # (|e| <= ER) into the value: for 0 < r <= R, R the largest rh + rl of the
    # cases below, |sin(r(1 + e)) - sin r| <= |e| r <= |e| (R / sin R) sin r
    # and |cos(r(1 + e)) - cos r| <= |e| r sin(r(1 + ER)) <= |e| (R sin(R(1 +
    # ER)) / cos R) cos r, both factors growing with r: each at most carried,
    # checked here in exact rationals.
    r_most = (Fraction(last) + Fraction(1, 2)) / 256 + Fraction(rl_general)
    sin_r, cos_r = (Fraction(x, exact.ONE) for x in exact._sin_cos_fixed(int(r_most * exact.ONE)))
    beyond = -((-r_most * (1 + reduction) * exact.ONE) // 1)  # rounded up
    sin_beyond = Fraction(exact._sin_cos_fixed(beyond)[0], exact.ONE) + exact.SLACK
    for what, factor_at in (
            ("r / sin r", r_most / (sin_r - exact.SLACK)),
            ("r sin(r(1 + ER)) / cos r", r_most * sin_beyond / (cos_r - exact.SLACK))):
        if factor_at > carried:
            return float(whole), [], ["%s reaches %.4f at r = %s, beyond the %s the claim takes" % (
                what, factor_at, float(r_most), float(carried))]
    if len(sines) != steps or len(cosines) != steps or last >= steps:
        return float(whole), [], ["the sine and cosine tables have %d and %d entries, the code "
                                  "reads %d" % (len(sines), len(cosines), last + 1)]
    errors = []
    for i in range(steps):
        s, c = exact._sin_cos_fixed(exact.ONE * i // 256)
        s, c = Fraction(s, exact.ONE), Fraction(c, exact.ONE)
        es, ec = pair_error(*sines[i], s), pair_error(*cosines[i], c)
        for what, e, value in (("sine", es, s), ("cosine", ec, c)):
            if Fraction(e) > abs(value) * Fraction(1, 2**104) + exact.SLACK:
                failures.append("the %s table's entry %d lies %.3g from its value" % (
                    what, i, e))
        errors.append((es, ec))
    if failures:
        return float(whole), [], failures[:8]
    tmax = exact.up(Fraction(1, 512) * (1 + Fraction(1, 2**40)))
    names = {"Q0H": v["inverse_24[0]"], "Q0L": v["inverse_24[1]"],
             "P0H": v["inverse_120[0]"], "P0L": v["inverse_120[1]"],
             "S6H": v["inverse_6[0]"], "S6L": v["inverse_6[1]"],
             "C0": v["cos_rest_coefficients[0]"], "C1": v["cos_rest_coefficients[1]"],
             "S0": v["sin_rest_coefficients[0]"], "S1": v["sin_rest_coefficients[1]"],
             "S2": v["sin_rest_coefficients[2]"]}
    bound = sollya_bounds("sin_cos_accurate.sollya", dict(names, TMAX=tmax))
    common = dict(names, EPS_C=bound["cos"], EPS_S=bound["sin"], CLAIM=claim)

    # The entries each side reads, by the table and index of the description,
    # and each against its value: the sine's base S and slope C, the
    # cosine's base C and slope -S.
    tables = {"sin_table": (sines, 0), "cos_table": (cosines, 1)}
    reads = {}
    for side in kernel.functions["accurate_value"].body:
        if isinstance(side, Branch):
            for cosine, statements in ((True, side.then), (False, side.otherwise)):
                reads[cosine] = [(s.name, s.table, s.index.replace("p.i", "p_i"))
                                 for s in statements if isinstance(s, Entry)]
    want = {True: ("cos_table", "sin_table"), False: ("sin_table", "cos_table")}
    for cosine in (False, True):
        if tuple(r[1] for r in reads.get(cosine, [])) != want[cosine]:
            return float(whole), [], ["the %s reads %s, not its base and slope" % (
                "cosine" if cosine else "sine", reads.get(cosine))]
        for name, table, index in reads[cosine]:
            for i in range(last + 1):
                if evaluate_index(index, v, p_i=i) >= steps:
                    return float(whole), [], ["the %s reads %s[%d] of %d" % (
                        "cosine" if cosine else "sine", table, evaluate_index(index, v, p_i=i),
                        steps)]

    def entries(group, cosine):
        """The hypotheses on the entries of a group of points, for the
        sine (base S, slope C) or the cosine (base C, slope -S), as the
        code reads them, and their errors against sin(i/256), cos(i/256)."""
        (_, b_table, b_index), (_, d_table, d_index) = reads[cosine]
        base = [tables[b_table][0][evaluate_index(b_index, v, p_i=i)] for i in group]
        slope = [tables[d_table][0][evaluate_index(d_index, v, p_i=i)] for i in group]
        lines = []
        for name, rows in (("BASE", base), ("E" if cosine else "SLOPE", slope)):
            his = [r[0] for r in rows]
            los = [r[1] for r in rows]
            lines.append("/\\ %s_HI in [%s, %s] /\\ %s_LO in [%s, %s]" % (
                name, hex_of(min(his)), hex_of(max(his)), name, hex_of(min(los)),
                hex_of(max(los))))
        truth = [exact_sin_cos(i) for i in group]
        want_b, want_d = (1, 0) if cosine else (0, 1)
        be = max(pair_error(*r, t[want_b]) for r, t in zip(base, truth))
        de = max(pair_error(*r, t[want_d]) for r, t in zip(slope, truth))
        lines.append("/\\ BErr in [-%s, %s] /\\ DErr in [-%s, %s]" % (
            hex_of(be), hex_of(be), hex_of(de), hex_of(de)))
        return "\n  ".join(lines)

    cases = []
    # The sine at the first point: its value about r, binade by binade down to
    # the smallest rest the code lets through.
    smallest = v["accurate_smallest_rest"]
    high = 2.0**-9
    while high > smallest:
        low = max(high / 2, smallest)
        cases.append(("sine, i = 0, rh in [%s, %s]" % (hex_of(low), hex_of(high)),
                      "sin_cos_accurate_sin0.gappa",
                      dict(common, RH_LO=low, RH_HI=high, RL=high * 2**-52, I_LO=0, I_HI=0,
                           D_LO=low, D_HI=high, ENTRIES=entries([0], False)),
                      {"cosine": False, "I": {0}, "RH": (low, high), "RL": high * 2**-52,
                       "D": (low, high)}))
        high = low
    step = 2.0**-8
    for cosine in (False, True):
        groups = ([(0, 0)] if cosine else []) + list(doubling_groups(last))
        for i_lo, i_hi in groups:
            rh_lo, rh_hi = max(0.0, (i_lo - 0.5) * step), (i_hi + 0.5) * step
            d_lo = 0.0 if i_lo == 0 else -step / 2
            cases.append(("%s, i from %d to %d" % ("cosine" if cosine else "sine", i_lo, i_hi),
                          "sin_cos_accurate_%s.gappa" % ("cos" if cosine else "sin"),
                          dict(common, RH_LO=rh_lo, RH_HI=rh_hi, RL=rl_general, I_LO=i_lo,
                               I_HI=i_hi, D_LO=d_lo, D_HI=step / 2,
                               ENTRIES=entries(range(i_lo, i_hi + 1), cosine)),
                          {"cosine": cosine, "I": set(range(i_lo, i_hi + 1)),
                           "RH": (rh_lo, rh_hi), "RL": rl_general, "D": (d_lo, step / 2)}))
    failures += accurate_coverage(cases, turns_cases(1.0)[1])
    return float(whole), cases, failures


def exact_sin_cos(i):
    """sin(i/256) and cos(i/256) as exact rationals within 2^-280."""
    s, c = exact._sin_cos_fixed(exact.ONE * i // 256)
    return Fraction(s, exact.ONE), Fraction(c, exact.ONE)


def headed_pairs(name):
    """A table of the careful tables (elementary_tables.inc) as (hi, lo)."""
    text = open(os.path.join(SOURCE, "src/elementary/elementary_tables.inc")).read()
    body = re.search(r"constexpr Pair %s\[\w+\] = \{(.*?)\n\};" % name, text, re.DOTALL)
    return [(float.fromhex(a), float.fromhex(b)) for a, b in
            re.findall(r"\{(-?0x[0-9a-fp.+-]+), (-?0x[0-9a-fp.+-]+)\}", body.group(1))]


KERNELS["sin_cos_accurate"] = sin_cos_accurate_cases
KERNELS["turns"] = turns_cases


def two_over_pi_words():
    text = open(os.path.join(SOURCE, "src/elementary/elementary_tables.inc")).read()
    body = re.search(r"two_over_pi\[two_over_pi_words\] = \{(.*?)\};", text, re.DOTALL).group(1)
    return [int(w, 16) for w in re.findall(r"0x([0-9a-f]+)u", body)]


def leading_turns(a, words):
    """leading_turns of reduction.h in integers, as the code computes it:
    (hi, lo, quadrant, negative), or None where it gives up."""
    import struct
    bits = struct.unpack("<Q", struct.pack("<d", a))[0]
    exponent = bits >> 52
    significand = (bits & ((1 << 52) - 1)) | (1 << 52)
    first = exponent - 1013
    word, shift = first // 64, first % 64
    window = 0
    for t in range(4):
        w = words[word + t]
        if shift:
            w = ((w << shift) & (2**64 - 1)) | (words[word + t + 1] >> (64 - shift))
        window = (window << 64) | w
    product = significand * window
    quadrant = (product >> 254) & 3
    fraction = (product << 2) & (2**256 - 1)
    negative = fraction >> 255 != 0
    if negative:
        quadrant += 1
        fraction = (2**256 - fraction) & (2**256 - 1)
    quadrant &= 3
    if fraction == 0:
        return None
    lead = fraction.bit_length()  # the leading one is bit lead - 1
    top128 = (fraction << (256 - lead)) >> 128 if lead <= 256 else 0
    if 256 - lead >= 128:  # beyond the three words the code reads
        return None
    top, second = top128 >> 64, top128 & (2**64 - 1)
    scale = lead - 256
    hi = math.ldexp(top >> 11, scale - 53)
    rest = ((top & 0x7FF) << 42) | (second >> 22)
    lo = math.ldexp(rest, scale - 106)
    return hi, lo, quadrant, negative


def accurate_coverage(cases, turns, samples=1500):
    """Every argument the code sends to the accurate level lies in some
    proved case of the reduction (hi's binade, lo) and of the kernel (the
    side, the table point, rh, rl and rh - i/256), for both kernels where
    the reduction leaves r: on the edges of the table points, near
    multiples of pi/2, and on random arguments of every size."""
    kernel = descriptions.sin_cos_accurate()
    v = kernel.values
    run = Emulator(kernel)
    words = two_over_pi_words()
    rng = random.Random(34)
    quarter = v["below_quarter_pi"]
    points = [quarter, math.nextafter(quarter, math.inf), 2.0**-26, 2.0**-27]
    for i in range(202):
        x = (i + 0.5) / 256
        points += [x, math.nextafter(x, 0.0), math.nextafter(x, 1.0)]
    half_pi = float(exact.pi() / 2)
    for k in list(range(1, 60)) + [rng.randrange(1, 2**40) for _ in range(samples // 10)]:
        x = k * half_pi
        points += [x, math.nextafter(x, 0.0), math.nextafter(x, math.inf)]
    points += [math.exp(rng.uniform(math.log(0.7), 709.0)) for _ in range(samples)]
    points += [rng.uniform(0.7, 300.0) for _ in range(samples // 3)]
    points += [math.exp(rng.uniform(math.log(2.0**-27), math.log(0.8))) for _ in range(samples // 3)]
    missed = []
    for a in points:
        if a <= quarter:
            rh, rl = a, 0.0
        else:
            found = leading_turns(a, words)
            if found is None:
                continue
            hi, lo = found[:2]
            if not any(c[3]["H"][0] <= hi <= c[3]["H"][1] and 0 <= lo <= c[2]["L_HI"]
                       for c in turns):
                missed.append("turns: x = %s gives hi = %s, lo = %s outside every proved case"
                              % (a.hex(), hi.hex(), lo.hex()))
                continue
            r = run.run("turned_angle", hi=hi, lo=lo)
            rh, rl = r.hi, r.lo
        for cosine in (False, True):
            if not cosine and rh < v["accurate_smallest_rest"]:
                continue
            trace = {}
            parts = run.run("accurate_parts", trace, rh=rh, rl=rl)
            run.run("accurate_value", trace, p=parts, cosine=cosine)
            i = trace["i"]
            d = rh - i * v["sin_cos_step"]
            if not any(c[3]["cosine"] == cosine and i in c[3]["I"] and
                       c[3]["RH"][0] <= rh <= c[3]["RH"][1] and abs(rl) <= c[3]["RL"] and
                       c[3]["D"][0] <= d <= c[3]["D"][1] for c in cases):
                missed.append("sin_cos_accurate: x = %s sends the %s kernel i = %d, rh = %s, "
                              "rl = %s outside every proved case" % (
                                  a.hex(), "cosine" if cosine else "sine", i, rh.hex(), rl.hex()))
    return missed[:8]


# --- The accurate arctangent and arcsine -------------------------------

def accurate_table_errors(table):
    """|atan(i/256) - (hi + lo)| for each entry of the accurate kernel's
    table, rounded up, from Sollya at 300 bits."""
    lines = []
    for i, (hi, lo) in enumerate(table):
        lines.append('write("entry_%d ", round(abs(atan(%d / 256) - (%s + %s)), 53, RU), "\\n");'
                     % (i, i, hex_of(hi), hex_of(lo)))
    text = "prec = 300;\ndisplay = hexadecimal!;\n" + "\n".join(lines) + "\nquit;\n"
    from support import run
    status, output = run("sollya", text, ".sollya")
    found = dict(re.findall(r"^(entry_\d+) (0x[0-9a-f.]+p-?\d+|0)$", output, re.MULTILINE))
    if status != 0 or len(found) != len(table):
        raise SystemExit("sollya failed on the accurate table:\n" + output)
    return [float.fromhex(found["entry_%d" % i]) if found["entry_%d" % i] != "0" else 0.0
            for i in range(len(table))]


def accurate_series_error(coefficients, wmax):
    """A bound, relative to |w|, of atan w - w - w^3 P(w^2) for |w| <= wmax,
    P's coefficients as stored (the first two in two parts): each stored
    coefficient's distance from (-1)^k/(2k + 1), and the series' remainder,
    alternating and decreasing, below its first term. Exact rationals,
    rounded up."""
    w = Fraction(wmax)
    stored = [Fraction(coefficients[0]) + Fraction(coefficients[1]),
              Fraction(coefficients[2]) + Fraction(coefficients[3])] + \
        [Fraction(c) for c in coefficients[4:]]
    total = Fraction(0)
    for k, value in enumerate(stored, start=1):
        total += abs(value - Fraction((-1)**k, 2 * k + 1)) * w**(2 * k)
    k = len(stored) + 1
    total += w**(2 * k) / (2 * k + 1)
    return exact.up(total)


def pair_table(name):
    """A table of Pair entries of the careful tables, in order."""
    text = open(os.path.join(SOURCE, "src/elementary/elementary_tables.inc")).read()
    body = re.search(r"constexpr Pair %s\[\w+\] = \{(.*?)\n\};" % name, text, re.DOTALL)
    return [(float.fromhex(a), float.fromhex(b)) for a, b in
            re.findall(r"\{(-?0x[0-9a-fp.+-]+), (-?0x[0-9a-fp.+-]+)\}", body.group(1))]


def accurate_common(factor):
    """What every accurate case shares: the claim, the table and its errors,
    the series' bound, and the checks that the code reads the table as the
    proofs take it."""
    kernel = descriptions.accurate_inverse()
    v = kernel.values
    claim = v["accurate_inverse_bound"] / 2 * factor
    failures = []
    table = pair_table("atan_table")
    if len(table) != v["atan_steps"] or len(table) < 257:
        failures.append("the arctangent's table has %d entries, the code reads %d, the proofs "
                        "need 257" % (len(table), v["atan_steps"]))
    if v["accurate_step"] != 2.0**-8:
        failures.append("the table's step is %s, the proofs take 2^-8" % hex_of(v["accurate_step"]))
    # The rows as the code reads them for each point i, by the index of the
    # description's read: the proofs bound each against atan(i/256).
    reads = {s.index for s in all_statements(kernel.functions["accurate_ratio"].body)
             if isinstance(s, Entry) and s.table == "atan_table"}
    if len(reads) != 1:
        failures.append("the kernel reads its table at %s, not at one index" %
                        " and ".join(sorted(reads)))
    else:
        index = reads.pop()
        read = []
        for i in range(257):
            k = evaluate_index(index, v, i=i)
            if k >= len(table):
                failures.append("the kernel reads row %d of %d for the point %d" % (
                    k, len(table), i))
                break
            read.append(table[k])
        table = read
    coefficients = [v["accurate_tail[%d]" % k] for k in range(7)]
    wmax = 2.0**-9 + 2.0**-50
    common = {"CLAIM": claim, "WMAX": wmax, "EPS_R": accurate_series_error(coefficients, wmax),
              "HERR": exact.up(abs(exact.pi() / 2 - Fraction(v["half_pi.hi"]) -
                                   Fraction(v["half_pi.lo"])) + exact.SLACK)}
    for k in range(7):
        common["T%d" % k] = hex_double(coefficients[k])
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "templates")
    common["RATIO_DEFS"] = open(os.path.join(here, "accurate_ratio.defs")).read()
    common["RATIO_HINTS"] = open(os.path.join(here, "accurate_ratio.hints")).read()
    errors = accurate_table_errors(table) if not failures else []
    return kernel, claim, table, errors, common, failures


def accurate_entries(table, errors, i_lo, i_hi):
    rows = table[i_lo:i_hi + 1]
    return {"EH_LO": min(r[0] for r in rows), "EH_HI": max(r[0] for r in rows),
            "EL_LO": min(r[1] for r in rows), "EL_HI": max(r[1] for r in rows),
            "EA": max(errors[i_lo:i_hi + 1])}


def inverse_coverage(name, kernel, function, cases, least, most, edges, ratio_of):
    """Every argument the code sends to an accurate kernel lies in a proved
    case: its a, its table point c and the ratio's distance from c, on its
    side."""
    run = Emulator(kernel)

    def covers(a, domain, trace):
        ratio = ratio_of(a, trace)
        return domain["A"][0] <= a <= domain["A"][1] and \
            domain["C"][0] <= trace["c"] <= domain["C"][1] and \
            domain["H"][0] <= ratio - trace["c"] <= domain["H"][1] and \
            domain["near"] == trace["side near"]

    return coverage(name, run, function, cases, covers, least, most, edges)


def accurate_atan_cases(factor):
    kernel, claim, table, errors, common, failures = accurate_common(factor)
    if failures:
        return claim, [], failures
    step = 2.0**-8
    cases = []

    def case(name, template, a_lo, a_hi, i_lo, i_hi, near):
        values = dict(common, A_LO=a_lo, A_HI=a_hi, C_LO=i_lo * step, C_HI=i_hi * step,
                      H_LO=-step / 2, H_HI=step / 2, **accurate_entries(table, errors, i_lo, i_hi))
        cases.append((name, template, values, {"A": (a_lo, a_hi), "C": (i_lo * step, i_hi * step),
                                               "H": (-step / 2, step / 2), "near": near}))
    # Up to 1: the point 0 binade by binade from 2^-27, then the points 1 to
    # 256 by ranges of doubling width.
    for j in range(9, 27):
        case("atan near, a in [2^-%d, 2^-%d]" % (j + 1, j), "accurate_atan_near.gappa",
             2.0**-(j + 1), 2.0**-j, 0, 0, True)
    for i_lo, i_hi in doubling_groups(256):
        case("atan near, c = %d/256 to %d/256" % (i_lo, i_hi), "accurate_atan_near.gappa",
             (i_lo - 0.5) * step, min((i_hi + 0.5) * step, 1.0), i_lo, i_hi, True)
    # Beyond 1: the quotient q = 1/a rounded picks the point; a quotient
    # rounded to q_lo or more, q_hi or less, is 1/a within half the gap to
    # the double beside: a's range from that, in exact rationals rounded
    # outward.
    def far(name, q_lo, q_hi, i_lo, i_hi):
        most = Fraction(q_hi) + (Fraction(math.nextafter(q_hi, math.inf)) - Fraction(q_hi)) / 2
        least = Fraction(q_lo) - (Fraction(q_lo) - Fraction(math.nextafter(q_lo, 0.0))) / 2
        case(name, "accurate_atan_far.gappa", max(exact.down(1 / most), 1.0),
             min(exact.up(1 / least), 2.0**53), i_lo, i_hi, False)
    # The point 0 binade by binade of a, from 2^9 to 2^53.
    for j in range(9, 53):
        case("atan far, c = 0, a in [2^%d, 2^%d]" % (j, j + 1), "accurate_atan_far.gappa",
             2.0**j, 2.0**(j + 1), 0, 0, False)
    for i_lo, i_hi in doubling_groups(256):
        far("atan far, c = %d/256 to %d/256" % (i_lo, i_hi), (i_lo - 0.5) * step,
            min((i_hi + 0.5) * step, 1.0), i_lo, i_hi)
    edges = [1.0] + [(i + 0.5) * step for i in range(256)] + \
        [1 / ((i + 0.5) * step) for i in range(256)]

    def ratio_of(a, trace):
        return a if trace["side near"] else trace["inverse"]
    missed = inverse_coverage("accurate atan", kernel, "accurate_atan_positive",
                               [c[:3] + (c[3],) for c in cases], 2.0**-27, 2.0**53, edges,
                               ratio_of)
    return claim, cases, missed


KERNELS["accurate_atan"] = accurate_atan_cases


def sqrt_down(x):
    """The greatest double whose square is at most x (x a rational, x >= 0)."""
    x = Fraction(x)
    d = math.sqrt(float(x))
    while Fraction(d) ** 2 > x:
        d = math.nextafter(d, 0.0)
    while Fraction(math.nextafter(d, math.inf)) ** 2 <= x:
        d = math.nextafter(d, math.inf)
    return d


def accurate_asin_cases(factor):
    kernel, claim, table, errors, common, failures = accurate_common(factor)
    if failures:
        return claim, [], failures
    v = kernel.values
    step = 2.0**-8
    root_two = v["inverse_root_two"]
    widen = Fraction(1, 2**40)
    cases = []
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "templates")
    common = dict(common, ROOT_HINTS=open(os.path.join(here, "accurate_asin_root.hints")).read())

    def root_range(a_lo, a_hi):
        """sqrt(1 - a^2) over [a_lo, a_hi], widened by 2^-40 each way, which
        holds the code's sqrt(cos_square_hi) too."""
        return (exact.down(Fraction(sqrt_down(1 - Fraction(a_hi) ** 2)) * (1 - widen)),
                exact.up(Fraction(exact.sqrt_up(1 - Fraction(a_lo) ** 2)) * (1 + widen)))

    def case(name, template, a_lo, a_hi, i_lo, i_hi, near):
        rt_lo, rt_hi = root_range(a_lo, a_hi)
        values = dict(common, A_LO=a_lo, A_HI=a_hi, C_LO=i_lo * step, C_HI=i_hi * step,
                      H_LO=-step / 2, H_HI=step / 2, RT_LO=rt_lo, RT_HI=rt_hi,
                      **accurate_entries(table, errors, i_lo, i_hi))
        cases.append((name, template, values, {"A": (a_lo, a_hi), "C": (i_lo * step, i_hi * step),
                                               "H": (-step / 2, step / 2), "near": near}))

    # The ratio the code rounds lies within 2^-50 of the true one, u; a from
    # u's range in exact rationals rounded outward: a = u / sqrt(1 + u^2) up
    # to 1/sqrt(2), 1 / sqrt(1 + u^2) beyond.
    def u_range(i_lo, i_hi):
        return (Fraction((i_lo - 0.5) * step) * (1 - Fraction(1, 2**50)),
                Fraction((i_hi + 0.5) * step) * (1 + Fraction(1, 2**50)))

    for j in range(9, 26):
        case("asin near, a in [2^-%d, 2^-%d]" % (j + 1, j), "accurate_asin_near.gappa",
             2.0**-(j + 1), 2.0**-j, 0, 0, True)
    for i_lo, i_hi in doubling_groups(256):
        u_lo, u_hi = u_range(i_lo, i_hi)
        a_lo = exact.down(u_lo / Fraction(exact.sqrt_up(1 + u_lo ** 2)))
        a_hi = min(exact.up(u_hi / Fraction(sqrt_down(1 + u_hi ** 2))), root_two)
        case("asin near, c = %d/256 to %d/256" % (i_lo, i_hi), "accurate_asin_near.gappa",
             a_lo, a_hi, i_lo, i_hi, True)
    beyond = math.nextafter(root_two, 1.0)
    largest = math.nextafter(1.0, 0.0)
    # The point 0 binade by binade of 1 - a, up to 1 - 2^-53.
    for j in range(18, 53):
        case("asin far, c = 0, 1 - a in [2^-%d, 2^-%d]" % (j + 1, j), "accurate_asin_far.gappa",
             1 - 2.0**-j, 1 - 2.0**-(j + 1) if j < 52 else largest, 0, 0, False)
    for i_lo, i_hi in doubling_groups(256):
        u_lo, u_hi = u_range(i_lo, i_hi)
        a_lo = max(exact.down(1 / Fraction(exact.sqrt_up(1 + u_hi ** 2))), beyond)
        a_hi = min(exact.up(1 / Fraction(sqrt_down(1 + u_lo ** 2))), largest)
        case("asin far, c = %d/256 to %d/256" % (i_lo, i_hi), "accurate_asin_far.gappa",
             a_lo, a_hi, i_lo, i_hi, False)
    edges = [root_two, beyond, largest, float.fromhex("0x1.fffdbffebbfe9p-1")]
    for i in range(257):
        u = (i + 0.5) * step
        edges += [u / math.sqrt(1 + u * u), 1 / math.sqrt(1 + u * u)]

    def ratio_of(a, trace):
        return a / trace["root"] if trace["side near"] else trace["root"] / a
    missed = inverse_coverage("accurate asin", kernel, "accurate_asin_positive", cases,
                               2.0**-26, largest, edges, ratio_of)
    return claim, cases, missed


KERNELS["accurate_asin"] = accurate_asin_cases
