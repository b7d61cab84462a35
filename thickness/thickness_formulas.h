// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The plate thickness arithmetic. Each member of the window (a found radius, a diameter, the
// thickness) is rounded to single precision when stored, and a later step uses the stored value;
// k and its root are double-precision intermediates. Every operation is checked (CalcFailure).

struct ThicknessResult {
    float thickness = 0;     // t, mm
    float outerDiameter = 0; // d2, mm
    float innerDiameter = 0; // d1, mm
    float foundRadius = 0;   // thick mode: the radius solved for (r1 or r2); thin mode: unused
};

// Thick-walled: sigma = p (r2^2 + r1^2) / (r2^2 - r1^2), solved for the unknown radius. Under an
// internal pressure that is the hoop stress at the bore, the largest in the wall; under an
// external pressure it is |σt| at the outer surface, and the bore then carries |σt| = sigma + p.
ThicknessResult ThickFromOuterRadius(float r2, float p, float sigma);
ThicknessResult ThickFromInnerRadius(float r1, float p, float sigma);

// The stress kinds of the thin-walled mode, in the order of their option buttons.
enum class ThinStressKind : int { Hoop = 0, Circumferential = 1, Axial = 2, Allowable = 3 };

// Thin-walled, from the inner radius. eta and c (joint efficiency, corrosion allowance in mm)
// are used by the allowable tensile stress only.
ThicknessResult ThinWall(ThinStressKind kind, float r1, float p1, float sigma, float eta = 0, float c = 0);

// True when the wall is at most one twentieth of the inner diameter (v = 0.05 d1 rounded to single).
bool IsThinWalled(const ThicknessResult& result);
