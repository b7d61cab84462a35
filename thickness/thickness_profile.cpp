// SPDX-License-Identifier: GPL-3.0-or-later
#include "thickness/thickness_profile.h"

#include "common/checked.h"

std::optional<ProfileSource> ThicknessProfileSource(const ThicknessEntry& entry, Dialogue& dialogue)
{
    const std::optional<ThicknessRunResult> result = RunThickness(entry, dialogue);
    if (!result)
        return std::nullopt;
    DesignedWall designed;
    designed.thin = result->mode == ThicknessMode::Thin;
    designed.innerDiameter = result->innerDiameter;
    designed.outerDiameter = result->outerDiameter;
    designed.thickness = result->thickness;
    designed.pressure = result->pressure;
    designed.externalPressure = result->externalPressure;
    designed.stress = result->stress;
    designed.unit = designed.thin ? entry.thinStressUnit : entry.thickStressUnit;
    try {
        return DesignedWallSource(designed);
    } catch (const CalcFailure& failure) {
        // The thickness run's own failure report: the designed wall cannot carry a profile.
        dialogue.Tell(ErrorMessage("計算過程に０が入ってしまうか、\rべき乗出来ない数値が発生しています。\r"
                                   "入力が正しいか確認して下さい。",
                                   failure.number()));
        return std::nullopt;
    }
}
