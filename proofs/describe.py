"""How a quick kernel is described once, and how the C++ code and the Gappa
code are written from that description.

A kernel's description (descriptions.py) is a list of items: constants,
C++ written as it stands (structs, signatures, comments), and functions whose
bodies are statements. An expression in a statement is C++, and Gappa reads
the same text with every operation rounded to nearest (`name rnd= ...`),
after two mechanical changes: a member `a.b` becomes the name `a_b`, and a
constant becomes its value. Where the code relies on an operation being
exact, the expression marks it, [[name: code == value]]: the C++ is `code`,
and Gappa takes `name` as `value` exactly. Each such mark is a claim the
proofs check operation by operation where a proof lists it
(proofs_of.py), and take as given elsewhere.

So the code a person reads and the operations Gappa proves are one text:
an edit to a kernel is an edit to its description, and either proves or
fails.
"""

import re

_PART = r"((?:[^\[\]]|\[\d+\])*?)"
MARK = re.compile(r"\[\[(\w+):\s*" + _PART + r"\s*==\s*" + _PART + r"\]\]")
NAME = re.compile(r"(?<![\w.])([A-Za-z_][\w]*(?:\.[A-Za-z_]\w*)*(?:\[\d+\])?)")


class Constant:
    """A constexpr double (or array) of the kernel, with its comment."""

    def __init__(self, name, value, comment="", ctype="double", joined=False):
        self.name, self.value, self.comment, self.ctype = name, value, comment, ctype
        self.joined = joined  # no blank line before it


class Cpp:
    """C++ written as it stands: comments, structs, signatures."""

    def __init__(self, text):
        self.text = text


class Let:
    """const double name = expr; in Gappa, name rnd= expr."""

    def __init__(self, name, expr, why=None, ctype="double", gappa=None):
        self.name, self.expr, self.why, self.ctype, self.gappa = name, expr, why, ctype, gappa


class Set:
    """target = expr; (a member of an output), in Gappa as Let."""

    def __init__(self, target, expr, why=None):
        self.target, self.expr, self.why = target, expr, why


class Transform:
    """const Pair name = fn(args); an error-free transform of the code's
    double_double.h: two_sum, fast_two_sum, two_product, split."""

    def __init__(self, name, fn, args, why=None, declare=True):
        self.name, self.fn, self.args, self.why = name, fn, args, why
        self.declare = declare  # const Pair name = ..., else name = ...


class Entry:
    """const Headed/Pair name = table[index]; Gappa takes the entry's two
    parts as inputs whose ranges each case gives, and the generator checks
    every entry the index can reach against its value."""

    def __init__(self, name, ctype, table, index, why=None, declare=True):
        self.name, self.ctype, self.table, self.index, self.why = name, ctype, table, index, why
        self.declare = declare


# The parts of each kind of table entry, as Gappa names them (entry_part).
ENTRY_PARTS = {
    "Headed": ("head", "tail"),
    "Pair": ("hi", "lo"),
    "Expansion": ("value_hi", "value_lo", "slope_head", "slope_tail",
                  "d2", "d3", "d4", "d5", "d6", "d7"),
}


class Call:
    """const Pair name = function(args); or return function(args); Gappa
    takes the called function's statements, its parameters set to the
    arguments."""

    def __init__(self, name, function, args, why=None):
        self.name, self.function, self.args, self.why = name, function, args, why


class Return:
    """return {hi, lo}; (or return expr; for a flag Gappa ignores). fields:
    the members of the struct returned, for the emulator, where it is not a
    pair."""

    def __init__(self, parts, why=None, fields=None):
        self.parts, self.why, self.fields = parts, why, fields


class Branch:
    """if (condition) { then } [else { otherwise }]: each proof case takes
    one side, by the side's name."""

    def __init__(self, condition, then, otherwise, names):
        self.condition, self.then, self.otherwise, self.names = condition, then, otherwise, names


class Function:
    def __init__(self, name, header, body, comment="", results=None):
        self.name, self.header, self.body, self.comment = name, header, body, comment
        self.results = results  # the Gappa names of a returned pair


