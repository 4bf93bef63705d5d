"""Which Gappa proofs each description gives: a template in proofs/templates/
and, for each, the functions (and the side of each branch) whose
statements fill its @CODE@ line."""

import ast
import os
import re

from describe import fast_sum_premises, gappa_code

HEX = re.compile(r"-?0x[0-9a-f.]+p-?\d+")
HERE = os.path.dirname(os.path.abspath(__file__))


def exact_operations(claims):
    """For each marked exact expression (name, code, value), a Gappa name for
    each of its operations as the code rounds it, and the goals that each
    rounds exactly; that the code's expression, computed exactly, is the
    value the proofs take is checked apart (claims_algebra)."""
    lines, goals, hints = [], [], []
    for name, code, _ in claims:
        literals = []
        text = HEX.sub(lambda m: literals.append(m.group(0)) or "L%d_" % (len(literals) - 1),
                       code)
        count = [0]

        def walk(node):
            if isinstance(node, ast.Name):
                m = re.fullmatch(r"L(\d+)_", node.id)
                return literals[int(m.group(1))] if m else node.id
            if isinstance(node, ast.Constant):
                return repr(float(node.value))
            if isinstance(node, ast.UnaryOp) and isinstance(node.op, ast.USub):
                return "-(%s)" % walk(node.operand)
            if isinstance(node, ast.BinOp):
                left, right = walk(node.left), walk(node.right)
                op = {ast.Add: "+", ast.Sub: "-", ast.Mult: "*", ast.Div: "/"}[type(node.op)]
                exact = "%s %s %s" % (left, op, right)
                count[0] += 1
                step = "%s_op%d" % (name, count[0])
                lines.append("%s rnd= %s;" % (step, exact))
                goals.append("%s - (%s) in [0, 0]" % (step, exact))
                return step
            raise ValueError("a marked expression Gappa cannot read: %s" % code)
        walk(ast.parse(text.replace("\n", " ").strip(), mode="eval").body)
        if count[0] > 1:
            # The last operation's exact result is the value, off by the
            # earlier operations' errors: a hint Gappa checks by algebra, so
            # that the code's expression is the value it is marked with.
            last = goals[-1].split(" - ", 1)[1][:-len(" in [0, 0]")]
            hints.append("%s -> %s + (%s - (%s));" % (last, name, last, " ".join(code.split())))
    return lines, goals, hints


class Proof:
    def __init__(self, kernel, template, functions, sides=None, output=None, claims=(),
                 premises=False, zero=()):
        """claims: the code's marked exact expressions this proof proves
        exact, operation by operation, as goals of its own (the template's
        @CLAIMS@); the others are taken as given here. premises: each fast
        two-sum's premise is a goal too (describe.fast_sum_premises; zero
        names the first operands that are 0 on this proof's path)."""
        self.kernel, self.template, self.functions = kernel, template, functions
        self.claims, self.premises, self.zero = claims, premises, zero
        self.sides, self.marker = sides or {}, "@CODE@"
        self.output = output or template
        self.path = "proofs/" + self.output

    def code(self, kernel):
        return gappa_code(kernel, self.functions, self.sides)

    def text(self, kernel):
        template = open(os.path.join(HERE, "templates", self.template)).read()
        code, claims, _ = self.code(kernel)
        hints = []
        if self.premises:
            premises = fast_sum_premises(kernel, self.functions, self.sides, self.zero)
            template = template.replace("@CLAIMS@", "".join(g + " /\\ " for g in premises)
                                        + "@CLAIMS@")
        if self.claims:
            lines, goals, hints = exact_operations([c for c in claims if c[0] in self.claims])
            code += ("\n# Each operation of each marked exact expression as the code rounds it,\n"
                     "# to be proved exact: the rounded result equals the exact one.\n")
            code += "\n".join(lines)
            template = template.replace("@CLAIMS@", "".join(g + " /\\ " for g in goals))
            template = template.replace("@CLAIMS_ALONE@", " /\\ ".join(goals))
        template = template.replace("@CLAIMS@", "")  # where none is proved
        head = ("# Written by proofs/generate.py from proofs/templates/%s and the\n"
                "# description in proofs/descriptions.py: edit those, not this file.\n"
                % self.template)
        text = head + template.replace(self.marker, code)
        if hints:
            text += ("\n# Each marked expression's last operation, from the value it is marked with.\n"
                     + "\n".join(hints) + "\n")
        return text


# The accurate kernel's exact operations proved as goals: r - i/256 (by
# Sterbenz's lemma) for the sine beyond its first point. Gappa proves
# neither the second operation of any fast two-sum (the sine's and
# cosine's, and the reduction's) nor r - i/256 at the cosine's first points
# (a difference with 0 it does not see as exact): for the fast two-sums,
# their premise is a goal instead (premises=True), from which they are exact.
ACCURATE_CLAIMS = ("d",)

PROOFS = [
    Proof("sin_cos", "reduction.gappa", ["turned"], claims=("y", "k_p1")),
    Proof("sin_cos", "reduction_rest.gappa", ["turned"]),
    Proof("sin_cos", "sin_cos.gappa", ["tails", "quick_value"]),
    Proof("sin_cos", "sin_cos_exact.gappa", ["tails", "quick_value"],
          claims=("product_error", "main_error")),
    Proof("arctangent", "expansion_near.gappa", ["quick_atan_positive"], {"near": True},
          "atan_near.gappa", claims=("h", "product_error", "main_error")),
    Proof("arctangent", "atan_far.gappa", ["quick_atan_positive"], {"near": False},
          claims=("one_minus_p", "h", "product_error", "main_error", "far_error")),
    Proof("arctangent", "expansion_near.gappa", ["quick_asin_positive"], {"near": True},
          "asin_near.gappa", claims=("h", "product_error", "main_error")),
    Proof("arctangent", "asin_far.gappa", ["quick_asin_positive"], {"near": False},
          claims=("y", "root_error", "root_rest", "twice_sh", "h", "product_error", "main_error",
                  "twice", "far_error")),
    Proof("sin_cos_accurate", "sin_cos_accurate.gappa", ["accurate_parts", "accurate_value"],
          {"cosine": False},
          "sin_cos_accurate_sin.gappa", claims=ACCURATE_CLAIMS, premises=True),
    Proof("sin_cos_accurate", "sin_cos_accurate.gappa", ["accurate_parts", "accurate_value"],
          {"cosine": False}, "sin_cos_accurate_sin0.gappa", premises=True, zero=("bc_hi",)),
    Proof("sin_cos_accurate", "sin_cos_accurate.gappa", ["accurate_parts", "accurate_value"],
          {"cosine": True},
          "sin_cos_accurate_cos.gappa", premises=True),
    Proof("sin_cos_accurate", "turns.gappa", ["turned_angle"], premises=True),
    Proof("arctangent_accurate", "accurate_atan_near.gappa", ["accurate_atan_positive"],
          {"near": True}),
    Proof("arctangent_accurate", "accurate_atan_far.gappa", ["accurate_atan_positive"],
          {"near": False}),
    Proof("arctangent_accurate", "accurate_asin_near.gappa", ["accurate_asin_positive"],
          {"near": True}),
    Proof("arctangent_accurate", "accurate_asin_far.gappa", ["accurate_asin_positive"],
          {"near": False}),
]
