// SPDX-License-Identifier: GPL-3.0-or-later
#include "thickness/thickness_profile.h"

#include "common/checked.h"
#include "common/number_text.h"

namespace {

DesignedKind KindOf(const ThicknessEntry& entry)
{
    if (entry.mode == ThicknessMode::Thick)
        return DesignedKind::Thick;
    switch (entry.kind) {
    case ThinStressKind::Hoop:
        return DesignedKind::ThinHoop;
    case ThinStressKind::Circumferential:
        return DesignedKind::ThinCircumferential;
    case ThinStressKind::Axial:
        return DesignedKind::ThinAxial;
    case ThinStressKind::Allowable:
        break;
    }
    return DesignedKind::ThinAllowable;
}

// The case with its inputs as typed, each with the unit its box had, and the result as shown.
std::string Description(const ThicknessEntry& entry, const ThicknessRunResult& result)
{
    const auto& t = entry.texts;
    std::string text;
    if (entry.mode == ThicknessMode::Thick) {
        const char* size =
            entry.outerGiven ? (entry.thickDiameter ? "d2" : "r2") : (entry.thickDiameter ? "d1" : "r1");
        text = std::string("厚肉円筒の設計 (") + (entry.externalPressure ? "外圧" : "内圧") + ") " + size +
               " = " + t[kThickSizeBox] + " mm、" + (entry.externalPressure ? "p2" : "p1") + " = " +
               t[kThickPressureBox] + " " + UnitText(entry.thickPressureUnit) +
               "、σ = " + t[kThickStressBox] + " " + UnitText(entry.thickStressUnit);
    } else {
        static const char* const kinds[] = {"σ", "σt", "σz", "σa"};
        text = std::string("薄肉円筒の設計 (") + kinds[int(entry.kind)] + ") " +
               (entry.thinDiameter ? "d1" : "r1") + " = " + t[kThinSizeBox] +
               " mm、p1 = " + t[kThinPressureBox] + " " + UnitText(entry.thinPressureUnit) + "、" +
               kinds[int(entry.kind)] + " = " + t[kThinStressBox] + " " + UnitText(entry.thinStressUnit);
        if (entry.kind == ThinStressKind::Allowable)
            text += "、η = " + t[kJointEfficiencyBox] + "、c = " + t[kCorrosionAllowanceBox] + " mm";
    }
    return text + "; 結果 t = " + result.thicknessText + " mm、d2 = " + result.outerDiameterText +
           " mm、d1 = " + result.innerDiameterText + " mm";
}

} // namespace

ProfileSource ThicknessProfileSourceOf(const ThicknessEntry& entry, const ThicknessRunResult& result)
{
    DesignedWall designed;
    designed.kind = KindOf(entry);
    designed.innerDiameter = result.innerDiameter;
    designed.outerDiameter = result.outerDiameter;
    designed.thickness = result.thickness;
    designed.pressure = result.pressure;
    designed.externalPressure = result.externalPressure;
    designed.stress = result.stress;
    // The run has read the box as a number.
    designed.typedStress =
        TextToSingle(entry.texts[entry.mode == ThicknessMode::Thin ? kThinStressBox : kThickStressBox]);
    designed.jointEfficiency = result.jointEfficiency;
    designed.corrosionAllowance = result.corrosionAllowance;
    designed.unit = entry.mode == ThicknessMode::Thin ? entry.thinStressUnit : entry.thickStressUnit;
    ProfileSource source = DesignedWallSource(designed, Description(entry, result));
    ProfileComparison(source, AxialEnds::Open); // a wall that cannot be compared is refused here
    return source;
}

std::optional<ProfileSource> ThicknessProfileSource(const ThicknessEntry& entry, Dialogue& dialogue)
{
    const std::optional<ThicknessRunResult> result = RunThickness(entry, dialogue);
    if (!result)
        return std::nullopt;
    try {
        return ThicknessProfileSourceOf(entry, *result);
    } catch (const CalcFailure& failure) {
        // The thickness run's own failure report: the designed wall cannot carry a profile.
        dialogue.Tell(ThicknessFailureReport(failure.number()));
        return std::nullopt;
    }
}
