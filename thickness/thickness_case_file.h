// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The plate thickness calculator's part of a case file: the mode, both modes' choices, units and
// texts as typed (each mode keeps its entries across a switch), read from and written to the
// file's "inputs" object and put back into a panel through the changes a user makes.
#include "common/case_file.h"
#include "thickness/thickness_panel.h"

#include <array>
#include <optional>
#include <string>

struct ThicknessCaseInputs {
    int mode = 0;              // 0 thick, 1 thin
    int sizeGiven = 0;         // 0 outer, 1 inner
    bool thickDiameter = true; // chk1
    int pressureGiven = 0;     // 0 external, 1 internal
    bool thinDiameter = true;  // chk2
    int kind = 0;              // σ, σt, σz, σa
    std::array<PressureUnit, kThicknessUnitGroupCount> units{PressureUnit::Pa, PressureUnit::Pa,
                                                             PressureUnit::Pa, PressureUnit::Pa};
    std::array<std::string, kThicknessBoxCount> texts;

    bool operator==(const ThicknessCaseInputs&) const = default;
};

ThicknessCaseInputs ThicknessCaseInputsOf(const ThicknessPanelState& state);

nlohmann::json ThicknessInputsJson(const ThicknessCaseInputs& inputs);
// The inputs of a thickness case file; throws CaseFileError.
ThicknessCaseInputs ReadThicknessInputs(const CaseFile& file);

// Reset, then the thick mode's choices, units and texts, then the thin mode's, then the mode.
void RestoreThicknessCase(ThicknessPanel& panel, const ThicknessCaseInputs& inputs);

// The results as one line, for the record: "板厚 = 7.5 mm, 外直径 = 215 mm, 内直径 = 200 mm",
// the verdict after it.
std::string ThicknessResultLine(const ThicknessRunResult& result);

// A case file of the panel as it stands: its inputs and, when the result on show was made from
// these very inputs (ranWith), that result with the answers its run was given.
CaseFile ThicknessCaseFile(const ThicknessPanelState& state,
                           const std::optional<ThicknessCaseInputs>& ranWith,
                           const std::vector<CaseAnswer>& answers);
