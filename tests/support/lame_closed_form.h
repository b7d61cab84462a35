// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The thick-cylinder (Lamé) solution, written out independently of the program's formulas and
// evaluated in long double: the reference the tests hold the single-precision results against.
// Pressures press on their surface; compression is negative. u is for open ends (σz = 0).
#include "stress/stress_cases.h"

struct LameWall {
    long double p1 = 0, p2 = 0, r1 = 0, r2 = 0, E = 0, nu = 0;
};

inline long double LameA(const LameWall& w)
{
    return (w.p1 * w.r1 * w.r1 - w.p2 * w.r2 * w.r2) / (w.r2 * w.r2 - w.r1 * w.r1);
}
inline long double LameB(const LameWall& w, long double r)
{
    return (w.p1 - w.p2) * w.r1 * w.r1 * w.r2 * w.r2 / ((w.r2 * w.r2 - w.r1 * w.r1) * r * r);
}
inline long double LameSigmaR(const LameWall& w, long double r)
{
    return LameA(w) - LameB(w, r);
}
inline long double LameSigmaT(const LameWall& w, long double r)
{
    return LameA(w) + LameB(w, r);
}
inline long double LameTau(const LameWall& w, long double r)
{
    return (LameSigmaT(w, r) - LameSigmaR(w, r)) / 2;
}
inline long double LameU(const LameWall& w, long double r)
{
    return r / w.E * (LameSigmaT(w, r) - w.nu * LameSigmaR(w, r));
}

// The quantity of a thick case at r (the hoop stress of a thick cylinder is σt).
inline long double LameValue(StressQuantity quantity, const LameWall& w, long double r)
{
    switch (quantity) {
    case StressQuantity::RadialStress:
        return LameSigmaR(w, r);
    case StressQuantity::ShearStress:
        return LameTau(w, r);
    case StressQuantity::Displacement:
        return LameU(w, r);
    default:
        return LameSigmaT(w, r);
    }
}
