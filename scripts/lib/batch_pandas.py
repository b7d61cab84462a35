# SPDX-License-Identifier: GPL-3.0-or-later
"""The baseline of scripts/benchmark-batch.sh: the stress formulas of the generated cases,
vectorised with pandas and numpy in single precision (float32 inputs and results, double
intermediates), read from and written to CSV with the columns of tesvali-calc batch stress.
Only what the generated cases need: N/mm^2 in and out, no refusals and no questions.

    python3 batch_pandas.py IN.csv OUT.csv
"""
import sys

import numpy as np
import pandas as pd

TO_INTERNAL = 9.80665  # N/mm^2 -> kgf/mm^2 by division, back by multiplication

src, dst = sys.argv[1], sys.argv[2]
df = pd.read_csv(src, dtype=str, keep_default_na=False)


def column(name):
    return pd.to_numeric(df[name], errors="coerce").to_numpy(np.float64)  # empty: NaN


code = df["code"].astype(np.int32).to_numpy()
p2 = (column("p2") / TO_INTERNAL).astype(np.float32).astype(np.float64)
p1 = (column("p1") / TO_INTERNAL).astype(np.float32).astype(np.float64)
E = (column("E") / TO_INTERNAL).astype(np.float32).astype(np.float64)
r2 = column("r2").astype(np.float32).astype(np.float64)
r1 = column("r1").astype(np.float32).astype(np.float64)
r = column("r").astype(np.float32).astype(np.float64)
nu = column("nu").astype(np.float32).astype(np.float64)
surface = np.isnan(r) & (code < 130) & (code % 10 != 4)

with np.errstate(all="ignore"):
    R1, R2, R = r1**2, r2**2, r**2
    D = R2 - R1
    general = {
        111: (R2 * -p2) * (R - R1) / (R * D),
        112: (R2 * -p2) * (R1 + R) / (R * D),
        114: (R1 + R2) * -p2 / D,
        115: R2 * (R1 * -p2) / (R * D),
        116: (R2 * -p2) * (R1 * (nu + 1) + R * (1 - nu)) / ((D * E) * r),
        121: (R1 * -p1) * (R2 - R) / (R * D),
        122: (R1 * p1) * (R2 + R) / (R * D),
        124: (R1 + R2) * p1 / D,
        125: R2 * (R1 * p1) / (R * D),
        126: (R1 * p1) * (R2 * (nu + 1) + R * (1 - nu)) / ((D * E) * r),
        131: -((R1 * p1) * (R2 - R) + (R2 * p2) * (R - R1)) / (R * D),
        132: ((R2 + R) * (R1 * p1) - (R2 * p2) * (R1 + R)) / (R * D),
        135: R2 * (R1 * (p1 - p2)) / (R * D),
        136: ((R1 * p1) * (R2 * (nu + 1) + R * (1 - nu)) - (R2 * p2) * (R1 * (nu + 1) + R * (1 - nu))) / ((D * E) * r),
        222: p1 * r1 / (r2 - r1),
        223: p1 * r1 / ((r2 - r1) + (r2 - r1)),
        224: (r1 + r1) * p1 / ((r2 - r1) + (r2 - r1)),
    }
    boundary = {
        111: -p2,
        112: R2 * (p2 * -2) / D,
        115: R1 * -p2 / D,
        116: ((R1 + R2) / D - nu) * (-p2 * r2 / E),
        121: -p1,
        122: ((r1 / r2) ** 2 + 1) * p1 / (1 - (r1 / r2) ** 2),
        125: R2 * p1 / D,
        126: ((R1 + R2) / D + nu) * (p1 * r1 / E),
    }
    value = np.zeros(len(df), np.float64)
    for c, f in general.items():
        value = np.where(code == c, f, value)
    for c, f in boundary.items():
        value = np.where((code == c) & surface, f, value)
    value = value.astype(np.float32)
    displacement = code % 10 == 6
    # 111 and 121 at the surface: the typed pressure itself (input unit = output unit).
    typed = np.where(code == 111, -column("p2"), -column("p1")).astype(np.float32)
    shown = np.where(displacement, value, (value.astype(np.float64) * TO_INTERNAL).astype(np.float32))
    shown = np.where(surface & ((code == 111) | (code == 121)), typed, shown).astype(np.float32)

quantity = np.array(["σr =", "σt =", "σz =", "σ =", "τr =", "u ="])[code % 10 - 1]
symbol = np.where(surface & displacement, "外周の変位 u =", quantity)
text = np.char.upper(np.char.mod("%.7g", shown))

out = pd.DataFrame({"line": np.arange(2, len(df) + 2)})
for name in df.columns:
    out[name] = df[name]
out["status"] = "result"
out["symbol"] = symbol
out["value"] = text
out["result_unit"] = np.where(displacement, "mm", "N/mm^2")
out["note"] = ""
out["single"] = shown.astype(str)
out["title"] = ""
out["text"] = ""
out["error_number"] = ""
out.to_csv(dst, index=False, lineterminator="\r\n")
