#!/usr/bin/env python3
"""Generates engine/assist/tonal_fit_coefficients.cpp, the tonal-fit network's coefficient set.

The set is fitted to synthetic band spectra: a neutral mix balance with per-group noise, known level offsets
in the four tone regions (bass groups 2-4, body 5-7, presence 9-12, air 13-15) and a known side-level offset.
The targets are the corrections back to the neutral balance (the negated offsets). Both units 0 keep their
fixed values. The other hidden units start as random projections (fixed seed), the other output rows as a
ridge regression on their activations; gradient descent with momentum then trains both together, so that the
fixed bass row too answers its correction, and the output rows are fitted by ridge regression once more.
Everything is quantised to signed 16 bits at scale 1/4096 and clipped to the tables' ranges.

Deterministic: the same settings always write the same file. Run from the repository root:
    python3 tools/tonal_fit/make_tonal_fit_coefficients.py
"""

import math
import random
import sys

SEED = 20261216
SAMPLES = 3000
HIDDEN_CANDIDATES = 2     # random hidden layers tried; the one with the smallest held-out error is kept
RIDGE = 0.05
REGION_OFFSET_DB = 6.0    # tone-region offsets drawn from -6..6 dB
SIDE_OFFSET_DB = (-10.0, 6.0)
GROUP_NOISE_DB = 1.0
DESCENT_EPOCHS = 150
DESCENT_SAMPLES = 800
DESCENT_RATE = 0.02
DESCENT_MOMENTUM = 0.9
HIDDEN_WEIGHT = 1500
HIDDEN_BIAS = 2500
HIDDEN_RANGE = (-8504, 9344)
OUTPUT_RANGE = (-2957, 3296)
OUTPUT_PATH = "engine/assist/tonal_fit_coefficients.cpp"

HIDDEN_UNIT_0 = [-830, -11, 713, 321, -580, -34, -628, -464, -164, 158, -555, 465, -226, -451, 4441, 4158,
                 -6496, -1199, -6179]
OUTPUT_UNIT_0 = [-878, 607, 194, -75, -181, -49, -131, 904, -142, -829, -118, 1341, 249, 185, 1429, 244, -327,
                 -115, 370, 1102, -353, -571, -1120, -382, -559]

# Standardisation of levels 1..14 and of the side ratios, as the engine applies it.
LEVEL_OFFSETS = [3.08203125, -9.1953125, -7.74609375, -6.99609375, -5.6171875, -3.36328125, -1.55859375,
                 1.34375, 3.87890625, 5.38671875, 6.01171875, 8.19921875, 9.65234375, 11.03515625]
LEVEL_SCALES = [0.112060546875, 0.256591796875, 0.287353515625, 0.357421875, 0.382080078125, 0.32177734375,
                0.30810546875, 0.36474609375, 0.410400390625, 0.396728515625, 0.345947265625, 0.315673828125,
                0.266845703125, 0.201416015625]
SIDE_OFFSETS = [24.05859375, 12.0546875, 10.40625, 15.984375]
SIDE_SCALES = [0.0927734375, 0.10009765625, 0.096435546875, 0.10595703125]

TONE_REGIONS = [(2, 3, 4), (5, 6, 7), (9, 10, 11, 12), (13, 14, 15)]
RANGES = [(0, 15), (15, 32), (32, 48)]

# The neutral balance: the fitted material's mean group levels, extended by one group at each end.
NEUTRAL_LEVELS = [-LEVEL_OFFSETS[0] - 6.0] + [-a for a in LEVEL_OFFSETS] + [-LEVEL_OFFSETS[-1] - 4.0]
NEUTRAL_SIDE = [-SIDE_OFFSETS[0], -SIDE_OFFSETS[1], -SIDE_OFFSETS[2]]


