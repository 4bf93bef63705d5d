"""Canned edits to the kernels' descriptions, each a fault that makes
results wrong: the proofs must notice every one. prove.py --edit NAME
applies one and succeeds only if some proof or check then fails."""

from describe import Constant, Entry, Let, Set


def statement(kernel, function, name):
    for s in kernel.functions[function].body:
        if getattr(s, "name", None) == name or getattr(s, "target", None) == name:
            return s
    raise LookupError("%s has no statement %s" % (function, name))


def constant(kernel, name):
    return [i for i in kernel.items if isinstance(i, Constant) and i.name == name][0]


def only(kernel_name, change):
    def edit(kernel):
        if kernel.name == kernel_name:
            change(kernel)
    return edit


def replace(function, name, old, new, kernel_name):
    def change(kernel):
        s = statement(kernel, function, name)
        field = "index" if isinstance(s, Entry) else "expr"
        text = getattr(s, field)
        if old not in text:
            raise LookupError("%s.%s holds no %r" % (function, name, old))
        setattr(s, field, text.replace(old, new))
    return only(kernel_name, change)


def set_constant(name, value, kernel_name):
    def change(kernel):
        constant(kernel, name).value = value
    return only(kernel_name, change)


def anywhere(function, name, old, new, kernel_name, every=False):
    """As replace, for the statement named name (in a branch or not) whose
    text holds old; every: for each such statement."""
    def change(kernel):
        from describe import Branch

        def walk(statements):
            for t in statements:
                if isinstance(t, Branch):
                    if walk(t.then) or walk(t.otherwise or []):
                        return True
                elif getattr(t, "name", None) == name:
                    field = "index" if isinstance(t, Entry) else "expr"
                    if old in getattr(t, field):
                        setattr(t, field, getattr(t, field).replace(old, new, 1))
                        found.append(t)
                        if not every:
                            return True
            return False
        found = []
        walk(kernel.functions[function].body)
        if not found:
            raise LookupError("%s has no %s holding %r" % (function, name, old))
    return only(kernel_name, change)


def swap_arguments(function, name, kernel_name):
    """The two operands of the transform name swapped: for a fast two-sum,
    the smaller first, which its premise must catch."""
    def change(kernel):
        s = statement(kernel, function, name)
        s.args = list(reversed(s.args))
    return only(kernel_name, change)


# Edits to the code the descriptions do not write (double_double.h), by
# file: kernels.py reads each file through them.
SOURCE_EDITS = {}


def in_source(path, old, new):
    """An edit of the code itself, of a file no description writes."""
    def edit(kernel):
        SOURCE_EDITS[path] = (old, new)
    return edit


def source_text(path, text):
    """The text of path as the edits leave it."""
    if path in SOURCE_EDITS:
        old, new = SOURCE_EDITS[path]
        if old not in text:
            raise LookupError("%s holds no %r" % (path, old))
        text = text.replace(old, new)
    return text


# name: (the proof that must fail, the edit)
EDITS = {
    "cosine-tail-term-dropped": ("sin_cos", replace(
        "tails", "cos_tail", "z * (c[1] + z * c[2])", "z * c[1]", "sin_cos")),
    "cosine-entry-shifted": ("sin_cos", replace(
        "quick_value", "c", "+ circle_steps / 4", "+ circle_steps / 4 + 1", "sin_cos")),
    "quick-limit-widened": ("sin_cos", set_constant("quick_limit", 2.0**12, "sin_cos")),
    "smallest-rest-widened": ("sin_cos", set_constant("quick_smallest_rest", 2.0**-60, "sin_cos")),
    "third-step-part-dropped": ("sin_cos", replace(
        "turned", "t.rl", "r.lo - k * circle_step_parts[2]", "r.lo", "sin_cos")),
    "sin-cos-product-unsplit": ("sin_cos", replace(
        "quick_sum", "product_error", "(c.head * q.split_hi - product) + c.head * q.split_lo",
        "c.head * t.rh - product", "sin_cos")),
    "split-factor-halved": ("sin_cos", in_source(
        "src/elementary/double_double.h", "134217729.0 * a", "67108865.0 * a")),
    "asin-root-square-unsplit": ("asin", anywhere(
        "quick_asin_positive", "root_error",
        "((ss.hi * ss.hi - root_square) + 2.0 * ss.hi * ss.lo) + ss.lo * ss.lo",
        "sh * sh - root_square", "arctangent")),
    "atan-entry-shifted": ("atan", anywhere(
        "quick_atan_positive", "e", "(point)", "(point) + 1", "arctangent", every=True)),
    "atan-remainder-dropped": ("atan", anywhere(
        "quick_atan_positive", "lower", " +\n                        delta * (e.slope.head + h * (2.0 * e.d2))",
        "", "arctangent")),
    "atan-product-unsplit": ("atan", anywhere(
        "quick_atan_positive", "product_error", "(e.slope.head * hs.hi - product) + e.slope.head * hs.lo",
        "e.slope.head * h - product", "arctangent")),
    "asin-entry-shifted": ("asin", anywhere(
        "quick_asin_positive", "e", "(point)", "(point) + 1", "arctangent", every=True)),
    "asin-expansion-term-dropped": ("asin", anywhere(
        "quick_asin_positive", "lower", " + h * e.d7", "", "arctangent")),
    "accurate-sine-term-dropped": ("sin_cos_accurate", replace(
        "accurate_parts", "p_rest", "s[0] + zp.hi", "zp.hi", "sin_cos_accurate")),
    "accurate-cosine-entry-shifted": ("sin_cos_accurate", anywhere(
        "accurate_value", "base", "i", "i + 1", "sin_cos_accurate")),
    "accurate-point-spacing-widened": ("sin_cos_accurate", replace(
        "accurate_parts", "i", "rh * 256.0", "rh * 128.0", "sin_cos_accurate")),
    "accurate-sine-sum-swapped": ("sin_cos_accurate", swap_arguments(
        "accurate_parts", "sin_t", "sin_cos_accurate")),
    "turned-angle-low-product-dropped": ("turns", replace(
        "turned_angle", "low", " + lo * half_pi.hi", "", "sin_cos_accurate")),
    "accurate-atan-entry-shifted": ("accurate_atan", replace(
        "accurate_ratio", "e", "i", "i + 1", "arctangent_accurate")),
    "accurate-atan-tail-term-dropped": ("accurate_atan", replace(
        "accurate_ratio", "r", "(t[5] + zz.hi * t[6])", "t[5]", "arctangent_accurate")),
    "accurate-atan-lift-unslanted": ("accurate_atan", replace(
        "accurate_ratio", "lift", "w_low * (1.0 - zz.hi * (1.0 - zz.hi))", "w_low",
        "arctangent_accurate")),
    "accurate-asin-root-correction-dropped": ("accurate_asin", replace(
        "accurate_asin_positive", "root_low", "(((cos_square.hi - root_square.hi) - "
        "root_square.lo) + cos_square.lo) /\n                              (2.0 * root)", "0.0",
        "arctangent_accurate")),
    "asin-root-correction-dropped": ("asin", anywhere(
        "quick_asin_positive", "lower", " +\n                        sl * (e.slope.head + h * (2.0 * e.d2))",
        "", "arctangent")),
}
