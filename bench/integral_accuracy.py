#!/usr/bin/env python3
"""The integral cases with their true values from mpmath at 40 digits.

Prints "formula<TAB>from<TAB>to<TAB>unit<TAB>reference" lines; "diverges" or
"undefined" where no value exists. Pipe them into build/bin/integral_accuracy.
With --random SEED, 80 random cases of eight families instead (powers with
singular ends, exponentials, sines, narrow peaks, kinks and singular points
inside, logarithmic singularities, poles just outside, Gaussians on the line).
"""
import random
import sys

import mpmath as mp

mp.mp.dps = 40
inf = mp.inf
pi = mp.pi


def L(text):
    """A decimal constant as the 80-bit engine holds it: 64 significant bits."""
    with mp.workprec(64):
        value = mp.mpf(text)
    return +value


def q(f, *points):
    return mp.quad(f, list(points), maxdegree=12)


def kink_abs(x):
    return abs(x - L('0.3'))


# (formula, from, to, unit, reference or a string)
CASES = [
    ("exp(x)", "0", "1", "rad", mp.e - 1),
    ("x^2", "0", "3", "rad", mp.mpf(9)),
    ("sin(x)", "0", "pi", "rad", mp.mpf(2)),
    ("sin(x)", "0", "180", "deg", 360 / pi),
    ("cos(x)", "0", "90", "deg", 180 / pi),
    ("sin(x)", "0", "2*pi", "rad", mp.mpf(0)),
    ("1/(1+x^2)", "0", "1", "rad", pi / 4),
    ("1/(1+x^2)", "-inf", "inf", "rad", pi),
    ("exp(-(x^2))", "-inf", "inf", "rad", mp.sqrt(pi)),
    ("exp(-x^2)", "0", "inf", "rad", "diverges"),  # (-x)^2: a sign binds first
    ("exp(-x)/sqrt(x)", "0", "inf", "rad", mp.sqrt(pi)),
    ("exp(-x)", "0", "inf", "rad", mp.mpf(1)),
    ("1/x^2", "1", "inf", "rad", mp.mpf(1)),
    ("exp(x)", "-inf", "0", "rad", mp.mpf(1)),
    ("x*exp(-x)", "0", "inf", "rad", mp.mpf(1)),
    ("exp(x)", "1", "0", "rad", 1 - mp.e),
    ("ln(x)", "1", "2", "rad", 2 * mp.log(2) - 1),
    ("sqrt(x)", "0", "1", "rad", mp.mpf(2) / 3),
    ("ln(x)", "0", "1", "rad", mp.mpf(-1)),
    ("1/sqrt(x)", "0", "1", "rad", mp.mpf(2)),
    ("ln(x)*sqrt(x)", "0", "1", "rad", mp.mpf(-4) / 9),
    ("1/sqrt(1-x^2)", "-1", "1", "rad", pi),
    ("1/(1.0001-x)", "0", "1", "rad", mp.log(L('1.0001') / (L('1.0001') - 1))),
    ("1/(x^2+1e-6)", "-1", "1", "rad", 2 / mp.sqrt(L('1e-6')) * mp.atan(1 / mp.sqrt(L('1e-6')))),
    ("sqrt(abs(x-0.3))", "0", "1", "rad", (L('0.3')**1.5 + (1 - L('0.3'))**1.5) * 2 / 3),
    ("ln(sin(x))", "0", "pi/2", "rad", -pi / 2 * mp.log(2)),
    ("sqrt(tan(x))", "0", "pi/2", "rad", pi / mp.sqrt(2)),
    ("x*sin(1/x)", "0", "1", "rad", (mp.sin(1) + mp.cos(1) - (pi / 2 - mp.si(1))) / 2),
    ("x^(-0.9)", "0", "1", "rad", 1 / (1 - L('0.9'))),
    ("1/sqrt(abs(x))", "-1", "1", "rad", mp.mpf(4)),
    ("sin(x)/x", "-1", "2", "rad", mp.si(1) + mp.si(2)),
    ("sin(x-0.5)/(x-0.5)", "-1", "1", "rad", mp.si(mp.mpf(1.5)) + mp.si(mp.mpf(0.5))),
    ("1/sqrt(abs(x-0.5))", "-1", "1", "rad", 2 * mp.sqrt(mp.mpf(1.5)) + 2 * mp.sqrt(mp.mpf(0.5))),
    ("abs(x-0.3)", "0", "1", "rad", q(kink_abs, 0, L('0.3'), 1)),
    ("int(x)", "0", "3.5", "rad", mp.mpf('4.5')),
    ("sign(x-1/3)", "0", "1", "rad", 1 - 2 * L(mp.mpf(1) / 3)),
    ("sin(50*x)", "0", "10", "rad", (1 - mp.cos(500)) / 50),
    ("exp(-x)*cos(x)", "0", "inf", "rad", mp.mpf(1) / 2),
    ("1/sqrt(x)/(1+x)", "0", "inf", "rad", pi),
    ("ln(x)/(1+x^2)", "0", "inf", "rad", mp.mpf(0)),
    ("exp(x)", "0", "100", "rad", mp.exp(100) - 1),
    ("sin(x)", "1000", "1001", "rad", mp.cos(1000) - mp.cos(1001)),
    ("cos(x)", "1e6", "1e6+1", "rad", mp.sin(L('1e6') + 1) - mp.sin(L('1e6'))),
    ("exp(-x)", "1e4", "inf", "rad", mp.exp(-L('1e4'))),
    ("1/(1+x^2)", "-1e30", "1e30", "rad", 2 * mp.atan(L('1e30'))),
    ("exp(-x)", "0", "11000", "rad", 1 - mp.exp(-11000)),
    ("sin(x)^2", "0", "1000", "rad", 500 - mp.sin(2000) / 4),
    ("ln(x)", "0", "1e-300", "rad", L('1e-300') * (mp.log(L('1e-300')) - 1)),
    ("1/(1+x^4)", "0", "inf", "rad", pi / (2 * mp.sqrt(2))),
    ("x^10", "0", "2", "rad", mp.mpf(2)**11 / 11),
    ("1/x", "-1", "1", "rad", "diverges"),
    ("1/x", "0", "1", "rad", "diverges"),
    ("1/x^2", "-1", "1", "rad", "diverges"),
    ("1/x", "1", "inf", "rad", "diverges"),
    ("tan(x)", "0", "3", "rad", "diverges"),
    ("ln(x)", "-1", "1", "rad", "undefined"),
    ("sqrt(x)", "-1", "1", "rad", "undefined"),
    ("sin(1/x)", "0", "1", "rad", mp.sin(1) - mp.ci(1)),
    ("sin(x)/x", "0", "inf", "rad", pi / 2),
    ("sin(x)", "0", "inf", "rad", "diverges"),
    ("cos(x)", "0", "1e6", "rad", mp.sin(L('1e6'))),
]


