// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stress and displacement formulas of a thick- or thin-walled cylinder, evaluated exactly as
// written: single-precision inputs widened to double, squares by the power function, the grouping
// shown, one rounding to single precision at the end. Every operation is checked (CalcFailure).
//
// Sign convention: pressures are positive when they press on the surface; compressive stresses
// come out negative.

struct StressInputs {
    float p1 = 0; // internal pressure, kgf/mm^2
    float p2 = 0; // external pressure, kgf/mm^2
    float r1 = 0; // inner radius, mm
    float r2 = 0; // outer radius, mm
    float r = 0;  // calculation position, mm
    float E = 0;  // Young's modulus, kgf/mm^2
    float nu = 0; // Poisson's ratio
};

// F(code) for the seventeen case codes: at the position r, or position-free for 114, 124, 222,
// 223 and 224. Stresses in kgf/mm^2, the displacement u (codes 1x6) in mm.
float GeneralFormula(int code, const StressInputs& in);

// B(code), the result at a wall surface, for 111, 112, 115, 116, 121, 122, 125 and 126.
float BoundaryFormula(int code, const StressInputs& in);

// The wall-ratio test of both shape checks: thin when r2 - r1 <= 0.05 r1, both rounded to single.
struct WallJudgement {
    float wallThickness;
    bool thin;
};
WallJudgement JudgeWall(float r1, float r2);
