"""The cases of each quick kernel's proof: for each range of arguments and
table entries, the template and the values that fill it in."""

import math
import os
import re

from support import code_constants, hex_of, merged, sollya_bounds, up


def sin_cos_cases(source, factor):
    code = code_constants(os.path.join(source, "src/elementary/sin_cos.cpp"))
    tables = open(os.path.join(source, "src/elementary/quick_tables.inc")).read()
    parts = [float.fromhex(v) for v in re.search(
        r"circle_step_parts\[3\] = \{([^}]*)\}", tables).group(1).split(",")]
    entries = [(float.fromhex(a), float.fromhex(b)) for a, b in re.findall(
        r"\{(-?0x[0-9a-fp.+-]+), (-?0x[0-9a-fp.+-]+)\}", tables.split("circle[circle_steps]")[1]
        .split("};")[0])]
    # The kernel's error analysis covers entries 0 to 256; the others are
    # the same values with a sign, as the reflections of the circle give.
    for k in range(1024):
        a, b = entries[k]
        ra, rb = entries[(512 - k) % 1024]
        na, nb = entries[(k + 512) % 1024]
        if (a, b) != (ra, rb) or (a, b) != (-na, -nb):
            raise SystemExit("the circle table is not symmetric at entry %d" % k)
    s, c = code["sin_tail_coefficients"], code["cos_tail_coefficients"]
    claim = code["quick_sin_cos_bound"] / 2 * factor
    values = {"S0": s[0], "S1": s[1], "S2": s[2], "C0": c[0], "C1": c[1], "C2": c[2],
              "P0": parts[0], "P1": parts[1], "P2": parts[2]}
    bound = sollya_bounds("sin_cos.sollya", values)
    step = math.pi / 512
    rmax = step / 2 * (1 + 2**-20)
    smallest = code["quick_smallest_rest"]
    er = 2**-114
    rl_general = 2**-62 + 2**-68
    cases = [("reduction", "reduction.gappa", dict(values, RMAX=rmax, STEP=up(bound["step"]),
                                                   ER=er, RL=rl_general))]
    common = {"S0": s[0], "S1": s[1], "S2": s[2], "C0": c[0], "C1": c[1], "C2": c[2],
              "ER": er, "EPS_C": bound["cos"], "CLAIM": claim}

    def entry_ranges(low, high):
        """S and C over entries low to high, with their heads and tails."""
        s_lo, s_hi = math.sin(low * step), math.sin(high * step)
        c_lo, c_hi = math.cos(high * step), math.cos(low * step)
        widen = 1 + 2**-40
        return {"SH_LO": s_lo * (1 - 2**-26) / widen, "SH_HI": s_hi * (1 + 2**-26) * widen,
                "ST": s_hi * 2**-26 * widen, "SERR": s_hi * 2**-79 * widen,
                "CH_LO": max(c_lo * (1 - 2**-26) / widen - 2**-60, 0.0),
                "CH_HI": c_hi * (1 + 2**-26) * widen,
                "CT": c_hi * 2**-26 * widen, "CERR": c_hi * 2**-79 * widen}

    # The entries where the sine or cosine is 0 (S = 0, C = +-1): the value
    # is about r, so r is taken binade by binade down to the smallest rest.
    zero = {"SH_LO": 0.0, "SH_HI": 0.0, "ST": 0.0, "SERR": 0.0, "CH_LO": 1.0, "CH_HI": 1.0,
            "CT": 0.0, "CERR": 0.0}
    j = 9
    while 2.0**-(j + 1) >= smallest:
        high = rmax if j == 9 else 2.0**-j
        low = 2.0**-(j + 1)
        rl = 2**-53 * high + 2**-68
        cases.append(("sin r, |r| in [2^-%d, %s]" % (j + 1, "pi/1024" if j == 9 else "2^-%d" % j),
                      "sin_cos.gappa",
                      dict(common, **zero, RH_LO=low, RH_HI=high, RL=rl,
                           EPS_S=bound["sin_binade_%d" % j] if j > 9 else bound["sin"],
                           TC=high + rl, TS=(high + rl) ** 2 / 2)))
        j += 1
    # Every other entry, in ranges of doubling width.
    low = 1
    while low <= 256:
        high = 1 if low == 1 else min(2 * low - 1, 256) if low > 2 else 2
        high = {1: 1, 2: 2}.get(low, min(2 * (low - 1), 256))
        name = "entries %d to %d" % (low, high)
        cases.append((name, "sin_cos.gappa",
                      dict(common, **entry_ranges(low, high), RH_LO=-rmax, RH_HI=rmax,
                           RL=rl_general, EPS_S=bound["sin"], TC=rmax + rl_general,
                           TS=(rmax + rl_general) ** 2 / 2)))
        low = high + 1
    return claim, cases


