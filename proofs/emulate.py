"""Runs a kernel's description in Python doubles, operation for operation as
the generated C++ runs it: Python's float is the IEEE 754 double, each
operation rounded to nearest, and the description's expressions are the
C++ text itself. The proofs use it to find which table point the code
chooses for an argument and where its cases change, and to check on the
edges and on samples that every argument lies in a proved case.
"""

import keyword
import math
import os
import re
from types import SimpleNamespace

from describe import MARK, Branch, Call, Cpp, Entry, Let, Return, Set, Transform
from descriptions import SOURCE

HEX = re.compile(r"(?<![\w.])(-?)0x([0-9a-f]+(?:\.[0-9a-f]*)?p[+-]?\d+)")


def tables():
    """Every table of the quick and the careful tables, by name, as lists of
    namespaces with the C++ member names."""
    found = {}
    for name in ("quick_tables.inc", "elementary_tables.inc"):
        text = open(os.path.join(SOURCE, "src/elementary", name)).read()
        for kind, n, body in re.findall(r"constexpr (Headed|Pair) (\w+)\[\w+\] = \{(.*?)\n\};",
                                        text, re.DOTALL):
            parts = ("head", "tail") if kind == "Headed" else ("hi", "lo")
            found[n] = [SimpleNamespace(**{parts[0]: float.fromhex(a), parts[1]: float.fromhex(b)})
                        for a, b in re.findall(r"\{(-?0x[0-9a-fp.+-]+), (-?0x[0-9a-fp.+-]+)\}",
                                               body)]
        number = r"(-?0x[0-9a-fp.+-]+)"
        row = r"\{\{%s, %s\}, \{%s, %s\}, %s\}" % (number, number, number, number,
                                                   ", ".join([number] * 6))
        for n, body in re.findall(r"constexpr Expansion (\w+)\[\w+\] = \{(.*?)\n\};", text,
                                  re.DOTALL):
            found[n] = []
            for m in re.findall(row, body):
                v = [float.fromhex(x) for x in m]
                found[n].append(SimpleNamespace(
                    value=SimpleNamespace(hi=v[0], lo=v[1]),
                    slope=SimpleNamespace(head=v[2], tail=v[3]),
                    **{"d%d" % k: v[2 + k] for k in range(2, 8)}))
    return found


def table_point(scaled):  # as tables.h: the nearest point, a half going down
    whole = int(scaled)
    return whole + 1 if scaled - whole > 0.5 else whole


def two_sum(a, b):
    s = a + b
    b_part = s - a
    return SimpleNamespace(hi=s, lo=(a - (s - b_part)) + (b - b_part))


def fast_two_sum(a, b):
    s = a + b
    return SimpleNamespace(hi=s, lo=b - (s - a))


def split(a):
    c = 134217729.0 * a
    hi = c - (c - a)
    return SimpleNamespace(hi=hi, lo=a - hi)


