"""The cases of each quick kernel's proof: for each range of arguments and
table entries, the template and the values that fill it in."""

import math
import os
import re
from fractions import Fraction

import descriptions
import exact
from describe import Entry
from descriptions import SOURCE
from support import code_constants, hex_of, merged, sollya_bounds, up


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
    return eval(expression.replace("/", "//"), {"__builtins__": {}}, scope) & 0xFFFFFFFF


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
    if len(circle) != steps:
        failures.append("the circle table has %d entries, the code reads %d" % (len(circle), steps))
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
    cases = [("reduction", "reduction.gappa",
              dict(values, RMAX=rmax, STEP=bound["step"], ER=er, RL=rl_general,
                   LIMIT=v["quick_limit"], C=v["circle_steps_per_radian"]))]
    common = {"S0": s[0], "S1": s[1], "S2": s[2], "C0": c[0], "C1": c[1], "C2": c[2],
              "ER": er, "EPS_C": bound["cos"], "CLAIM": claim}

    # Every pair of entries the kernel reads, by the index expressions of the
    # description, for every k mod the circle, against sin and cos of k steps.
    index_s = entry_index(kernel, "quick_value", "s")
    index_c = entry_index(kernel, "quick_value", "c")
    reads = []
    for k in range(steps):
        true_s, true_c = exact.sin_steps(k, steps)
        read_s = circle[evaluate_index(index_s, v, k=k) % len(circle)]
        read_c = circle[evaluate_index(index_c, v, k=k) % len(circle)]
        errors = [abs(Fraction(h) + Fraction(t) - value) + exact.SLACK
                  for (h, t), value in ((read_s, true_s), (read_c, true_c))]
        for (h, t), value, what in ((read_s, true_s, "sine"), (read_c, true_c, "cosine")):
            if abs(Fraction(h) + Fraction(t) - value) > abs(value) * Fraction(1, 2**70) + \
                    exact.SLACK:
                failures.append("the %s entry the code reads for k = %d lies %.3g from "
                                "its value %.17g" % (what, k, float(Fraction(h) + Fraction(t) -
                                                                    value), float(value)))
        reads.append((k, read_s, read_c, true_s, errors))
    if failures:
        return claim, cases, failures[:8]

    def extents(group, which):
        heads = [r[which][0] for r in group]
        return (min(heads), max(heads), max(abs(r[which][1]) for r in group),
                exact.up(max(r[4][which - 1] for r in group)))

    # The entries where the sine is 0: the value is about r, so r is taken
    # binade by binade down to the smallest rest, on either side of 0.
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
                                   TS=exact.up((Fraction(hi) + Fraction(rl)) ** 2 / 2))))
    # Every other entry, by its distance j from the nearest zero of the sine
    # in ranges of doubling width, and by quarter of the circle (where the
    # signs of S and C stay the same).
    quarter = steps // 4
    for q in range(4):
        for j_lo, j_hi in doubling_groups(quarter):
            group = [r for r in reads if r[3] != 0 and r[0] // quarter == q and
                     j_lo <= min(r[0] % (2 * quarter), 2 * quarter - r[0] % (2 * quarter)) <= j_hi]
            if not group:
                continue
            sh_lo, sh_hi, st, serr = extents(group, 1)
            ch_lo, ch_hi, ct, cerr = extents(group, 2)
            cases.append(("k from %d to %d" % (min(r[0] for r in group), max(r[0] for r in group)),
                          "sin_cos.gappa",
                          dict(common, SH_LO=sh_lo, SH_HI=sh_hi, ST=st, SERR=serr,
                               CH_LO=ch_lo, CH_HI=ch_hi, CT=ct, CERR=cerr,
                               RH_LO=-rmax, RH_HI=rmax, RL=rl_general, EPS_S=bound["sin"],
                               TC=exact.up(Fraction(rmax) + Fraction(rl_general)),
                               TS=exact.up((Fraction(rmax) + Fraction(rl_general)) ** 2 / 2))))
    covered = sum(1 for r in reads if r[3] != 0)
    return claim, cases, failures


# The two sides of the arctangent: which generated proof, and what Gappa is
# told of w's numerator and denominator.
SIDES = {
    "near": {"FILE": "atan_near.gappa", "SUM": "result", "FAR_VALUE": "", "FAR_HINT": "",
             "N": "a - c", "D": "1 + a * c", "CLOSE": "a - c in [-1b-9, 1b-9]",
             "HINTS": "DErr -> ((1 + product - dh) + product_error) - dl;"},
    "far": {"FILE": "atan_far.gappa", "SUM": "near", "FAR_VALUE": "MF = result_hi + result_lo;",
            "FAR_HINT": "MF - R -> (result_lo - ((far_lo + hl) - near_lo)) - (M - K) - HErr;",
            "N": "1 - a * c", "D": "a + c", "CLOSE": "1 - a * c in [-@N_MAX@, @N_MAX@]",
            "HINTS": "n - product_error -> 1 - a * c;\n"
                     "(n - nh) - product_error -> (n - product_error) - nh;\n"
                     "DErr -> 0;"},
}
# Beyond 512 the point is 0: the code's steps give w = 1/a exactly.
SIDES["far, c = 0"] = dict(SIDES["far"], CLOSE="Cc in [0, 0]")


