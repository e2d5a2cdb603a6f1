#!/usr/bin/env python3
"""The integrals of build/bin/integral_bench done by mpmath.quad (tanh-sinh) at
20 digits: time per integral, evaluations of f, true error and mpmath's own
error estimate, to set beside the benchmark's figures."""
import time

import mpmath as mp
mp.mp.dps = 20
cases = [
 ("exp(x) [0,1]", mp.exp, [0,1], mp.e-1),
 ("sin(50x) [0,10]", lambda x: mp.sin(50*x), [0,10], (1-mp.cos(500))/50),
 ("1/(1+x^2) (-inf,inf)", lambda x: 1/(1+x*x), [-mp.inf, mp.inf], mp.pi),
 ("exp(-x^2) (-inf,inf)", lambda x: mp.exp(-x*x), [-mp.inf, mp.inf], mp.sqrt(mp.pi)),
 ("ln(x) [0,1]", mp.log, [0,1], -1),
 ("1/sqrt(x) [0,1]", lambda x: 1/mp.sqrt(x), [0,1], 2),
 ("abs(x-0.3) [0,1]", lambda x: abs(x-mp.mpf('0.3')), [0,1], mp.mpf('0.29')),
 ("int(x) [0,3.5]", lambda x: mp.floor(x), [0,3.5], mp.mpf('4.5')),
]
for name, f, iv, ref in cases:
    n = [0]
    def g(x):
        n[0] += 1
        return f(x)
    t = time.perf_counter(); reps = 0
    while True:
        n[0] = 0
        v, err = mp.quad(g, iv, error=True)
        reps += 1
        if time.perf_counter() - t > 0.5: break
    dt = (time.perf_counter() - t) / reps
    print(f"{name:24s} {dt*1e3:9.3f} ms  evals {n[0]:6d}  rel.err {mp.nstr(abs(v-ref)/abs(ref),3):8s} est {mp.nstr(err,3)}")
