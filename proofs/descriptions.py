"""The quick kernels, each described once: proofs/generate.py writes from
these both the C++ (src/elementary/*_quick.inc) and the code part of each
Gappa proof (proofs/*.gappa, from proofs/templates/). See describe.py for
what each item means."""

import os
import re

from describe import Branch, Call, Constant, Cpp, Entry, Function, Kernel, Let, Return, Set, \
    Transform

h = float.fromhex
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)


def table_values():
    """The constants of the tables the kernels read, by name, from the files
    make_tables writes."""
    values = {}
    for name in ("quick_tables.inc", "elementary_tables.inc"):
        text = open(os.path.join(SOURCE, "src/elementary", name)).read()
        for n, body in re.findall(r"constexpr double (\w+)\[\d+\] = \{([^}]*)\}", text):
            for k, v in enumerate(body.split(",")):
                values["%s[%d]" % (n, k)] = float.fromhex(v.strip())
        for n, v in re.findall(r"constexpr double (\w+) = (-?0x[0-9a-fp.+-]+);", text):
            values[n] = float.fromhex(v)
        for n, v in re.findall(r"constexpr int (\w+) = (\d+);", text):
            values[n] = int(v)
        for n, hi, lo in re.findall(r"constexpr Pair (\w+) = \{(\S+), (\S+)\};", text):
            values[n + ".hi"], values[n + ".lo"] = float.fromhex(hi), float.fromhex(lo)
    text = open(os.path.join(SOURCE, "src/elementary/tables.h")).read()
    for n, v in re.findall(r"constexpr double (\w+) = (0x[0-9a-fp.+-]+);", text):
        values[n] = float.fromhex(v)
    return values


# Edits applied to every description made, for the proofs' canned edits
# (edits.py): each a function of the kernel, which changes it in place.
EDITS = []


def edited(kernel):
    for edit in EDITS:
        edit(kernel)
    kernel.refresh()
    return kernel