# The two sides of the arctangent: how the code makes w's numerator and
# denominator, and what Gappa is told of them.
SIDES = {
    "near": {"INPUTS": "product rnd= a * c;\n"
                       "product_error = a * c - product;\n"
                       "nh = a - c;\n"
                       "nl = 0;\n"
                       "dh rnd= 1 + product;\n"
                       "dl = rnd((1 + product - dh) + product_error);",
             "N": "a - c", "D": "1 + a * c", "CLOSE": "a - c in [-1b-9, 1b-9]",
             "HINTS": "DErr -> ((1 + product - dh) + product_error) - dl;"},
    "far": {"INPUTS": "product rnd= c * a;\n"
                      "product_error = c * a - product;\n"
                      "n = 1 - product;\n"
                      "nh rnd= n - product_error;\n"
                      "nl = (n - nh) - product_error;\n"
                      "dh rnd= a + c;\n"
                      "dl = c - (dh - a);",
            "N": "1 - a * c", "D": "a + c", "CLOSE": "1 - a * c in [-@N_MAX@, @N_MAX@]",
            "HINTS": "n - product_error -> 1 - a * c;\n"
                     "(n - nh) - product_error -> (n - product_error) - nh;\n"
                     "c - (dh - a) -> (a + c) - dh;\n"
                     "DErr -> 0;"},
    # Beyond 512 the point is 0: the code's steps give w = 1/a exactly.
    "far, c = 0": {"INPUTS": "nh = 1;\nnl = 0;\ndh = a;\ndl = 0;",
                   "N": "1", "D": "a", "CLOSE": "Cc in [0, 0]", "HINTS": "DErr -> 0;"},
}


def inverse_kernel(source, factor, name, letter):
    """An inverse function's tail coefficients as the templates name them
    (letter 0, 1, 2), the claim (half the code's bound, times factor) and
    Sollya's bounds of the tail polynomial."""
    code = code_constants(os.path.join(source, "src/elementary/arctangent.cpp"))
    values = {"%s%d" % (letter, k): v for k, v in enumerate(code[name + "_tail_coefficients"])}
    claim = code["quick_%s_bound" % name] / 2 * factor
    return values, claim, sollya_bounds(name + ".sollya", values)


def atan_cases(source, factor):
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
        cases.append(("a in [2^-%d, 2^-%d]" % (j + 1, j), "atan.gappa",
                      merged(near, table(0, 0), A_LO=low, A_HI=high, C_LO=0.0, C_HI=0.0,
                             W_LO=low, W_HI=high, EPS_A=bound["atan_binade_%d" % j])))
    # a up to 1: c = i/256, w = (a - c)/(1 + a c), by ranges of i.
    i_lo = 1
    while i_lo <= 256:
        i_hi = {1: 1, 2: 2}.get(i_lo, min(2 * (i_lo - 1), 256))
        cases.append(("a up to 1, c = %d/256 to %d/256" % (i_lo, i_hi), "atan.gappa",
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
                      "atan.gappa",
                      merged(side, tab, w, A_LO=a_lo, A_HI=a_hi, C_LO=i_lo / 256,
                             C_HI=i_hi / 256, N_MAX=a_hi / 512 * (1 + 2**-40))))
    return claim, cases


# The two rotations of the arcsine: the lines of asin.gappa that differ.
ROTATIONS = {
    "sine": {"LEAD": "ah * ph - shh * c",
             "REST": "rnd(rnd(rnd(al * ph) - rnd(shl * c)) + rnd(rnd(a * pt) - rnd(sl * c)))",
             "RESTE": "(al * ph - shl * c) + (a * pt - sl * c)",
             "U": "a * (ph + pt + PErr) - S * c",
             "UERR": "(SErr * c - a * PErr)"},
    "cosine": {"LEAD": "ah * c - shh * qh",
               "REST": "rnd(rnd(rnd(al * c) - rnd(shl * qh)) - rnd(rnd(sh * qt) + rnd(sl * qh)))",
               "RESTE": "(al * c - shl * qh) - (sh * qt + sl * qh)",
               "U": "a * c - S * (qh + qt + QErr)",
               "UERR": "(sl * qt + S * QErr + SErr * (qh + qt))"},
}