class Kernel:
    def __init__(self, name, title, items, values):
        """values: every constant the code names, by its C++ spelling (the
        kernel's own and those of the tables), for Gappa."""
        self.name, self.title, self.items, self.values = name, title, items, values
        self.refresh()

    def refresh(self):
        """Reads the functions and constants again, after an edit."""
        items = self.items
        self.functions = {i.name: i for i in items if isinstance(i, Function)}
        for item in items:
            if isinstance(item, Constant):
                if isinstance(item.value, list):
                    for k, v in enumerate(item.value):
                        self.values["%s[%d]" % (item.name, k)] = v
                else:
                    self.values[item.name] = item.value


# --- C++ ---------------------------------------------------------------

def cpp_expr(expr):
    return MARK.sub(lambda m: m.group(2), expr)


def comment_lines(text, indent):
    return "".join("%s// %s\n" % (indent, line) if line else "%s//\n" % indent
                   for line in text.split("\n"))


def hex_double(x):
    """A double as C++ and Gappa both read it: 0.5, 1.0 as such, else the
    shortest hexadecimal form (0x1p8, -0x1.8p52)."""
    x = float(x)
    if x in (0.0, 0.5, 1.0, 2.0, -0.5, -1.0, -2.0):
        return repr(x)
    m = re.fullmatch(r"(-?)0x([01])\.([0-9a-f]*?)0*p([+-])(\d+)", x.hex())
    sign, lead, frac, esign, exp = m.groups()
    return "%s0x%s%sp%s%s" % (sign, lead, "." + frac if frac else "", "-" if esign == "-" else "",
                              exp)


def cpp_statement(s, indent):
    out = ""
    why = getattr(s, "why", None)
    if why and not why.startswith("# "):
        out += comment_lines(why, indent)
    trailing = ""
    if why and why.startswith("# "):
        trailing = "  // " + why[2:]
    if isinstance(s, Cpp):
        return out + "".join(indent + line + "\n" if line else "\n" for line in s.text.split("\n"))
    if isinstance(s, Let):
        return out + "%sconst %s %s = %s;%s\n" % (indent, s.ctype, s.name, cpp_expr(s.expr), trailing)
    if isinstance(s, Set):
        return out + "%s%s = %s;%s\n" % (indent, s.target, cpp_expr(s.expr), trailing)
    if isinstance(s, Transform):
        return out + "%s%s%s = %s(%s);%s\n" % (
            indent, "const Pair " if s.declare else "", s.name, s.fn,
            ", ".join(cpp_expr(a) for a in s.args), trailing)
    if isinstance(s, Entry):
        return out + "%s%s%s = %s[%s];%s\n" % (
            indent, "const %s " % s.ctype if s.declare else "", s.name, s.table, s.index, trailing)
    if isinstance(s, Call):
        call = "%s(%s)" % (s.function, ", ".join(cpp_expr(a) for a in s.args))
        if s.name is None:
            return out + "%sreturn %s;%s\n" % (indent, call, trailing)
        return out + "%sconst Pair %s = %s;%s\n" % (indent, s.name, call, trailing)
    if isinstance(s, Return):
        if isinstance(s.parts, str):
            return out + "%sreturn %s;%s\n" % (indent, cpp_expr(s.parts), trailing)
        return out + "%sreturn {%s};%s\n" % (indent, ", ".join(cpp_expr(p) for p in s.parts),
                                            trailing)
    if isinstance(s, Branch):
        out += "%sif (%s) {\n" % (indent, s.condition)
        out += "".join(cpp_statement(t, indent + "  ") for t in s.then)
        if s.otherwise is None:
            return out + indent + "}\n"
        out += indent + "} else {\n"
        out += "".join(cpp_statement(t, indent + "  ") for t in s.otherwise)
        return out + indent + "}\n"
    raise TypeError(s)


def wrapped(start, values, end, width=100):
    """start v1, v2, ... end, broken before a value that would pass width."""
    lines, line = [], start
    for k, v in enumerate(values):
        text = v + (end if k == len(values) - 1 else ",")
        if len(line) + len(text) + 1 > width and line != start:
            lines.append(line.rstrip())
            line = " " * len(start)
        line += text + " "
    lines.append(line.rstrip())
    return "\n".join(lines) + "\n"