def sin_cos():
    return edited(Kernel("sin_cos", "sine and cosine kernels", [
        Constant("quick_sin_cos_bound", h("0x1p-65"), comment=(
            "x = k pi/512 + r with k a whole number and |r| <= pi/1024 (a hair more),\n"
            "and with S = sin(k pi/512), C = cos(k pi/512) = sin((k + 256) pi/512):\n"
            "  sin x = S cos r + C sin r = S + C r + S (cos r - 1) + C (sin r - r).\n"
            "The cosine is the same sum 256 steps on, so one table of the circle serves\n"
            "both with no quadrants and no signs. S + C r is the leading part, made\n"
            "exact from C's head of 26 bits and r's split; everything else is a small\n"
            "correction in one double. proofs/sin_cos.gappa proves the relative error\n"
            "at most half the bound below, reduction included; the other half leaves\n"
            "room for the rounding of the test itself.")),
        Constant("quick_limit", h("0x1p8"), comment=(
            "Below this magnitude k stays under 2^16, so that its products with the\n"
            "first two parts of the step are exact.")),
        Constant("quick_smallest_rest", h("0x1p-40"), comment=(
            "Where r would be below 2^-40 the reduction's absolute error (2^-114,\n"
            "proofs/reduction.gappa) could be too large a part of a sine or cosine\n"
            "near 0: those few arguments go to the accurate estimate.")),
        Cpp("// x = k pi/512 + rh + rl.\n"
            "struct Turned {\n"
            "  double rh;\n"
            "  double rl;\n"
            "  unsigned k;  // mod 2^32, so k mod 1024 stays right for negative k\n"
            "};"),
        Function("turned", "[[gnu::always_inline]] inline bool turned(double x, Turned& t)", [
            Cpp("constexpr double rounder = 0x1.8p52;  // adding it rounds to a whole number"),
            Let("k", "(x * circle_steps_per_radian + rounder) - rounder",
                gappa="k_scaled rnd= x * circle_steps_per_radian;\nk = int<ne>(k_scaled);"),
            Let("y", "[[y: x - k * circle_step_parts[0] == x - k * circle_step_parts[0]]]", why=(
                "x and k times the first part lie within a factor of two of each other\n"
                "(or k is 0), so the difference is exact, as is the second product.")),
            Transform("r", "two_sum",
                      ["y", "-([[k_p1: k * circle_step_parts[1] == k * circle_step_parts[1]]])"]),
            Set("t.rh", "r.hi"),
            Set("t.rl", "r.lo - k * circle_step_parts[2]"),
            Cpp("t.k = static_cast<unsigned>(static_cast<int>(k));"),
            Return("magnitude(r.hi) >= quick_smallest_rest"),
        ]),
        Constant("sin_tail_coefficients", [h("-0x1.5555555555555p-3"), h("0x1.1111110ee7b44p-7"),
                                           h("-0x1.9f66939a61492p-13")], comment=(
            "sin r - r = r^3 (s0 + s1 r^2 + s2 r^4) and cos r - 1 = r^2 (c0 + c1 r^2 +\n"
            "c2 r^4) for |r| <= pi/1024, fitted by proofs/sin_cos.sollya, which bounds\n"
            "their errors for the proof.")),
        Constant("cos_tail_coefficients", [-0.5, h("0x1.55555555554cbp-5"), h("-0x1.6c16bbcf7a9bap-10")],
                 joined=True),
        Cpp("// What the sine and the cosine of x share: rh's split and the tails\n"
            "// sin rh - rh and cos rh - 1.\n"
            "struct Tails {\n"
            "  double split_hi;\n"
            "  double split_lo;\n"
            "  double sin_tail;\n"
            "  double cos_tail;\n"
            "};"),
        Function("tails", "[[gnu::always_inline]] inline Tails tails(double rh)", [
            Cpp("constexpr const double* s = sin_tail_coefficients;"),
            Cpp("constexpr const double* c = cos_tail_coefficients;"),
            Transform("parts", "split", ["rh"]),
            Let("z", "rh * rh"),
            Let("sin_tail", "(rh * z) * (s[0] + z * (s[1] + z * s[2]))"),
            Let("cos_tail", "z * (c[0] + z * (c[1] + z * c[2]))"),
            Return(["parts.hi", "parts.lo", "sin_tail", "cos_tail"]),
        ], results=("q_split_hi", "q_split_lo", "q_sin_tail", "q_cos_tail")),
        Function("quick_sum",
                 "[[gnu::always_inline]] inline Pair quick_sum(const Turned& t, const Tails& q,"
                 " Headed s, Headed c)", [
            Let("product", "c.head * t.rh", why="# and its error, exactly:"),
            Let("product_error", "[[product_error: (c.head * q.split_hi - product) + "
                "c.head * q.split_lo == c.head * t.rh - product]]"),
            Let("main", "s.head + product",
                why="|S| >= sin(pi/512) > 2 |C r| unless S = 0: a fast two-sum is exact."),
            Let("main_error", "[[main_error: product - (main - s.head) == s.head + product - main]]"),
            Let("lower", "((main_error + product_error) + (s.tail + c.tail * t.rh)) +\n"
                "                       ((c.head + c.tail) * (t.rl + q.sin_tail) +\n"
                "                        (s.head + s.tail) * q.cos_tail)"),
            Return(["main", "lower"]),
        ], comment=("S + C r + S (cos r - 1) + C (sin r - r) from the entries s = S and c = C,\n"
                    "as hi + lo, lo not renormalised (|lo| under 2^-14 |hi|, a goal of its proof).")),
        Function("quick_value",
                 "[[gnu::always_inline]] inline Pair quick_value(const Turned& t, const Tails& q,"
                 " unsigned k)", [
            Entry("s", "Headed", "circle", "k & (circle_steps - 1)"),
            Entry("c", "Headed", "circle", "(k & (circle_steps - 1)) + circle_steps / 4"),
            Call(None, "quick_sum", ["t", "q", "s", "c"]),
        ], comment="sin(k pi/512 + r) as hi + lo.", results=("v_hi", "v_lo")),
        Cpp("// The sine and the cosine of x together.\n"
            "struct Both {\n"
            "  Pair sin;\n"
            "  Pair cos;\n"
            "};"),
        Function("quick_both",
                 "[[gnu::always_inline]] inline Both quick_both(const Turned& t, const Tails& q)", [
            Entry("s", "Headed", "circle", "t.k & (circle_steps - 1)"),
            Entry("c", "Headed", "circle", "(t.k & (circle_steps - 1)) + circle_steps / 4"),
            Cpp("return {quick_sum(t, q, s, c), quick_sum(t, q, c, {-s.head, -s.tail})};"),
        ], comment=(
            "sin x and cos x = sin(x + pi/2) from one pair of entries: the cosine's are\n"
            "the entries 256 and 512 on, and the table is odd about its half (the\n"
            "entry 512 on is the negated entry, which the proofs check for every k),\n"
            "so they are c and -s. Negation commutes with every rounding, so the\n"
            "cosine is quick_value's at k + 256 bit for bit.")),
        Function("quick_decides",
                 "[[gnu::always_inline]] inline bool quick_decides(Pair v, double& result)", [
            Cpp("return decides({v.hi, v.lo, v.hi * quick_sin_cos_bound}, result);"),
        ], comment=("Whether the quick estimate hi + lo decides, with the result. The bound\n"
                    "takes hi's sign: where it is negative the test's two ends change places,\n"
                    "and it is the same test.")),
    ], table_values()))



