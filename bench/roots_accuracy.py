#!/usr/bin/env python3
"""The roots and the extrema of a table of cases against mpmath at 40 digits.

Runs build/bin/roots_accuracy (or the program named by the first argument),
refines each point it lists with mpmath.findroot to 40 digits (of f for a
root, of f' for an extremum) and prints, per case, the largest error of x in
units of the 16th significant digit and in 80-bit units in the last place,
and for extrema the largest error of f(x) in units of its 16th digit.
It reports; it does not fail.
"""
import subprocess
import sys

import mpmath as mp

mp.mp.dps = 40
pi = mp.pi

# (tool, unit, formula, mpmath function, from, to, expected count[, f' where
# differences would not do])
CASES = [
    ("roots", "rad", "x^2-2", lambda x: x**2 - 2, -2, 2, 2),
    ("roots", "rad", "x^3-2*x-5", lambda x: x**3 - 2*x - 5, -10, 10, 1),
    ("roots", "rad", "exp(x)-2", lambda x: mp.exp(x) - 2, 0, 1, 1),
    ("roots", "rad", "cos(x)-x", lambda x: mp.cos(x) - x, -5, 5, 1),
    ("roots", "rad", "sin(x)", mp.sin, -10, 10, 7),
    ("roots", "rad", "sin(x)", mp.sin, 0, 1000, 319),
    ("roots", "rad", "tan(x)", mp.tan, 0, 100, 32),
    ("roots", "rad", "ln(x)-1", lambda x: mp.log(x) - 1, 0.5, 10, 1),
    ("roots", "rad", "x*exp(x)-1", lambda x: x*mp.exp(x) - 1, -1, 2, 1),
    ("roots", "rad", "(x-1)*(x-1.0001)", lambda x: (x - 1)*(x - mp.mpf("1.0001")), 0, 10, 2),
    ("roots", "rad", "sin(1/x)", lambda x: mp.sin(1/x), 0.01, 1, 31),
    ("roots", "rad", "sin(1/x)", lambda x: mp.sin(1/x), 0.001, 1, 318),
    ("roots", "rad", "atan(x-3)+0.5", lambda x: mp.atan(x - 3) + 0.5, -100, 100, 1),
    ("roots", "rad", "1e10*(x-0.1)", lambda x: 1e10*(x - mp.mpf("0.1")), -1, 1, 1),
    ("roots", "rad", "cosh(x)-3", lambda x: mp.cosh(x) - 3, -5, 5, 2),
    ("roots", "deg", "sin(x)-0.5", lambda x: mp.sin(x*pi/180) - mp.mpf("0.5"), 0, 360, 2),
    ("roots", "rad", "sin(x)*cos(x/3)+0.1*sin(7*x)-0.05*cos(11*x)+0.02*x/(1+x^2)+0.01*sin(x^2/1000)+0.001*cos(x/5)-0.01",
     lambda x: mp.sin(x)*mp.cos(x/3) + mp.mpf("0.1")*mp.sin(7*x) - mp.mpf("0.05")*mp.cos(11*x)
     + mp.mpf("0.02")*x/(1 + x**2) + mp.mpf("0.01")*mp.sin(x**2/1000) + mp.mpf("0.001")*mp.cos(x/5) - mp.mpf("0.01"),
     -500, 500, 719),
    ("extrema", "rad", "sin(x)", mp.sin, 0, 10, 3),
    ("extrema", "rad", "cos(x)+x/10", lambda x: mp.cos(x) + x/10, -7, 7, 5),
    ("extrema", "rad", "x^3-3*x", lambda x: x**3 - 3*x, -3, 3, 2),
    ("extrema", "rad", "x*exp(0-x)", lambda x: x*mp.exp(-x), 0, 5, 1),
    ("extrema", "rad", "x*ln(x)", lambda x: x*mp.log(x), 0.01, 1, 1),
    ("extrema", "rad", "x^4-x^2", lambda x: x**4 - x**2, -2, 2, 3),
    ("extrema", "rad", "sin(1/x)", lambda x: mp.sin(1/x), 0.1, 1, 3, lambda x: -mp.cos(1/x)/x**2),
    ("extrema", "rad", "sin(1/x)", lambda x: mp.sin(1/x), 0.001, 1, 318, lambda x: -mp.cos(1/x)/x**2),
    ("extrema", "rad", "x^3-3e-6*x", lambda x: x**3 - mp.mpf("3e-6")*x, -1000, 1000, 2),
    ("extrema", "rad", "cos(x)", mp.cos, -0.5, 1000, 319),
    ("extrema", "rad", "exp(sin(x))-x/10", lambda x: mp.exp(mp.sin(x)) - x/10, -10, 10, 6),
    ("extrema", "deg", "sin(x)", lambda x: mp.sin(x*pi/180), 0, 360, 2),
]