def asin_cases(source, factor):
    coefficients, claim, bound = inverse_kernel(source, factor, "asin", "B")
    widen = 1 + 2**-40
    # |asin a - theta| <= (1/512) / sqrt(1 - x^2) for x up to a little past
    # 1/sqrt(2), and |u| = |sin(asin a - theta)| no more.
    u_max = 2**-9 * widen / math.sqrt(1 - 0.7091**2)
    root_two = float.fromhex("0x1.6a09e667f3bcdp-1")
    common = merged(coefficients, EPS_B=bound["asin"], UMAX=u_max, CLAIM=claim, SHL=2**-26,
                    SQE=2**-54)
    none = {"PH_LO": 0.0, "PH_HI": 0.0, "PT": 0.0, "PERR": 0.0,
            "QH_LO": 0.0, "QH_HI": 0.0, "QT": 0.0, "QERR": 0.0}

    def root(c):  # sqrt(1 - c^2)
        return math.sqrt(1 - c * c)

    def headed(prefix, c_lo, c_hi):
        hi, lo = root(c_lo), root(c_hi)
        return {prefix + "H_LO": lo * (1 - 2**-26) / widen, prefix + "H_HI": hi * (1 + 2**-26) * widen,
                prefix + "T": hi * 2**-26 * widen, prefix + "ERR": hi * 2**-79 * widen}

    def roots(a_lo, a_hi):  # sqrt(1 - a^2), and the rounded one's root
        return {"S_LO": root(a_hi) / (1 + 2**-50), "S_HI": root(a_lo) * (1 + 2**-50)}

    def angle(lo, hi):
        return {"TH_LO": lo / widen, "TH_HI": hi * widen, "TL": hi * 2**-53, "TERR": hi * 2**-106}

    def groups(last):
        low = 1
        while low <= last:
            high = {1: 1, 2: 2}.get(low, min(2 * (low - 1), last))
            yield low, high
            low = high + 1

    cases = []
    # Up to 2^-9: theta = 0 and u = a, binade by binade.
    for j in range(9, 26):
        low, high = 2.0**-(j + 1), 2.0**-j
        cases.append(("a in [2^-%d, 2^-%d]" % (j + 1, j), "asin.gappa",
                      merged(common, ROTATIONS["sine"], none, angle(0.0, 0.0), PH_LO=1.0, PH_HI=1.0,
                           A_LO=low, A_HI=high,
                           AL=high * 2**-26, C_LO=0.0, C_HI=0.0, **roots(low, high),
                           EPS_B=bound["asin_binade_%d" % j])))
    # Up to 1/sqrt(2): sin theta = c = i/256 nearest a.
    for i_lo, i_hi in groups(181):
        a_lo, a_hi = (i_lo - 0.5) / 256, min((i_hi + 0.5) / 256, root_two)
        c_lo, c_hi = i_lo / 256, i_hi / 256
        cases.append(("a up to 1/sqrt(2), sin theta = %d/256 to %d/256" % (i_lo, i_hi),
                      "asin.gappa",
                      merged(common, ROTATIONS["sine"], none, headed("P", c_lo, c_hi),
                           angle(math.asin(c_lo), math.asin(c_hi)), A_LO=a_lo, A_HI=a_hi,
                           AL=a_hi * 2**-26, C_LO=c_lo, C_HI=c_hi, **roots(a_lo, a_hi))))
    # Beyond: cos theta = c = j/256 nearest s = sqrt(1 - a^2), itself within
    # 2^-52 of its value.
    # s up to 1/512: cos theta = 0, binade by binade of s (down to 2^-26,
    # where a reaches 1 - 2^-53).
    for k in range(9, 26):
        s_lo, s_hi = 2.0**-(k + 1), 2.0**-k * (widen if k == 9 else 1.0)
        a_lo, a_hi = root(s_hi), min(root(s_lo), 1 - 2**-53)
        cases.append(("a beyond 1/sqrt(2), cos theta = 0, s in [2^-%d, 2^-%d]" % (k + 1, k),
                      "asin.gappa",
                      merged(common, ROTATIONS["cosine"], none, headed("Q", 0.0, 0.0),
                             angle(math.pi / 2, math.pi / 2), A_LO=a_lo, A_HI=a_hi,
                             AL=2**-26, C_LO=0.0, C_HI=0.0,
                             S_LO=s_lo / (1 + 2**-50), S_HI=s_hi * (1 + 2**-50),
                             SQE=min(2**-54, ((1 - a_lo) * widen) ** 2))))
    # Beyond: cos theta = c = j/256 nearest s = sqrt(1 - a^2), itself within
    # 2^-52 of its value.
    for j_lo, j_hi in groups(181):
        s_lo = (j_lo - 0.5) / 256 / widen
        s_hi = (j_hi + 0.5) / 256 * widen
        a_lo = max(root(min(s_hi, 1.0)), root_two)
        a_hi = root(s_lo)
        c_lo, c_hi = j_lo / 256, j_hi / 256
        cases.append(("a beyond 1/sqrt(2), cos theta = %d/256 to %d/256" % (j_lo, j_hi),
                      "asin.gappa",
                      merged(common, ROTATIONS["cosine"], none, headed("Q", c_lo, c_hi),
                             angle(math.acos(c_hi), math.acos(c_lo)), A_LO=a_lo, A_HI=a_hi,
                             AL=2**-26, C_LO=c_lo, C_HI=c_hi, **roots(a_lo, a_hi))))
    return claim, cases


KERNELS = {"sin_cos": sin_cos_cases, "atan": atan_cases, "asin": asin_cases}
