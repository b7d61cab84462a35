// SPDX-License-Identifier: GPL-3.0-or-later
#include "thickness/thickness_case_file.h"

#include <vector>

namespace {

using json = nlohmann::json;

const std::vector<std::string_view> kModeWords{"thick", "thin"};
const std::vector<std::string_view> kSizeWords{"outer", "inner"};
const std::vector<std::string_view> kPressureWords{"external", "internal"};
// As tesvali-calc's --kind names them.
const std::vector<std::string_view> kKindWords{"s", "st", "sz", "sa"};

json Box(const std::string& text)
{
    return {{"text", text}};
}

json Box(const std::string& text, PressureUnit unit)
{
    return {{"text", text}, {"unit", UnitName(unit)}};
}

} // namespace

ThicknessCaseInputs ThicknessCaseInputsOf(const ThicknessPanelState& state)
{
    ThicknessCaseInputs inputs;
    inputs.mode = state.mode == 1 ? 1 : 0;
    inputs.sizeGiven = state.sizeGiven == 1 ? 1 : 0;
    inputs.thickDiameter = state.thickDiameter;
    inputs.pressureGiven = state.pressureGiven == 1 ? 1 : 0;
    inputs.thinDiameter = state.thinDiameter;
    inputs.kind = state.kind >= 0 && state.kind < 4 ? state.kind : 0;
    for (int group = 0; group < kThicknessUnitGroupCount; ++group)
        inputs.units[group] = UnitOfIndex(state.units[group]);
    inputs.texts = state.texts;
    return inputs;
}

json ThicknessInputsJson(const ThicknessCaseInputs& in)
{
    json thick = {
        {"given", kSizeWords[in.sizeGiven]},
        {"diameter", in.thickDiameter},
        {"size", Box(in.texts[kThickSizeBox])},
        {"pressureGiven", kPressureWords[in.pressureGiven]},
        {"pressure", Box(in.texts[kThickPressureBox], in.units[kThickPressureUnits])},
        {"stress", Box(in.texts[kThickStressBox], in.units[kThickStressUnits])},
    };
    json thin = {
        {"diameter", in.thinDiameter},
        {"size", Box(in.texts[kThinSizeBox])},
        {"pressure", Box(in.texts[kThinPressureBox], in.units[kThinPressureUnits])},
        {"kind", kKindWords[in.kind]},
        {"stress", Box(in.texts[kThinStressBox], in.units[kThinStressUnits])},
        {"eta", Box(in.texts[kJointEfficiencyBox])},
        {"c", Box(in.texts[kCorrosionAllowanceBox])},
    };
    return {{"mode", kModeWords[in.mode]}, {"thick", std::move(thick)}, {"thin", std::move(thin)}};
}

ThicknessCaseInputs ReadThicknessInputs(const CaseFile& file)
{
    if (file.calculator != kThicknessCalculator)
        throw CaseFileError(OtherCalculatorReason(file.calculator));
    const CaseReader object(file.inputs, "inputs");
    ThicknessCaseInputs in;
    in.mode = static_cast<int>(object.Choice("mode", kModeWords));
    const CaseReader thick = object.Object("thick");
    in.sizeGiven = static_cast<int>(thick.Choice("given", kSizeWords));
    in.thickDiameter = thick.Bool("diameter");
    in.texts[kThickSizeBox] = thick.Object("size").Text("text");
    in.pressureGiven = static_cast<int>(thick.Choice("pressureGiven", kPressureWords));
    in.texts[kThickPressureBox] = thick.Object("pressure").Text("text");
    in.units[kThickPressureUnits] = thick.Object("pressure").Unit("unit");
    in.texts[kThickStressBox] = thick.Object("stress").Text("text");
    in.units[kThickStressUnits] = thick.Object("stress").Unit("unit");
    const CaseReader thin = object.Object("thin");
    in.thinDiameter = thin.Bool("diameter");
    in.texts[kThinSizeBox] = thin.Object("size").Text("text");
    in.texts[kThinPressureBox] = thin.Object("pressure").Text("text");
    in.units[kThinPressureUnits] = thin.Object("pressure").Unit("unit");
    in.kind = static_cast<int>(thin.Choice("kind", kKindWords));
    in.texts[kThinStressBox] = thin.Object("stress").Text("text");
    in.units[kThinStressUnits] = thin.Object("stress").Unit("unit");
    in.texts[kJointEfficiencyBox] = thin.Object("eta").Text("text");
    in.texts[kCorrosionAllowanceBox] = thin.Object("c").Text("text");
    return in;
}

void RestoreThicknessCase(ThicknessPanel& panel, const ThicknessCaseInputs& in)
{
    panel.Reset(); // thick mode
    panel.SelectSizeGiven(in.sizeGiven);
    panel.SetThickDiameter(in.thickDiameter);
    panel.SelectPressureGiven(in.pressureGiven);
    panel.SelectUnit(kThickPressureUnits, static_cast<int>(in.units[kThickPressureUnits]));
    panel.SelectUnit(kThickStressUnits, static_cast<int>(in.units[kThickStressUnits]));
    for (int box = kThickSizeBox; box <= kThickStressBox; ++box)
        panel.SetText(box, in.texts[box]);

    panel.SelectMode(1);
    panel.SetThinDiameter(in.thinDiameter);
    panel.SelectUnit(kThinPressureUnits, static_cast<int>(in.units[kThinPressureUnits]));
    panel.SelectKind(in.kind);
    panel.SelectUnit(kThinStressUnits, static_cast<int>(in.units[kThinStressUnits]));
    for (int box = kThinSizeBox; box <= kCorrosionAllowanceBox; ++box)
        panel.SetText(box, in.texts[box]);
    panel.SelectMode(in.mode);
}

std::string ThicknessResultLine(const ThicknessRunResult& result)
{
    std::string line = "板厚 = " + result.thicknessText + " mm, 外直径 = " + result.outerDiameterText +
                       " mm, 内直径 = " + result.innerDiameterText + " mm";
    if (!result.verdict.empty())
        line += "（" + result.verdict + "）";
    return line;
}

CaseFile ThicknessCaseFile(const ThicknessPanelState& state,
                           const std::optional<ThicknessCaseInputs>& ranWith,
                           const std::vector<CaseAnswer>& answers)
{
    CaseFile file;
    const ThicknessCaseInputs inputs = ThicknessCaseInputsOf(state);
    file.calculator = kThicknessCalculator;
    file.inputs = ThicknessInputsJson(inputs);
    if (state.result && ranWith == inputs) {
        file.answers = answers;
        file.record.result = ThicknessResultLine(*state.result);
    }
    file.record.program = CaseProgram();
    return file;
}