def Around(x, digits):
    """A bracket of x, `digits` digits wide (absolutely near 0)."""
    d = mp.mpf(10)**-digits * (abs(x) + mp.mpf(10)**-15)
    return (x - d, x + d)


def digit_units(err, ref):
    """The error in units of the 16th significant digit of ref (absolute at 0)."""
    if ref == 0:
        return None
    return float(err / mp.mpf(10)**(mp.floor(mp.log10(abs(ref))) - 15))


def ulps(err, ref):
    if ref == 0:
        return None
    return float(err / mp.mpf(2)**(mp.floor(mp.log(abs(ref), 2)) - 63))


def show(v):
    return "-" if v is None else f"{v:.3g}"


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else "build/bin/roots_accuracy"
    lines = "".join(f"{c[0]}\t{c[1]}\t{c[2]}\t{c[4]!r}\t{c[5]!r}\n" for c in CASES)
    out = subprocess.run([program], input=lines, capture_output=True, text=True, check=True).stdout
    answers = out.split("end\n")
    tables = {"roots": [], "extrema": []}
    for case, answer in zip(CASES, answers):
        tool, unit, formula, f, a, b, count = case[:7]
        fprime = case[7] if len(case) > 7 else lambda t: mp.diff(f, t)
        rows = answer.strip().split("\n")
        evaluations, most = rows[-1].split()[1:3]
        points = rows[:-1]
        worst_digits = worst_ulps = worst_relative = worst_y = 0.0
        for row in points:
            if tool == "roots":
                x = mp.mpf(row)
                ref = mp.findroot(f, Around(x, 15), solver="anderson")
                if ref != 0:
                    worst_digits = max(worst_digits, digit_units(abs(x - ref), ref))
                    worst_ulps = max(worst_ulps, ulps(abs(x - ref), ref))
            else:
                _, xs, ys = row.split()
                x, y = mp.mpf(xs), mp.mpf(ys)
                with mp.workdps(80):  # f' by differences needs the extra digits
                    ref = mp.findroot(fprime, Around(x, 8), solver="anderson")
                worst_relative = max(worst_relative, float(abs(x - ref) / max(abs(ref), 1)))
                yref = f(ref)
                worst_y = max(worst_y, digit_units(abs(y - yref), yref) or float(abs(y - yref)))
        name = formula if len(formula) < 30 else formula[:26] + "..."
        if unit == "deg":
            name += " (deg)"
        head = f"| `{name}` | [{a}, {b}] | {len(points)} / {count} | {evaluations} | "
        if tool == "roots":
            tables[tool].append(head + f"{most} | {show(worst_digits)} | {show(worst_ulps)} |")
        else:
            tables[tool].append(head + f"{show(worst_relative)} | {show(worst_y)} |")
    print("| roots of | in | found / expected | evaluations | most for one root after its bracket | x: error in units of the 16th digit | x: error in 80-bit ulps |")
    print("|---|---|---|---|---|---|---|")
    print("\n".join(tables["roots"]))
    print()
    print("| extrema of | in | found / expected | evaluations | x: error / max(abs(x), 1) | f(x): error in units of the 16th digit |")
    print("|---|---|---|---|---|---|")
    print("\n".join(tables["extrema"]))


if __name__ == "__main__":
    main()
