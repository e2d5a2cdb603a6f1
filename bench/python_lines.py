# The yardstick for the console's throughput: the same command lines as a short
# python3 loop calculates them, with eval over the math module.
import math
import sys

names = {
    "pi": math.pi, "e": math.e,
    "sin": math.sin, "cos": math.cos, "tan": math.tan, "arctan": math.atan,
    "sinh": math.sinh, "cosh": math.cosh, "sqrt": math.sqrt, "exp": math.exp,
    "ln": math.log, "lg": math.log10, "abs": abs, "int": math.trunc, "floor": math.floor,
    "fact": lambda x: float(math.factorial(int(x))), "pow10": lambda x: 10.0 ** x,
    "X": 0.0, "Y": 0.0, "Z": 0.0,
}
out = []
for line in sys.stdin:
    text = line.rstrip("\r\n")
    if not text:
        continue
    target, _, expression = text.rpartition("=")
    try:
        value = eval(expression.replace("^", "**"), {"__builtins__": {}}, names)
    except Exception as error:
        out.append(f"error: {error}")
        continue
    if target:
        names[target] = value
        out.append(f"{target} = {value:.16g}")
    else:
        names["Z"], names["Y"], names["X"] = names["Y"], names["X"], value
        out.append(f"{text} = {value:.16g}")
sys.stdout.write("\n".join(out) + "\n")