def series(x, table, extra):
    """The statements of an expansion at x from its point in table: main +
    lower, with extra added to lower's small terms."""
    return [
        Let("point", "(%s * 512.0 + expansion_rounder) - expansion_rounder" % x,
            gappa="# point: c's index, and each case gives c's range",
            why="512 %s to the nearest whole number, exactly: the point's index." % x),
        Entry("e", "Expansion", table, "static_cast<int>(point)"),
        Let("c", "point * expansion_step", gappa="c = fixed<-9, ne>(Cc);"),
        Let("h", "[[h: %s - c == %s - c]]" % (x, x), why=(
            "Exact: %s and c lie within a factor of two of each other, or c is 0." % x)),
        Transform("hs", "split", ["h"]),
        Let("product", "e.slope.head * h", why="# and its error, exactly:"),
        Let("product_error", "[[product_error: (e.slope.head * hs.hi - product) +"
            " e.slope.head * hs.lo == e.slope.head * h - product]]"),
        Let("main", "e.value.hi + product",
            why="# a fast two-sum: |slope h| < value, or value is 0"),
        Let("main_error", "[[main_error: product - (main - e.value.hi) =="
            " e.value.hi + product - main]]"),
        Let("z", "h * h"),
        Let("lower", "((main_error + product_error) + (e.value.lo + e.slope.tail * h%s)) +\n"
            "                       z * (((e.d2 + h * e.d3) + z * (e.d4 + h * e.d5)) +\n"
            "                            (z * z) * (e.d6 + h * e.d7))" % extra,
            why="The polynomial in pairs (Estrin's scheme), for a shorter chain."),
    ]