def cpp_of(kernel, generator):
    out = ("// The %s %s: written by proofs/generate.py from\n"
           "// their description in proofs/descriptions.py, which also writes their\n"
           "// proofs. Edit the description, not this file.\n" % (
               getattr(kernel, "level", "quick"), kernel.title))
    for item in kernel.items:
        if not getattr(item, "joined", False):
            out += "\n"
        if isinstance(item, Cpp):
            out += item.text + "\n"
        elif isinstance(item, Constant):
            out += comment_lines(item.comment, "") if item.comment else ""
            if isinstance(item.value, list):
                out += wrapped("constexpr %s %s[%d] = {" % (item.ctype, item.name,
                                                            len(item.value)),
                               [hex_double(v) for v in item.value], "};")
            else:
                out += "constexpr %s %s = %s;\n" % (item.ctype, item.name, hex_double(item.value))
        elif isinstance(item, Function):
            out += comment_lines(item.comment, "") if item.comment else ""
            out += item.header + " {\n"
            out += "".join(cpp_statement(s, "  ") for s in item.body)
            out += "}\n"
    return out


# --- Gappa -------------------------------------------------------------

class GappaWriter:
    """The statements of one path through a function, as Gappa."""

    def __init__(self, kernel, sides):
        self.kernel, self.sides = kernel, sides
        self.lines, self.claims, self.entries = [], [], []
        self.aliases = {}  # C++ array aliases (s -> sin_tail_coefficients)
        self.products = {}  # the head of each exact product: its two factors
        self.premises = []  # each fast two-sum's operands (name, a, b)

    def name(self, text):
        if text in self.aliases:
            return self.aliases[text]
        base = re.sub(r"\[(\d+)\]$", "", text)
        if base in self.aliases and "[" in text:
            text = self.aliases[base] + text[len(base):]
        if text in self.kernel.values:
            return hex_double(self.kernel.values[text])
        return text.replace(".", "_")

    def expr(self, expr):
        def mark(m):
            value = self.expr(m.group(3))
            self.lines.append("%s = %s;" % (m.group(1), value))
            self.claims.append((m.group(1), self.expr_plain(m.group(2)), value))
            return m.group(1)
        expr = MARK.sub(mark, expr)
        return self.expr_plain(expr)

    def expr_plain(self, expr):
        return NAME.sub(lambda m: self.name(m.group(1)), expr)

    def let(self, name, expr):
        self.emit(name, self.expr(expr))

    def emit(self, name, value):
        if value == name:
            return
        if re.fullmatch(r"-?[\w.]+", value) or re.fullmatch(r"-?\(\w+\)", value):
            self.lines.append("%s = %s;" % (name, value))
        else:
            self.lines.append("%s rnd= %s;" % (name, value))

    def statement(self, s, results):
        if isinstance(s, Cpp):
            m = re.match(r"constexpr const double\* (\w+) = (\w+);", s.text)
            if m:
                self.aliases[m.group(1)] = m.group(2)
            return
        if isinstance(s, Let):
            if s.gappa is not None:
                self.lines.extend(self.expr_plain(s.gappa).split("\n"))
            else:
                self.let(s.name, s.expr)
        elif isinstance(s, Set):
            self.let(self.name(s.target), s.expr)
        elif isinstance(s, Transform):
            args = []
            for k, a in enumerate(s.args):
                g = self.expr(a)
                if not re.fullmatch(r"[\w]+|0x[\w.+-]+|[\d.]+", g):
                    t = "%s_%s" % (s.name, "ab"[k])
                    self.emit(t, g)
                    g = t
                args.append(g)
            n = s.name
            if s.fn in ("two_sum", "fast_two_sum"):
                self.lines.append("%s_hi rnd= %s + %s;" % (n, args[0], args[1]))
                self.lines.append("%s_lo = %s + %s - %s_hi;" % (n, args[0], args[1], n))
                if s.fn == "fast_two_sum":
                    self.premises.append((n, args[0], args[1]))
                    self.claims.append((n + "_lo", "%s - (%s_hi - %s)" % (args[1], n, args[0]),
                                        "%s + %s - %s_hi" % (args[0], args[1], n)))
            elif s.fn == "two_product":
                self.products[n + "_hi"] = (args[0], args[1])
                self.lines.append("%s_hi rnd= %s * %s;" % (n, args[0], args[1]))
                self.lines.append("%s_lo = %s * %s - %s_hi;" % (n, args[0], args[1], n))
            elif s.fn == "split":
                self.lines.append("%s_hi = float<26, -1074, ne>(%s);" % (n, args[0]))
                self.lines.append("%s_lo = %s - %s_hi;" % (n, args[0], n))
            else:
                raise ValueError(s.fn)
        elif isinstance(s, Entry):
            parts = ENTRY_PARTS[s.ctype]
            for p in parts:
                # A head has 26 bits (checked entry by entry), so that its
                # products with split halves are exact.
                fmt = "float<26, -1074, ne>" if p.endswith("head") else "rnd"
                self.lines.append("%s_%s = %s(%s_%s);" % (s.name, p, fmt, s.name.upper(),
                                                          p.upper()))
            self.entries.append(s)
        elif isinstance(s, Call):
            f = self.kernel.functions[s.function]
            params = re.findall(r"(int|double) (\w+)", f.header.split("(", 1)[1])
            for (kind, p), a in zip(params, s.args):
                if kind == "double" and a != p:
                    self.let(p, a)
            inner = (s.name + "_hi", s.name + "_lo") if s.name else results
            self.body(f.body, inner)
        elif isinstance(s, Return):
            if isinstance(s.parts, str):
                return
            for n, p in zip(results, s.parts):
                self.let(n, p)
        elif isinstance(s, Branch):
            side = self.sides[s.names[0]] if s.names[0] in self.sides else None
            if side is None:
                raise KeyError("no side chosen for the branch on %s" % s.condition)
            chosen = s.then if side else (s.otherwise or [])
            self.body(chosen, results)
            return "stop" if side and s.otherwise is None else None
        else:
            raise TypeError(s)

    def body(self, statements, results):
        for s in statements:
            if isinstance(s, Branch):
                side = self.sides.get(s.names[0])
                if side is None:
                    raise KeyError("no side chosen for the branch on %s" % s.condition)
                self.body(s.then if side else (s.otherwise or []), results)
                if side and s.otherwise is None:
                    return  # the branch returns
                continue
            self.statement(s, results)