def inverse_kernel(source, factor, name, letter):
    """An inverse function's tail coefficients as the templates name them
    (letter 0, 1, 2), the claim (half the code's bound, times factor) and
    Sollya's bounds of the tail polynomial."""
    code = descriptions.arctangent().values
    values = {"%s%d" % (letter, k): code["%s_tail_coefficients[%d]" % (name, k)]
              for k in range(3)}
    claim = code["quick_%s_bound" % name] / 2 * factor
    return values, claim, sollya_bounds(name + ".sollya", values)


def atan_cases(factor, source=SOURCE):
    coefficients, claim, bound = inverse_kernel(source, factor, "atan", "T")
    widen = 1 + 2**-40
    w_max = 2**-9 * (1 + 2**-30)
    common = merged(coefficients, EPS_A=bound["atan"])
    near = merged(common, SIDES["near"], GOAL="|(M - K) / K| <= %s" % hex_of(claim))
    far = merged(common, SIDES["far"], GOAL="|(MF - R) / R| <= %s" % hex_of(claim))
    cases = []

    def table(i_lo, i_hi):
        if i_hi == 0:
            return {"TH_LO": 0.0, "TH_HI": 0.0, "TL": 0.0, "TERR": 0.0}
        a_lo, a_hi = math.atan(i_lo / 256), math.atan(i_hi / 256)
        return {"TH_LO": a_lo / widen, "TH_HI": a_hi * widen, "TL": a_hi * 2**-53,
                "TERR": a_hi * 2**-106}

    # a up to 2^-9: c = 0 and w = a, binade by binade.
    for j in range(9, 27):
        low, high = 2.0**-(j + 1), 2.0**-j
        cases.append(("a in [2^-%d, 2^-%d]" % (j + 1, j), near["FILE"],
                      merged(near, table(0, 0), A_LO=low, A_HI=high, C_LO=0.0, C_HI=0.0,
                             W_LO=low, W_HI=high, EPS_A=bound["atan_binade_%d" % j])))
    # a up to 1: c = i/256, w = (a - c)/(1 + a c), by ranges of i.
    i_lo = 1
    while i_lo <= 256:
        i_hi = {1: 1, 2: 2}.get(i_lo, min(2 * (i_lo - 1), 256))
        cases.append(("a up to 1, c = %d/256 to %d/256" % (i_lo, i_hi), near["FILE"],
                      merged(near, table(i_lo, i_hi), A_LO=(i_lo - 0.5) / 256,
                             A_HI=min((i_hi + 0.5) / 256, 1.0), C_LO=i_lo / 256,
                             C_HI=i_hi / 256, W_LO=-w_max, W_HI=w_max)))
        i_lo = i_hi + 1
    # a beyond 1, binade by binade: c = i/256 nearest 1/a, or 0 from 512.
    for e in range(0, 53):
        a_lo, a_hi = 2.0**e, 2.0**(e + 1)
        # The quotient 256/a is rounded before its nearest point is taken:
        # one point more on either side covers that.
        i_hi = min(256, int(256 / a_lo + 0.5) + 1) if a_lo < 1024 else 0
        i_lo = max(int(256 / a_hi + 0.5) - 1, 0)
        w = {"W_LO": 1 / a_hi / widen, "W_HI": 1 / a_lo * widen} if i_hi == 0 else \
            {"W_LO": -w_max, "W_HI": w_max}
        tab = table(max(i_lo, 1), i_hi) if i_hi > 0 else table(0, 0)
        if i_lo == 0 and i_hi > 0:
            tab["TH_LO"] = 0.0
        side = far if i_hi > 0 else merged(far, SIDES["far, c = 0"])
        cases.append(("a in [2^%d, 2^%d], c = %d/256 to %d/256" % (e, e + 1, i_lo, i_hi),
                      side["FILE"],
                      merged(side, tab, w, A_LO=a_lo, A_HI=a_hi, C_LO=i_lo / 256,
                             C_HI=i_hi / 256, N_MAX=a_hi / 512 * (1 + 2**-40))))
    return claim, cases, []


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
    return "\n".join(lines)