def random_cases(seed):
    rng = random.Random(seed)

    def dec(lo, hi, digits=3):
        return repr(round(rng.uniform(lo, hi), digits))

    cases = []
    for _ in range(80):
        kind = rng.choice(["pow", "exp", "sin", "peak", "kink", "ln", "pole", "gauss"])
        if kind == "pow":
            p, b = dec(-0.95, 4), dec(0.1, 5)
            cases.append((f"x^({p})", "0", b, L(b)**(L(p) + 1) / (L(p) + 1)))
        elif kind == "exp":
            k, a, b = dec(-5, 5), dec(-3, 0), dec(0.1, 3)
            cases.append((f"exp({k}*x)", a, b, (mp.exp(L(k) * L(b)) - mp.exp(L(k) * L(a))) / L(k)))
        elif kind == "sin":
            k, a, b = dec(0.1, 30), dec(-3, 0), dec(0.1, 5)
            cases.append((f"sin({k}*x)", a, b, (mp.cos(L(k) * L(a)) - mp.cos(L(k) * L(b))) / L(k)))
        elif kind == "peak":
            c, w, a, b = dec(-2, 2), dec(0.001, 1, 4), dec(-3, -2), dec(2, 3)
            C, W = L(c), L(w)
            cases.append((f"1/(1+((x-{c})/{w})^2)", a, b, W * (mp.atan((L(b) - C) / W) - mp.atan((L(a) - C) / W))))
        elif kind == "kink":
            c, p = dec(0.05, 0.95), dec(-0.9, 2)
            C, P = L(c), L(p)
            cases.append((f"abs(x-{c})^({p})", "0", "1", (C**(P + 1) + (1 - C)**(P + 1)) / (P + 1)))
        elif kind == "ln":
            c = dec(0.05, 0.95)
            C = L(c)
            cases.append((f"ln(abs(x-{c}))", "0", "1", C * mp.log(C) + (1 - C) * mp.log(1 - C) - 1))
        elif kind == "pole":
            c = dec(1.001, 3)
            cases.append((f"1/({c}-x)^2", "0", "1", 1 / (L(c) - 1) - 1 / L(c)))
        else:
            s, c = dec(0.01, 3), dec(-1, 1)
            cases.append((f"exp(-((x-{c})/{s})^2)", "-inf", "inf", L(s) * mp.sqrt(pi)))
    return [(f, a, b, "rad", ref) for f, a, b, ref in cases]


def main():
    cases = CASES
    if len(sys.argv) == 3 and sys.argv[1] == "--random":
        cases = random_cases(int(sys.argv[2]))
    for formula, a, b, unit, ref in cases:
        text = ref if isinstance(ref, str) else mp.nstr(ref, 40)
        print(f"{formula}\t{a}\t{b}\t{unit}\t{text}")


if __name__ == "__main__":
    main()