def gappa_code(kernel, functions, sides=None):
    """The Gappa lines of the named functions in turn (their results named as
    each function's results say), and the exactness claims met on the way."""
    writer = GappaWriter(kernel, sides or {})
    for f in functions:
        fn = kernel.functions[f]
        writer.body(fn.body, fn.results)
    return "\n".join(writer.lines), writer.claims, writer.entries


def fast_sum_premises(kernel, functions, sides=None, zero=()):
    """For each fast two-sum(a, b) on the path, a Gappa goal that gives its
    premise, |b| <= |a| (or a = 0, for the names in zero): |b| <= |a| for a
    constant a; |c| <= 1 when b is the head of a rounded product a c (the
    rounding keeps |b| <= |a|, a being a double); b / a in [-1, 1] otherwise."""
    writer = GappaWriter(kernel, sides or {})
    for f in functions:
        fn = kernel.functions[f]
        writer.body(fn.body, fn.results)
    constants = dict(re.findall(r"^(\w+) = (-?(?:0x[\w.+-]+|[\d.]+));$",
                                "\n".join(writer.lines), re.M))
    constants.update(re.findall(r"^(\w+) rnd= (-?(?:0x[\w.+-]+|[\d.]+));$",
                                "\n".join(writer.lines), re.M))
    goals = []
    for n, a, b in writer.premises:
        value = constants.get(a, a)
        if re.fullmatch(r"-?(0x[\w.+-]+|[\d.]+)", value):
            goals.append("|%s| <= %s" % (b, value.lstrip("-")))
        elif a in zero:
            goals.append("%s in [0, 0]" % a)
        elif b in writer.products and a in writer.products[b]:
            f = writer.products[b]
            goals.append("|%s| <= 1" % (f[1] if f[0] == a else f[0]))
        else:
            goals.append("%s / %s in [-1, 1]" % (b, a))
    return goals