def arctangent():
    return edited(Kernel("arctangent", "arctangent and arcsine kernels", [
        Constant("quick_atan_bound", h("0x1p-66"), comment=(
            "proofs/atan_near.gappa, atan_far.gappa, asin_near.gappa and asin_far.gappa\n"
            "prove each relative error at most half the bound below; the other half\n"
            "leaves room for the rounding of the test itself.")),
        Constant("quick_asin_bound", h("0x1p-66"), joined=True),
        Constant("quick_atan_least", h("0x1p-27"), comment=(
            "The arguments the public functions send to the quick kernels (they settle\n"
            "the others without computing): arctangents from 2^-27 to 2^53, arcsines\n"
            "from 2^-26 to below 1. The proofs' cases cover these and no more.")),
        Constant("quick_atan_most", h("0x1p53"), joined=True),
        Constant("quick_asin_least", h("0x1p-26"), joined=True),
        Function("quick_atan_positive",
                 "[[gnu::always_inline]] inline Pair quick_atan_positive(double a)", [
            Branch("a <= 1.0", series("a", "atan_expansion", "") + [
                Return(["main", "lower"]),
            ], None, ("near",)),
            Let("q", "1.0 / a", why=(
                "1/a = q + delta, delta = (1 - q a)/a, from q a exact in two parts: 1 - q a\n"
                "is small (|q a - 1| <= 2^-52), so 1 - back.hi is exact.")),
            Transform("back", "two_product", ["q", "a"]),
            Let("rem", "([[one_minus_p: 1.0 - back.hi == 1 - back.hi]]) - back.lo"),
            Let("delta", "rem * q"),
        ] + series("q", "atan_expansion", " +\n"
                   "                        delta * (e.slope.head + h * (2.0 * e.d2))") + [
            Let("far", "half_pi.hi - main", why="# a fast two-sum: main <= pi/4 + 2^-9 < half_pi.hi"),
            Return(["far", "([[far_error: (half_pi.hi - far) - main == half_pi.hi - main - far]])"
                    " + (half_pi.lo - lower)"]),
        ], comment=(
            "atan a for 2^-27 <= a <= 2^53, from the Taylor expansion of degree 7\n"
            "stored at the point c = i/512 nearest its argument x, as the arcsine's\n"
            "below. Up to 1 x is a itself, with no division. Beyond,\n"
            "atan a = pi/2 - atan(1/a), with one division and its exact remainder,\n"
            "taken in by the slope at the quotient."), results=("result_hi", "result_lo")),
        Function("quick_asin_positive",
                 "[[gnu::always_inline]] inline Pair quick_asin_positive(double a)", [
            Branch("a <= inverse_root_two", series("a", "asin_expansion", "") + [
                Return(["main", "lower"]),
            ], None, ("near",)),
            Let("y", "[[y: (1.0 - a) * 0.5 == (1 - a) * 0.5]]",
                why="1 - a is exact (a >= 1/2), and so is its half."),
            Let("sh", "std::sqrt(y)", gappa="sh = rnd(S);",
                why="s = sqrt(y) = sh + sl, the root corrected once from sh^2, exact."),
            Transform("ss", "split", ["sh"]),
            Let("root_square", "sh * sh"),
            Let("root_error", "[[root_error:\n"
                "      ((ss.hi * ss.hi - root_square) + 2.0 * ss.hi * ss.lo) + ss.lo * ss.lo"
                " == sh * sh - root_square]]"),
            Let("sl", "(([[root_rest: y - root_square == y - root_square]]) - root_error)"
                " / ([[twice_sh: 2.0 * sh == 2 * sh]])", why="# first exact"),
        ] + series("sh", "asin_expansion", " +\n"
                                             "                        sl * (e.slope.head + h * (2.0 * e.d2))") + [
            Let("twice", "[[twice: 2.0 * main == 2 * main]]"),
            Let("far", "half_pi.hi - twice",
                why="# a fast two-sum: twice <= pi/4 + 2^-9 < half_pi.hi"),
            Return(["far", "([[far_error: (half_pi.hi - far) - twice == half_pi.hi - twice - far]])"
                    " + (half_pi.lo - 2.0 * lower)"]),
        ], comment=(
            "asin a for 2^-26 <= a < 1, from the Taylor expansion of degree 7 stored\n"
            "at the point c = i/512 nearest its argument x:\n"
            "  asin(c + h) = value + slope h + h^2 (d2 + d3 h + ... + d7 h^5),\n"
            "|h| <= 2^-10, value + slope h exact in parts (the slope's head has 26\n"
            "bits, h is split in halves) and the rest in one double. Up to 1/sqrt(2)\n"
            "x is a itself: no root and no division. Beyond, asin a = pi/2 - 2 asin s\n"
            "with s = sqrt((1 - a)/2) <= 0.383, the root corrected once (s = sh + sl)\n"
            "and sl taken in by the slope at sh."), results=("result_hi", "result_lo")),
        Function("quick_decides",
                 "[[gnu::always_inline]] inline bool quick_decides(Pair v, double bound, double x,"
                 " double& result)", [
            Cpp("if (!decides({v.hi, v.lo, v.hi * bound}, result)) return false;\n"
                "result = signed_as(result, x < 0.0);\n"
                "return true;"),
        ], comment=("Whether a quick estimate hi + lo of a positive value decides, with the\n"
                    "result given the sign of x.")),
    ], table_values()))


KERNELS = {"sin_cos": sin_cos, "arctangent": arctangent}


