# SPDX-License-Identifier: GPL-3.0-or-later
# Writes ROWS stress cases over all seventeen codes as CSV for tesvali-calc batch stress:
# thick walls for the thick codes and thin ones for the thin codes (no question is asked),
# half the single-pressure cases at a typed position and half at the wall surface.
#   awk -v ROWS=1000000 -f generate_stress_cases.awk
BEGIN {
    split("111 112 114 115 116 121 122 124 125 126 131 132 135 136 222 223 224", codes, " ")
    print "code,p2,p1,r2,r1,r,E,nu"
    for (i = 0; i < ROWS; i++) {
        code = codes[i % 17 + 1] + 0
        r1 = 50 + (i * 7919 % 5000) / 100
        r2 = code > 200 ? r1 * 1.03 : r1 * (1.2 + (i % 80) / 100)
        digit = code % 10; pressure = int(code / 10) % 10
        r = ""
        if (code < 200 && digit != 4 && (pressure == 3 || i % 2))
            r = sprintf("%.4f", (r1 + r2) / 2)
        p2 = (pressure == 1 || pressure == 3) ? 1 + i % 100 : ""
        p1 = (pressure == 2 || pressure == 3) ? 2 + i % 50 : ""
        E = digit == 6 ? "205000" : ""
        nu = digit == 6 ? "0.3" : ""
        printf "%d,%s,%s,%.4f,%.2f,%s,%s,%s\n", code, p2, p1, r2, r1, r, E, nu
    }
}
