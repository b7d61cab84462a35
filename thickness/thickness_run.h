// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One press of "Ans" in the plate thickness calculator, without a window: the entry holds the
// mode, the eight texts as typed, the choices and the units; the run checks the current mode's
// boxes, reads them into kgf/mm^2 and mm, computes t, d2 and d1 and returns them with the verdict,
// or nothing when a box was refused or the arithmetic failed (the dialogue has been told).
#include "common/dialogue.h"
#include "common/units.h"
#include "thickness/thickness_formulas.h"

#include <array>
#include <optional>
#include <string>

enum class ThicknessMode : int { Thick = 0, Thin = 1 };

// The boxes txt1(0) to txt1(7).
enum ThicknessBox : int {
    kThickSizeBox = 0,          // thick: r2, r1, d2 or d1
    kThickPressureBox = 1,      // thick: p2 or p1
    kThickStressBox = 2,        // thick: σ, σt at the bore under p1, |σt| at r2 under p2
    kThinSizeBox = 3,           // thin: r1 or d1
    kThinPressureBox = 4,       // thin: p1
    kThinStressBox = 5,         // thin: the stress of the chosen kind
    kJointEfficiencyBox = 6,    // thin, σa only
    kCorrosionAllowanceBox = 7, // thin, σa only, mm
};
inline constexpr int kThicknessBoxCount = 8;

struct ThicknessEntry {
    ThicknessMode mode = ThicknessMode::Thick;
    std::array<std::string, kThicknessBoxCount> texts;
    bool outerGiven = true;       // thick: the size given is the outer one
    bool thickDiameter = true;    // thick: the size is a diameter
    bool externalPressure = true; // thick: the pressure is external
    PressureUnit thickPressureUnit = PressureUnit::Pa;
    PressureUnit thickStressUnit = PressureUnit::Pa;
    bool thinDiameter = true; // thin: the inner size is a diameter
    PressureUnit thinPressureUnit = PressureUnit::Pa;
    ThinStressKind kind = ThinStressKind::Hoop;
    PressureUnit thinStressUnit = PressureUnit::Pa;
};

struct ThicknessRunResult {
    ThicknessMode mode = ThicknessMode::Thick;
    float thickness = 0, outerDiameter = 0, innerDiameter = 0; // mm, as stored
    std::string thicknessText, outerDiameterText, innerDiameterText;
    std::string verdict; // "結果： 薄肉円筒" when the wall belongs to the other kind, else empty
    // What the run read: the given size as a radius in mm, the pressure and the stress in
    // kgf/mm^2, the efficiency inputs.
    float radius = 0;
    float pressure = 0;
    bool externalPressure = false;
    float stress = 0;
    float jointEfficiency = 0, corrosionAllowance = 0;
};

// The error report of a thickness calculation, or of the wall it designed, whose arithmetic failed.
Message ThicknessFailureReport(ErrorNumber number);

// The caption of a size: outer or inner, as a radius or a diameter ("外直径(d2)").
std::string ThicknessSizeCaption(bool outer, bool diameter);

std::optional<ThicknessRunResult> RunThickness(const ThicknessEntry& entry, Dialogue& dialogue);
