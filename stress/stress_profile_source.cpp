// SPDX-License-Identifier: GPL-3.0-or-later
#include "stress/stress_profile_source.h"

#include "common/checked.h"
#include "common/number_text.h"
#include "stress/stress_cases.h"

namespace {

ProfileColumn ColumnOf(StressQuantity quantity)
{
    switch (quantity) {
    case StressQuantity::RadialStress:
        return kColSigmaR;
    case StressQuantity::ShearStress:
        return kColTauR;
    case StressQuantity::Displacement:
        return kColU;
    default: // σt, and the hoop stress σ, which is σt at a wall surface
        return kColSigmaT;
    }
}

} // namespace

std::optional<ProfileSource> StressProfileSource(const StressEntry& entry, Dialogue& dialogue)
{
    const std::optional<StressRunResult> result = RunStress(entry, dialogue);
    if (!result)
        return std::nullopt;
    ProfileSource source = StressProfileSourceOf(entry, *result);
    if (source.thin) {
        try {
            ProfileComparison(source, AxialEnds::Open);
        } catch (const CalcFailure& failure) {
            dialogue.Tell(InterruptedRunReport(failure.number()));
            return std::nullopt;
        }
    }
    return source;
}

ProfileSource StressProfileSourceOf(const StressEntry& entry, const StressRunResult& run)
{
    const StressRunResult* result = &run;
    const StressCase* steps = FindStressCase(entry.caseCode);
    const StressInputs& in = result->inputs;
    const int code = result->code;

    ProfileSource source;
    ProfileWall& wall = source.wall;
    wall.p1 = in.p1;
    wall.p2 = in.p2;
    wall.r1 = in.r1;
    wall.r2 = in.r2;
    wall.elastic = steps->readsModulus;
    wall.E = in.E;
    wall.nu = in.nu;
    wall.unit = entry.outputUnit;

    // The inputs as typed, each with the unit its box had: what the user can check against.
    const char* loading = steps->loading == StressLoading::Both       ? "内外圧"
                          : steps->loading == StressLoading::External ? "外圧のみ"
                                                                      : "内圧のみ";
    std::string inputs;
    const auto add = [&](int row, const std::string& unit) {
        inputs += (inputs.empty() ? "" : "、") + entry.captions[size_t(row)] + " = " +
                  entry.texts[size_t(row)] + (unit.empty() ? "" : " " + unit);
    };
    if (steps->readsExternal)
        add(kExternalPressureRow, UnitText(entry.externalPressureUnit));
    if (steps->readsInternal)
        add(kInternalPressureRow, UnitText(entry.internalPressureUnit));
    add(kOuterRadiusRow, "mm");
    add(kInnerRadiusRow, "mm");
    if (steps->position != PositionKind::None &&
        !(steps->position == PositionKind::SinglePressure && entry.positionLinked))
        add(kPositionRow, "mm");
    if (steps->readsModulus) {
        add(kYoungsModulusRow, UnitText(entry.youngsModulusUnit));
        add(kPoissonsRatioRow, "");
    }
    source.description = std::string(steps->thin ? "薄肉円筒" : "厚肉円筒") + "・" + loading + " (ケース " +
                         std::to_string(code) + ") " + inputs;

    if (steps->thin) {
        // The thin-wall result has no radius; it is set beside the Lamé stress it stands for.
        source.thin = ThinResult{steps->quantity == StressQuantity::AxialStress,
                                 QuantitySymbol(steps->quantity), result->text, result->unit, result->value};
        return source;
    }

    ProfileMarker marker;
    marker.column = ColumnOf(steps->quantity);
    marker.r = result->radius;
    marker.symbol = steps->quantity == StressQuantity::HoopStress ? "σ" : ProfileSymbol(marker.column);
    marker.text = result->text;
    marker.unit = result->unit;
    source.marker = marker;
    return source;
}
