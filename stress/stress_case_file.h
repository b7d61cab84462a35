// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stress calculator's part of a case file: what the user set in the panel (the Step choices,
// the three settings, the seven texts as typed, the diameter marks, the units), read from and
// written to the file's "inputs" object, and put back into a panel through the same changes a
// user makes, so that every link, check and message rule holds on opening.
#include "common/case_file.h"
#include "stress/stress_panel.h"

#include <array>
#include <optional>
#include <string>

struct StressCaseInputs {
    int step1 = 0, step2 = 0, step3 = -1;                           // -1: no Step 3 choice yet
    bool positionLink = true, diameterLink = true, unitLink = true; // men31, men32, men33
    std::array<std::string, kStressRowCount> texts;
    std::array<bool, 3> diameters{true, true, true}; // chk4_1 to chk4_3
    std::array<PressureUnit, kStressUnitGroupCount> inputUnits{PressureUnit::Pa, PressureUnit::Pa,
                                                               PressureUnit::Pa};
    PressureUnit outputUnit = PressureUnit::Pa;

    bool operator==(const StressCaseInputs&) const = default;
};

StressCaseInputs StressCaseInputsOf(const StressPanelState& state);

nlohmann::json StressInputsJson(const StressCaseInputs& inputs);
// The inputs of a stress case file; throws CaseFileError when a field is missing, of the wrong
// type or out of range, or when the panel cannot be brought into the recorded state (a Step
// choice that the others do not offer, a setting the case does not allow).
StressCaseInputs ReadStressInputs(const CaseFile& file);

// Puts the inputs into the panel as a user would: Reset, the settings, the Step choices, the
// units, the marks and the texts, each through the panel's own change. Messages the panel tells
// on the way (a text that is not a number) go to its dialogue.
void RestoreStressCase(StressPanel& panel, const StressCaseInputs& inputs);

// The result as one line, for the record: "σt = -19.25926 N/mm^2", the note in brackets after it.
std::string StressResultLine(const StressRunResult& result);

// A case file of the panel as it stands: its inputs and, when the result on show was made from
// these very inputs (ranWith), that result with the answers its run was given.
CaseFile StressCaseFile(const StressPanelState& state, const std::optional<StressCaseInputs>& ranWith,
                        const std::vector<CaseAnswer>& answers);