def asin_cases(factor, source=SOURCE):
    kernel = descriptions.arctangent()
    v = kernel.values
    claim = v["quick_asin_bound"] / 2 * factor
    failures = []
    table = expansion_table("asin_expansion")
    points = v["asin_points"]
    step = v["expansion_step"]
    if len(table) != points:
        return claim, [], ["the expansion table has %d entries, the code reads %d" % (
            len(table), points)]
    root_two = v["inverse_root_two"]
    # The last point the near side reaches, and the far side: sh at most
    # sqrt((1 - 1/sqrt(2))/2) < 0.3827.
    near_last = int(root_two / step + 0.5)
    far_last = int(math.sqrt((1 - root_two) / 2) / step + 0.5) + 1
    if near_last >= points:
        return claim, [], ["the near side reads point %d of %d" % (near_last, points)]
    # The polynomial errors, entry by entry, and for the point 0 by binade.
    lines = []
    for i in range(points):
        r = table[i]
        lines.append(
            "p = %s + %s + (%s + %s) * x + x^2 * (%s + x * (%s + x * (%s + x * (%s + x * (%s + x * %s)))));\n"
            "e = supnorm(p, asin(%d / 512 + x), [-H; H], absolute, 2^-10);\n"
            'write("point_%d ", round(sup(e), 53, RU), "\\n");' % (
                tuple(hex_of(x) for x in r) + (i, i)))
    r = table[0]
    zero = "p = %s + %s + (%s + %s) * x + x^2 * (%s + x * (%s + x * (%s + x * (%s + x * (%s + x * %s)))));" % tuple(hex_of(x) for x in r)
    lines.append(zero)
    for j in range(10, 27):
        lines.append(
            "e = supnorm(p, asin(x), [2^-%d; 2^-%d], absolute, 2^-10);\n"
            'write("binade_%d ", round(sup(e), 53, RU), "\\n");' % (j + 1, j, j))
    bound = sollya_bounds("asin.sollya", {"ENTRIES": "\n".join(lines)})
    widen = 1 + 2**-40
    r_max = 2**-10 * (1 + 2**-30)

    def tq(rows):  # the bound of P''/2 over |h| <= r_max
        return up(max(sum(k * (k - 1) / 2 * abs(row[2 + k]) * r_max ** (k - 2)
                          for k in range(2, 8)) for row in rows))

    common = {"CLAIM": claim}
    cases = []
    # Near, point 0: a up to 2^-10, binade by binade.
    for j in range(10, 26):
        low, high = 2.0**-(j + 1), 2.0**-j
        cases.append(("near, a in [2^-%d, 2^-%d]" % (j + 1, j), "asin_near.gappa",
                      merged(common, A_LO=low, A_HI=high, C_LO=0.0, C_HI=0.0, H_LO=low,
                             H_HI=high, HL=high * 2**-26, ENTRY=entry_ranges([table[0]]),
                             EPS_P=bound["binade_%d" % j])))
    # Near, the points 1 to near_last by ranges of doubling width.
    for i_lo, i_hi in doubling_groups(near_last):
        rows = table[i_lo:i_hi + 1]
        a_lo = (i_lo - 0.5) * step
        a_hi = min((i_hi + 0.5) * step, root_two)
        cases.append(("near, c = %d/512 to %d/512" % (i_lo, i_hi), "asin_near.gappa",
                      merged(common, A_LO=a_lo, A_HI=a_hi, C_LO=i_lo * step, C_HI=i_hi * step,
                             H_LO=-step / 2, H_HI=step / 2, HL=step / 2 * 2**-26,
                             ENTRY=entry_ranges(rows),
                             EPS_P=max(bound["point_%d" % i] for i in range(i_lo, i_hi + 1)))))
    # Far: a beyond 1/sqrt(2), s = sqrt((1 - a)/2), from 2^-27 (a = 1 - 2^-53).
    def far(name, s_lo, s_hi, i_lo, i_hi, h_lo, h_hi):
        rows = table[i_lo:i_hi + 1]
        a_lo = max(1 - 2 * (s_hi * widen) ** 2, root_two)
        a_hi = min(1 - 2 * (s_lo / widen) ** 2, 1 - 2**-53)
        cases.append((name, "asin_far.gappa",
                      merged(common, A_LO=a_lo, A_HI=a_hi, S_LO=s_lo / widen, S_HI=s_hi * widen,
                             C_LO=i_lo * step, C_HI=i_hi * step, H_LO=h_lo, H_HI=h_hi,
                             HL=max(abs(h_lo), abs(h_hi)) * 2**-26, SL=s_hi * widen * 2**-26,
                             ENTRY=entry_ranges(rows), TQ=tq(rows),
                             EPS_P=max(bound["point_%d" % i] for i in range(i_lo, i_hi + 1)))))
    far("far, c = 0", 2.0**-27, step / 2, 0, 0, 2.0**-27 / widen, step / 2)
    for i_lo, i_hi in doubling_groups(far_last):
        far("far, c = %d/512 to %d/512" % (i_lo, i_hi), (i_lo - 0.5) * step,
            min((i_hi + 0.5) * step, math.sqrt((1 - root_two) / 2) * widen), i_lo, i_hi,
            -step / 2, step / 2)
    return claim, cases, failures


KERNELS = {"sin_cos": sin_cos_cases, "atan": atan_cases, "asin": asin_cases}