def sin_cos_accurate():
    """The accurate sine and cosine: the reduction's last step, from quarter
    turns to radians, and the kernel for 0 <= r <= pi/4, in double-double."""
    kernel = Kernel("sin_cos_accurate", "sine and cosine kernels", [
        Constant("accurate_sin_cos_bound", h("0x1p-99"), comment=(
            "r = rh + rl with 0 <= r <= pi/4 (a few ulps beyond at most), i/256 the table\n"
            "point nearest rh and t = r - i/256, |t| <= 2^-9 (a hair more); with\n"
            "S = sin(i/256) and C = cos(i/256) from the table in double-double,\n"
            "  sin r = S cos t + C sin t,   cos r = C cos t - S sin t,\n"
            "and cos t, sin t from their Taylor series in double-double: each term\n"
            "that is more than 2^-50 of the value has its products exact (Dekker's)\n"
            "and its coefficient in two parts, the rest are in plain double.\n"
            "proofs/sin_cos_accurate_sin.gappa, _sin0 and _cos prove the relative\n"
            "error, the reduction's included (proofs/turns.gappa), at most half the\n"
            "bound below; the other half leaves room for the rounding of the test\n"
            "itself.")),
        Constant("accurate_smallest_rest", h("0x1p-64"), comment=(
            "The least r whose sine the proofs cover: a double's reduction never\n"
            "comes nearer than about 2^-61 to a multiple of pi/2, and the public\n"
            "functions send no sine of a smaller argument.")),
        Constant("inverse_6", [h("0x1.5555555555555p-3"), h("0x1.5555555555555p-57")], comment=(
            "1/6, 1/24 and 1/120 in two parts each, the rest of the Taylor coefficients\n"
            "in one (the first two of each series are too large a part of the value\n"
            "for a coefficient rounded once).")),
        Constant("inverse_24", [h("0x1.5555555555555p-5"), h("0x1.5555555555555p-59")],
                 joined=True),
        Constant("inverse_120", [h("0x1.1111111111111p-7"), h("0x1.1111111111111p-63")],
                 joined=True),
        Constant("cos_rest_coefficients", [h("-0x1.6c16c16c16c17p-10"), h("0x1.a01a01a01a01ap-16")],
                 joined=True),
        Constant("sin_rest_coefficients", [h("-0x1.a01a01a01a01ap-13"), h("0x1.71de3a556c734p-19"),
                                           h("-0x1.ae64567f544e4p-26")], joined=True),
        Function("turned_angle", "[[gnu::always_inline]] inline Pair turned_angle(double hi, double lo)", [
            Transform("product", "two_product", ["hi", "half_pi.hi"]),
            Let("low", "product.lo + (hi * half_pi.lo + lo * half_pi.hi)"),
            Transform("angle", "fast_two_sum", ["product.hi", "low"], why="# |low| < 2^-51 product.hi"),
            Return(["angle.hi", "angle.lo"]),
        ], comment=(
            "(hi + lo) pi/2, for hi + lo the first 106 bits of a number of quarter turns\n"
            "(hi of 53 bits, 0 <= lo < ulp(hi)): the angle in radians as a pair."),
            results=("r_hi", "r_lo")),
        Cpp("// What the sine and the cosine of r share: the table point, cos t and sin t.\n"
            "struct AccurateParts {\n"
            "  int i;\n"
            "  double cos_hi;\n"
            "  double cos_lo;\n"
            "  double sin_hi;\n"
            "  double sin_lo;\n"
            "};"),
        Function("accurate_parts",
                 "[[gnu::always_inline]] inline AccurateParts accurate_parts(double rh, double rl)", [
            Let("i", "table_point(rh * 256.0)", ctype="int", gappa="i = int<ne>(I);",
                why="# exact: a power of two"),
            Transform("t", "two_sum", ["[[d: rh - i * sin_cos_step == rh - i * sin_cos_step]]", "rl"],
                      why="# the first difference exact"),
            Transform("zp", "two_product", ["t.hi", "t.hi"], why="# z = t^2 = zp.hi + z_lo"),
            Let("z_lo", "zp.lo + (2.0 * t.hi) * t.lo"),
            Cpp("constexpr const double* c = cos_rest_coefficients;"),
            Cpp("constexpr const double* s = sin_rest_coefficients;"),
            Let("q_rest", "c[0] + zp.hi * c[1]", why=(
                "cos t = 1 + z (-1/2 + z q), q = 1/24 + z (c0 + z c1): q, z q, -1/2 + z q\n"
                "and their product with z, each a pair.")),
            Transform("q", "fast_two_sum", ["inverse_24[0]", "zp.hi * q_rest"]),
            Let("q_low", "q.lo + inverse_24[1]"),
            Transform("y", "two_product", ["zp.hi", "q.hi"]),
            Let("y_low", "y.lo + (zp.hi * q_low + z_lo * q.hi)"),
            Transform("g", "fast_two_sum", ["-0.5", "y.hi"]),
            Let("g_low", "g.lo + y_low"),
            Transform("gz", "two_product", ["zp.hi", "g.hi"]),
            Let("gz_low", "gz.lo + (zp.hi * g_low + z_lo * g.hi)"),
            Transform("cos_t", "fast_two_sum", ["1.0", "gz.hi"]),
            Let("cos_lo", "cos_t.lo + gz_low"),
            Let("p_rest", "s[0] + zp.hi * (s[1] + zp.hi * s[2])", why=(
                "sin t = t + t z (-1/6 + z p), p = 1/120 + z (s0 + z (s1 + z s2)): p, z p,\n"
                "-1/6 + z p, its product with z and with t, each a pair.")),
            Transform("p", "fast_two_sum", ["inverse_120[0]", "zp.hi * p_rest"]),
            Let("p_low", "p.lo + inverse_120[1]"),
            Transform("w", "two_product", ["zp.hi", "p.hi"]),
            Let("w_low", "w.lo + (zp.hi * p_low + z_lo * p.hi)"),
            Transform("h", "fast_two_sum", ["-inverse_6[0]", "w.hi"]),
            Let("h_low", "h.lo + (w_low - inverse_6[1])"),
            Transform("hz", "two_product", ["zp.hi", "h.hi"]),
            Let("hz_low", "hz.lo + (zp.hi * h_low + z_lo * h.hi)"),
            Transform("u", "two_product", ["t.hi", "hz.hi"]),
            Let("u_low", "u.lo + (t.hi * hz_low + t.lo * hz.hi)"),
            Transform("sin_t", "fast_two_sum", ["t.hi", "u.hi"]),
            Let("sin_lo", "sin_t.lo + (t.lo + u_low)"),
            Return(["i", "cos_t.hi", "cos_lo", "sin_t.hi", "sin_lo"],
                   fields=("i", "cos_hi", "cos_lo", "sin_hi", "sin_lo")),
        ], comment="For rh >= 0 as above.",
            results=("p_i", "p_cos_hi", "p_cos_lo", "p_sin_hi", "p_sin_lo")),
        Function("accurate_value",
                 "[[gnu::always_inline]] inline Pair accurate_value(const AccurateParts& p, bool cosine)", [
            Cpp("Pair base{};\nPair slope{};"),
            Branch("cosine", [
                Entry("base", "Pair", "cos_table", "p.i", declare=False),
                Entry("e", "Pair", "sin_table", "p.i"),
                Set("slope.hi", "-e.hi"),
                Set("slope.lo", "-e.lo"),
            ], [
                Entry("base", "Pair", "sin_table", "p.i", declare=False),
                Entry("slope", "Pair", "cos_table", "p.i", declare=False),
            ], ("cosine",)),
            Transform("bc", "two_product", ["base.hi", "p.cos_hi"], why=(
                "base cos t + slope sin t, the first the larger: for the sine beyond the\n"
                "first point S >= sin(1/256) > 2 |t|, at the first S = 0.")),
            Let("bc_low", "bc.lo + (base.hi * p.cos_lo + base.lo * p.cos_hi)"),
            Transform("ds", "two_product", ["slope.hi", "p.sin_hi"]),
            Let("ds_low", "ds.lo + (slope.hi * p.sin_lo + slope.lo * p.sin_hi)"),
            Transform("sum", "fast_two_sum", ["bc.hi", "ds.hi"]),
            Return(["sum.hi", "sum.lo + (bc_low + ds_low)"]),
        ], comment=(
            "sin r, or with cosine cos r, from their parts, as hi + lo with lo not\n"
            "renormalised (|lo| < 2^-48 |hi|, as the rounding test needs for this bound)."),
            results=("v_hi", "v_lo")),
    ], table_values())
    kernel.level, kernel.output = "accurate", "src/elementary/sin_cos_accurate.inc"
    return edited(kernel)


