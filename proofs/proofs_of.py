"""Which Gappa proofs each description gives: a template in proofs/templates/
and, for each, the functions (and the side of each branch) whose
statements fill its @CODE@ line."""

import os

from describe import gappa_code

HERE = os.path.dirname(os.path.abspath(__file__))


class Proof:
    def __init__(self, kernel, template, functions, sides=None, output=None, claims=False):
        """claims: whether this proof proves the code's marked exact
        operations as goals of its own (the template's @CLAIMS@)."""
        self.kernel, self.template, self.functions = kernel, template, functions
        self.claims = claims
        self.sides, self.marker = sides or {}, "@CODE@"
        self.output = output or template
        self.path = "proofs/" + self.output

    def code(self, kernel):
        return gappa_code(kernel, self.functions, self.sides)

    def text(self, kernel):
        template = open(os.path.join(HERE, "templates", self.template)).read()
        code, claims, _ = self.code(kernel)
        if self.claims:
            code += "\n# Each marked exact operation as the code rounds it, to be proved exact.\n"
            code += "\n".join("%s_code rnd= %s;" % (name, rounded) for name, rounded, _ in claims)
            template = template.replace("@CLAIMS@", "".join(
                "%s_code - %s in [0, 0] /\\ " % (name, name) for name, _, _ in claims))
        head = ("# Written by proofs/generate.py from proofs/templates/%s and the\n"
                "# description in proofs/descriptions.py: edit those, not this file.\n"
                % self.template)
        return head + template.replace(self.marker, code)


PROOFS = [
    Proof("sin_cos", "reduction.gappa", ["turned"], claims=True),
    Proof("sin_cos", "sin_cos.gappa", ["tails", "quick_value"]),
    Proof("arctangent", "expansion_near.gappa", ["quick_atan_positive"], {"near": True},
          "atan_near.gappa"),
    Proof("arctangent", "atan_far.gappa", ["quick_atan_positive"], {"near": False}),
    Proof("arctangent", "expansion_near.gappa", ["quick_asin_positive"], {"near": True},
          "asin_near.gappa"),
    Proof("arctangent", "asin_far.gappa", ["quick_asin_positive"], {"near": False}),
]