def two_product(a, b):
    p = a * b
    x, y = split(a), split(b)
    return SimpleNamespace(hi=p, lo=((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo)


def python_of(expr):
    expr = MARK.sub(lambda m: "(" + m.group(2) + ")", expr)
    expr = HEX.sub(lambda m: "%sfloat.fromhex('0x%s')" % (m.group(1), m.group(2)), expr)
    expr = re.sub(r"(?<![\w.])(as|in|is|if|or|and|not|def|del|for|from|with|lambda|pass)\b",
                  r"\1_", expr)
    expr = re.sub(r"static_cast<\w+>\(", "int(", expr)
    return "(" + expr.replace("std::sqrt", "sqrt").replace("magnitude", "abs") + ")"


def pyname(name):
    return name + "_" if keyword.iskeyword(name) else name


class Emulator:
    def __init__(self, kernel):
        self.kernel = kernel
        self.scope = {"float": float, "int": int, "sqrt": math.sqrt, "abs": abs,
                      "table_point": table_point, "two_sum": two_sum,
                      "fast_two_sum": fast_two_sum, "split": split, "two_product": two_product}
        for name, value in kernel.values.items():
            if "." in name:
                owner, member = name.split(".")
                self.scope.setdefault(owner, SimpleNamespace())
                setattr(self.scope[owner], member, value)
            elif "[" in name:
                owner, k = re.match(r"(\w+)\[(\d+)\]", name).groups()
                self.scope.setdefault(owner, [])
                self.scope[owner].append(value)
            else:
                self.scope[name] = value
        self.scope.update(tables())

    def run(self, function, trace=None, **args):
        """Runs a function of the description; returns its result (a pair as
        a namespace) and fills trace with every named value, by name."""
        local = dict(self.scope)
        local.update(args)
        trace = {} if trace is None else trace
        result = self.body(self.kernel.functions[function].body, local, trace)
        return result

    def value(self, expr, local):
        return eval(python_of(expr), {"__builtins__": {}}, local)

    def body(self, statements, local, trace):
        for s in statements:
            if isinstance(s, Cpp):
                for line in s.text.split("\n"):
                    m = re.match(r"(?:const int|constexpr double|constexpr const double\*) (\w+) = "
                                 r"(.*?);", line.strip())
                    if m:
                        local[m.group(1)] = self.value(m.group(2), local)
                        trace[m.group(1)] = local[m.group(1)]
                    m = re.match(r"(\w+)\.(\w+) = static_cast<unsigned>\(static_cast<int>\((\w+)\)\);",
                                 line.strip())
                    if m:
                        setattr(local[m.group(1)], m.group(2), int(local[m.group(3)]) & 0xFFFFFFFF)
                    m = re.match(r"Pair (\w+)\{\};", line.strip())
                    if m:
                        local[m.group(1)] = SimpleNamespace(hi=0.0, lo=0.0)
            elif isinstance(s, Let):
                local[s.name] = self.value(s.expr, local)
                trace[s.name] = local[s.name]
            elif isinstance(s, Set):
                owner, member = s.target.split(".")
                setattr(local[owner], member, self.value(s.expr, local))
                trace[s.target] = getattr(local[owner], member)
            elif isinstance(s, Transform):
                args = [self.value(a, local) for a in s.args]
                local[pyname(s.name)] = local[s.fn](*args)
                trace[s.name] = local[pyname(s.name)]
            elif isinstance(s, Entry):
                index = int(self.value(s.index.replace("/", "//"), local)) & 0xFFFFFFFF
                table = local[s.table]
                local[s.name] = table[index % len(table)] if index < len(table) else None
                trace[s.name] = local[s.name]
                trace[s.name + ".index"] = index
                if local[s.name] is None:
                    raise IndexError("%s[%d] lies beyond the table" % (s.table, index))
            elif isinstance(s, Call):
                f = self.kernel.functions[s.function]
                params = re.findall(r"(?:int|double|unsigned) (\w+)", f.header.split("(", 1)[1])
                inner = dict(self.scope)
                for p, a in zip(params, s.args):
                    inner[p] = self.value(a, local)
                result = self.body(f.body, inner, trace)
                if s.name is None:
                    return result
                local[s.name] = result
                trace[s.name] = result
            elif isinstance(s, Return):
                if isinstance(s.parts, str):
                    return self.value(s.parts, local)
                values = [self.value(p, local) for p in s.parts]
                if getattr(s, "fields", None):
                    return SimpleNamespace(**dict(zip(s.fields, values)))
                if len(values) == 4:  # the sine and cosine's Tails
                    return SimpleNamespace(split_hi=values[0], split_lo=values[1],
                                           sin_tail=values[2], cos_tail=values[3])
                return SimpleNamespace(hi=values[0], lo=values[1])
            elif isinstance(s, Branch):
                side = bool(self.value(s.condition, local))
                trace["side " + s.names[0]] = side
                result = self.body(s.then if side else (s.otherwise or []), local, trace)
                if result is not None:
                    return result
        return None