KERNELS["sin_cos_accurate"] = sin_cos_accurate
def accurate_inverse():
    """The accurate arctangent and arcsine: atan(y/x) from the table of
    atan(i/256) in double-double and the reduced argument w in double-double,
    its odd series to w^11 with its first two terms in double-double."""
    kernel = Kernel("arctangent_accurate", "arctangent and arcsine kernels", [
        Constant("accurate_inverse_bound", h("0x1p-99"), comment=(
            "proofs/accurate_atan_near.gappa, accurate_atan_far.gappa,\n"
            "accurate_asin_near.gappa and accurate_asin_far.gappa prove each relative\n"
            "error at most half the bound below; the other half leaves room for the\n"
            "rounding of the test itself.")),
        Constant("accurate_step", h("0x1p-8"), comment=(
            "The spacing of the arctangent's table, atan_table[i] = atan(i/256) in\n"
            "double-double.")),
        Constant("accurate_tail", [h("-0x1.5555555555555p-2"), h("-0x1.5555555555555p-56"),
                                   h("0x1.999999999999ap-3"), h("-0x1.999999999999ap-57"),
                                   h("-0x1.2492492492492p-3"), h("0x1.c71c71c71c71cp-4"),
                                   h("-0x1.745d1745d1746p-4")], comment=(
            "atan w = w + w^3 (-1/3 + z (1/5 + z (-1/7 + z (1/9 - z/11)))), z = w^2,\n"
            "to 2^-110 of w for |w| <= 2^-9: -1/3 and 1/5 in double-double, the rest\n"
            "in double.")),
        Function("accurate_ratio",
                 "[[gnu::always_inline]] inline Pair accurate_ratio(double ratio, double y_hi, double y_lo,\n"
                 "                                                 double x_hi, double x_lo)", [
            Cpp("constexpr const double* t = accurate_tail;"),
            Let("i", "table_point(ratio * 256.0)", ctype="int",
                gappa="# i: the table point's index, and each case gives c's range"),
            Let("c", "i * accurate_step", gappa="c = fixed<-8, ne>(Cc);"),
            Transform("cx", "two_product", ["c", "x_hi"], why=(
                "n = y - c x and d = x + c y in double-double, from c's products in two\n"
                "parts each: atan(y/x) = atan c + atan(n/d).")),
            Transform("cy", "two_product", ["c", "y_hi"]),
            Transform("n", "two_sum", ["y_hi", "-cx.hi"]),
            Transform("d", "two_sum", ["x_hi", "cy.hi"]),
            Let("n_low", "n.lo + ((y_lo - cx.lo) - c * x_lo)"),
            Let("d_low", "d.lo + ((x_lo + cy.lo) + c * y_lo)"),
            Let("q", "n.hi / d.hi", why=(
                "w = n/d = q + w_low, |w| <= 2^-9: the quotient q and the remainder\n"
                "n - q d over d (its first difference is exact, q d.hi lying within a\n"
                "factor of two of n.hi, but the proofs need not know it).")),
            Transform("back", "two_product", ["q", "d.hi"]),
            Let("rest", "(((n.hi - back.hi) - back.lo) + n_low) - q * d_low"),
            Let("w_low", "rest / d.hi"),
            Transform("zz", "two_product", ["q", "q"], why=(
                "The tail atan q - q = q z P(z), z = q^2 exactly in two parts, P in\n"
                "double-double from its first two coefficients: 1/5 + z R, then\n"
                "-1/3 + z (1/5 + z R), then z P and q z P, each a product in two parts\n"
                "and the cross terms.")),
            Let("r", "zz.hi * (t[4] + zz.hi * (t[5] + zz.hi * t[6]))"),
            Transform("fifth", "two_sum", ["t[2]", "r"]),
            Let("fifth_low", "fifth.lo + t[3]"),
            Transform("zq", "two_product", ["zz.hi", "fifth.hi"]),
            Let("zq_low", "zq.lo + (zz.hi * fifth_low + zz.lo * fifth.hi)"),
            Transform("p", "two_sum", ["t[0]", "zq.hi"]),
            Let("p_low", "p.lo + (t[1] + zq_low)"),
            Transform("zp", "two_product", ["zz.hi", "p.hi"]),
            Let("zp_low", "zp.lo + (zz.hi * p_low + zz.lo * p.hi)"),
            Transform("tail", "two_product", ["q", "zp.hi"]),
            Let("tail_low", "tail.lo + q * zp_low"),
            Let("lift", "w_low * (1.0 - zz.hi * (1.0 - zz.hi))", why=(
                "atan(q + w_low) = atan q + w_low / (1 + q^2) + (a part in 2^-115),\n"
                "1/(1 + z) to z^2.")),
            Transform("small", "two_sum", ["q", "tail.hi"], why=(
                "atan c + q + tail + lift, the large parts added exactly.")),
            Entry("e", "Pair", "atan_table", "i"),
            Transform("sum", "two_sum", ["e.hi", "small.hi"]),
            Return(["sum.hi", "sum.lo + (e.lo + (small.lo + (tail_low + lift)))"]),
        ], comment=(
            "atan(y/x) for 0 <= y <= x (y a hair beyond at most), y and x in\n"
            "double-double, ratio their quotient rounded, as hi + lo with lo under\n"
            "2^-48 of hi: from the point c = i/256 of the table nearest the ratio,\n"
            "atan(y/x) = atan c + atan w, w = (y - c x)/(x + c y)."),
            results=("v_hi", "v_lo")),
        Function("accurate_atan_positive",
                 "[[gnu::always_inline]] inline Pair accurate_atan_positive(double a)", [
            Branch("a <= 1.0", [
                Call(None, "accurate_ratio", ["a", "a", "0.0", "1.0", "0.0"]),
            ], None, ("near",)),
            Let("inverse", "1.0 / a"),
            Call("v", "accurate_ratio", ["inverse", "1.0", "0.0", "a", "0.0"]),
            Transform("far", "two_sum", ["half_pi.hi", "-v.hi"]),
            Return(["far.hi", "far.lo + (half_pi.lo - v.lo)"]),
        ], comment=(
            "atan a for 2^-27 <= a <= 2^53: atan(a/1) up to 1, beyond it\n"
            "pi/2 - atan(1/a)."), results=("result_hi", "result_lo")),
        Function("accurate_asin_positive",
                 "[[gnu::always_inline]] inline Pair accurate_asin_positive(double a)", [
            Transform("square", "two_product", ["a", "a"], why=(
                "1 - a^2 in double-double, renormalised: 1 - square.hi is exact beyond\n"
                "1/sqrt(2), where 1 - a^2 is small, and within 2^-106 of 1/2 before.")),
            Transform("one_less", "two_sum", ["1.0", "-square.hi"]),
            Transform("cos_square", "two_sum", ["one_less.hi", "one_less.lo - square.lo"]),
            Let("root", "std::sqrt(cos_square.hi)", gappa="root = rnd(Sq);", why=(
                "Its root, corrected once from root^2 in two parts.")),
            Transform("root_square", "two_product", ["root", "root"]),
            Let("root_low", "(((cos_square.hi - root_square.hi) - root_square.lo) +"
                " cos_square.lo) /\n                              (2.0 * root)"),
            Branch("a <= inverse_root_two", [
                Call(None, "accurate_ratio", ["a / root", "a", "0.0", "root", "root_low"]),
            ], None, ("near",)),
            Call("v", "accurate_ratio", ["root / a", "root", "root_low", "a", "0.0"]),
            Transform("far", "two_sum", ["half_pi.hi", "-v.hi"]),
            Return(["far.hi", "far.lo + (half_pi.lo - v.lo)"]),
        ], comment=(
            "asin a for 2^-26 <= a < 1: atan(a / sqrt(1 - a^2)) up to 1/sqrt(2),\n"
            "beyond it pi/2 - atan(sqrt(1 - a^2) / a)."), results=("result_hi", "result_lo")),
    ], table_values())
    kernel.level, kernel.output = "accurate", "src/elementary/arctangent_accurate.inc"
    return edited(kernel)


KERNELS["arctangent_accurate"] = accurate_inverse