def synthetic_example(rng):
    offsets = [rng.uniform(-REGION_OFFSET_DB, REGION_OFFSET_DB) for _ in TONE_REGIONS]
    side_offset = rng.uniform(*SIDE_OFFSET_DB)
    levels = [level + rng.gauss(0.0, GROUP_NOISE_DB) for level in NEUTRAL_LEVELS]
    for offset, groups in zip(offsets, TONE_REGIONS):
        for g in groups:
            levels[g] += offset
    side_db = [ratio + side_offset + rng.gauss(0.0, 1.5) for ratio in NEUTRAL_SIDE]
    bands = []
    for k in range(48):
        energy = 10.0 ** ((levels[k // 3] + rng.gauss(0.0, 0.5)) / 10.0) / 3.0
        r = next(i for i, (a, b) in enumerate(RANGES) if a <= k < b)
        side_share = 10.0 ** (side_db[r] / 10.0)
        mid = energy / (1.0 + side_share)
        bands.append((mid, energy - mid))
    targets = [-o for o in offsets] + [-side_offset]
    return bands, targets


def ratio_db(side, mid, epsilon):
    return min(max(10.0 * math.log10((side + epsilon) / (mid + epsilon)), -48.0), 12.0)


def network_inputs(bands):
    """The engine's features and standardisation, ending in the 18 network inputs."""
    groups = [sum(m + s for m, s in bands[3 * g:3 * g + 3]) for g in range(16)]
    total = sum(groups)
    levels = [10.0 * math.log10(max(e / total, 1e-6)) for e in groups]
    mean = sum(levels[2:14]) / 12.0
    levels = [level - mean for level in levels]
    epsilon = 1e-9 * total
    ratios = [ratio_db(sum(s for _, s in bands[a:b]), sum(m for m, _ in bands[a:b]), epsilon) for a, b in RANGES]
    ratios.append(ratio_db(sum(s for _, s in bands), sum(m for m, _ in bands), epsilon))
    clamp = lambda v: min(max(v, -3.5), 3.5)
    x = [clamp((levels[k + 1] + LEVEL_OFFSETS[k]) * LEVEL_SCALES[k]) for k in range(14)]
    x += [clamp((r + SIDE_OFFSETS[i]) * SIDE_SCALES[i]) for i, r in enumerate(ratios)]
    return x


def random_hidden_layer(rng):
    rows = [HIDDEN_UNIT_0]
    for _ in range(23):
        rows.append([rng.randint(-HIDDEN_WEIGHT, HIDDEN_WEIGHT) for _ in range(18)] +
                    [rng.randint(-HIDDEN_BIAS, HIDDEN_BIAS)])
    return rows


def hidden_activations(rows, x):
    return [math.tanh((row[18] + sum(w * v for w, v in zip(row, x))) / 4096.0) for row in rows]


def solve(matrix, vector):
    n = len(vector)
    a = [row[:] + [vector[i]] for i, row in enumerate(matrix)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(a[r][c]))
        a[c], a[p] = a[p], a[c]
        for r in range(n):
            if r != c:
                f = a[r][c] / a[c][c]
                for j in range(c, n + 1):
                    a[r][j] -= f * a[c][j]
    return [a[i][n] / a[i][i] for i in range(n)]


def fit_output_row(features, targets):
    """Ridge regression of one output on the hidden activations; answers the 16-bit row (bias last)."""
    n = len(features[0]) + 1
    gram = [[0.0] * n for _ in range(n)]
    rhs = [0.0] * n
    for h, y in zip(features, targets):
        v = h + [1.0]
        for i in range(n):
            rhs[i] += v[i] * y
            for j in range(n):
                gram[i][j] += v[i] * v[j]
    for i in range(n - 1):
        gram[i][i] += RIDGE * len(features)
    beta = solve(gram, rhs)
    return [min(max(round(b * 1024.0), OUTPUT_RANGE[0]), OUTPUT_RANGE[1]) for b in beta]


def train_network(hidden, output, inputs, targets):
    """Gradient descent with momentum on hidden units 1..23 and output rows 1..4 together (real units:
    hidden coefficient / 4096, output coefficient · 4 / 4096); units 0 stay fixed."""
    hidden_w = [[v / 4096.0 for v in row] for row in hidden]
    output_w = [[v * 4.0 / 4096.0 for v in row] for row in output]
    hidden_v = [[0.0] * 19 for _ in hidden_w]
    output_v = [[0.0] * 25 for _ in output_w]
    hidden_lo, hidden_hi = HIDDEN_RANGE[0] / 4096.0, HIDDEN_RANGE[1] / 4096.0
    output_lo, output_hi = OUTPUT_RANGE[0] * 4.0 / 4096.0, OUTPUT_RANGE[1] * 4.0 / 4096.0
    n = len(inputs)
    for _ in range(DESCENT_EPOCHS):
        hidden_g = [[0.0] * 19 for _ in hidden_w]
        output_g = [[0.0] * 25 for _ in output_w]
        for x, t in zip(inputs, targets):
            xb = x + [1.0]
            h = [math.tanh(sum(w * v for w, v in zip(row, xb))) for row in hidden_w] + [1.0]
            errors = [(sum(v * a for v, a in zip(row, h)) - t[o]) / n for o, row in enumerate(output_w)]
            for o in range(1, 5):
                g = output_g[o]
                for j in range(25):
                    g[j] += errors[o] * h[j]
            for j in range(1, 24):
                d = sum(errors[o] * output_w[o][j] for o in range(5)) * (1.0 - h[j] * h[j])
                g = hidden_g[j]
                for k in range(19):
                    g[k] += d * xb[k]
        for weights, velocity, grads, first, lo, hi in ((hidden_w, hidden_v, hidden_g, 1, hidden_lo, hidden_hi),
                                                        (output_w, output_v, output_g, 1, output_lo, output_hi)):
            for j in range(first, len(weights)):
                for k in range(len(weights[j])):
                    velocity[j][k] = DESCENT_MOMENTUM * velocity[j][k] - DESCENT_RATE * grads[j][k]
                    weights[j][k] = min(max(weights[j][k] + velocity[j][k], lo), hi)
    return [HIDDEN_UNIT_0] + [[round(w * 4096.0) for w in row] for row in hidden_w[1:]]


def predict(row, h):
    return (row[24] + sum(v * a for v, a in zip(row, h))) * 4.0 / 4096.0


def ridge_output_rows(hidden, inputs, examples):
    activations = [hidden_activations(hidden, x) for x in inputs]
    return [OUTPUT_UNIT_0] + [fit_output_row(activations, [t[o] for _, t in examples]) for o in range(1, 5)]


def fit(rng):
    examples = [synthetic_example(rng) for _ in range(SAMPLES)]
    inputs = [network_inputs(bands) for bands, _ in examples]
    split = SAMPLES * 4 // 5
    best = None
    for _ in range(HIDDEN_CANDIDATES):
        hidden = random_hidden_layer(rng)
        hidden = train_network(hidden, ridge_output_rows(hidden, inputs[:split], examples[:split]),
                               inputs[:DESCENT_SAMPLES], [t for _, t in examples[:DESCENT_SAMPLES]])
        rows = ridge_output_rows(hidden, inputs[:split], examples[:split])
        held_out = [hidden_activations(hidden, x) for x in inputs[split:]]
        error = sum((predict(rows[o], h) - t[o]) ** 2 for h, (_, t) in zip(held_out, examples[split:]) for o in range(5))
        rms = math.sqrt(error / (5 * (SAMPLES - split)))
        if best is None or rms < best[0]:
            best = (rms, hidden, rows)
    return best


def table_text(name, rows):
    lines = [f"    // unit {i}\n    {{{{{', '.join(str(v) for v in row)}}}}}," for i, row in enumerate(rows)]
    return f"    .{name} = {{{{\n" + "\n".join(lines) + "\n    }},\n"


def main():
    rms, hidden, output = fit(random.Random(SEED))
    assert all(HIDDEN_RANGE[0] <= v <= HIDDEN_RANGE[1] for row in hidden for v in row)
    assert all(OUTPUT_RANGE[0] <= v <= OUTPUT_RANGE[1] for row in output for v in row)
    text = (
        "// Coefficients of the tonal-fit network. Generated data; do not edit by hand.\n"
        "//\n"
        "// Made by tools/tonal_fit/make_tonal_fit_coefficients.py (seed %d, %d synthetic spectra, %d random\n"
        "// hidden layers tried, %d epochs of descent on %d spectra at rate %g, momentum %g, ridge %g, region\n"
        "// offsets within +-%g dB, side offsets %g..%g dB). Units 0 of both tables are fixed; the rest is trained\n"
        "// on the corrections back to a neutral balance, output rows 1..4 refitted by ridge regression at the\n"
        "// end (held-out error %.2f dB RMS).\n"
        "// Signed 16-bit at scale 1/4096; hidden values within %d..%d, output values within %d..%d.\n\n"
        "#include \"engine/assist/tonal_fit_network.h\"\n\n"
        "namespace veltrane {\n\n"
        "namespace {\n\n"
        "// Hidden rows: weights of x0..x17, then the bias. Output rows: weights of h0..h23, then the bias.\n"
        "constexpr TonalFitTables kTables = {\n"
        % (SEED, SAMPLES, HIDDEN_CANDIDATES, DESCENT_EPOCHS, DESCENT_SAMPLES, DESCENT_RATE, DESCENT_MOMENTUM, RIDGE, REGION_OFFSET_DB, SIDE_OFFSET_DB[0], SIDE_OFFSET_DB[1], rms,
           HIDDEN_RANGE[0], HIDDEN_RANGE[1], OUTPUT_RANGE[0], OUTPUT_RANGE[1])
        + table_text("hidden", hidden)
        + table_text("output", output)
        + "};\n\n"
        "}  // namespace\n\n"
        "const TonalFitTables& tonal_fit_tables() { return kTables; }\n\n"
        "}  // namespace veltrane\n"
    )
    with open(OUTPUT_PATH, "w", encoding="utf-8") as f:
        f.write(text)
    print(f"wrote {OUTPUT_PATH}: held-out error {rms:.3f} dB RMS", file=sys.stderr)


if __name__ == "__main__":
    main()
