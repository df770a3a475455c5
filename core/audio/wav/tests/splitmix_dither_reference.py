#!/usr/bin/env python3
"""Reference quantisation of silence with SplitMix64 triangular dither, written from the published
algorithm: splitmix_dither_reference.py <seed> <count>. Prints one integer per sample.

The state advances by 0x9E3779B97F4A7C15 per draw, two draws per sample; u = (z >> 11) * 2^-53 and
d = u1 - u2; the sample is d rounded half away from zero (exactly, with fractions).
"""
import math
import sys
from fractions import Fraction

MASK = (1 << 64) - 1


def splitmix64(state):
    state = (state + 0x9E3779B97F4A7C15) & MASK
    z = state
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
    return state, z ^ (z >> 31)


def main():
    state, count = int(sys.argv[1], 0), int(sys.argv[2])
    out = []
    for _ in range(count):
        state, z1 = splitmix64(state)
        state, z2 = splitmix64(state)
        d = Fraction(z1 >> 11, 1 << 53) - Fraction(z2 >> 11, 1 << 53)
        magnitude = math.floor(abs(d) + Fraction(1, 2))
        out.append(str(magnitude if d >= 0 else -magnitude))
    print("\n".join(out))


main()
