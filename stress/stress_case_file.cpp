// SPDX-License-Identifier: GPL-3.0-or-later
#include "stress/stress_case_file.h"

#include <vector>

namespace {

using json = nlohmann::json;

// The words of the file for the Step choices, in the order of the option buttons.
const std::vector<std::string_view> kStep1Words{"thick", "thin"};
const std::vector<std::string_view> kStep2Words{"external", "internal", "both"};
const std::vector<std::string_view> kStep3Words{"none",  "sigma_r", "sigma_t", "sigma_z",
                                                "sigma", "tau_r",   "u"};

// The rows by their names in the file; the unit group of a row, or -1.
struct RowName {
    const char* key;
    int unitGroup;
    int diameterBox; // -1 for a row without a diameter mark
};
constexpr RowName kRowNames[kStressRowCount] = {
    {"p2", 0, -1}, {"p1", 1, -1}, {"r2", -1, 0}, {"r1", -1, 1}, {"r", -1, 2}, {"E", 2, -1}, {"nu", -1, -1},
};

// A panel that tells nobody: it tries a case out before the real one takes it.
class SilentDialogue : public Dialogue {
public:
    void Tell(const Message&) override {}
    int Ask(const Message&) override { return kAnswerYes; }
};

// The first field in which two inputs differ, by its path in the file.
std::string FirstDifference(const StressCaseInputs& wanted, const StressCaseInputs& got)
{
    if (wanted.step1 != got.step1)
        return "inputs.step1";
    if (wanted.step2 != got.step2)
        return "inputs.step2";
    if (wanted.step3 != got.step3)
        return "inputs.step3";
    if (wanted.positionLink != got.positionLink)
        return "inputs.links.position";
    if (wanted.diameterLink != got.diameterLink)
        return "inputs.links.diameter";
    if (wanted.unitLink != got.unitLink)
        return "inputs.links.unit";
    for (const RowName& row : kRowNames) {
        const int index = static_cast<int>(&row - kRowNames);
        if (wanted.texts[index] != got.texts[index])
            return std::string("inputs.") + row.key + ".text";
        if (row.diameterBox >= 0 && wanted.diameters[row.diameterBox] != got.diameters[row.diameterBox])
            return std::string("inputs.") + row.key + ".diameter";
        if (row.unitGroup >= 0 && wanted.inputUnits[row.unitGroup] != got.inputUnits[row.unitGroup])
            return std::string("inputs.") + row.key + ".unit";
    }
    return "inputs.outputUnit";
}

} // namespace

StressCaseInputs StressCaseInputsOf(const StressPanelState& state)
{
    StressCaseInputs inputs;
    inputs.step1 = state.step1;
    inputs.step2 = state.step2;
    inputs.step3 = state.step3;
    inputs.positionLink = state.positionLinkMark;
    inputs.diameterLink = state.diameterLinkMark;
    inputs.unitLink = state.unitLinkMark;
    inputs.texts = state.texts;
    inputs.diameters = state.diameters;
    for (int group = 0; group < kStressUnitGroupCount; ++group)
        inputs.inputUnits[group] = UnitOfIndex(state.inputUnits[group]);
    inputs.outputUnit = UnitOfIndex(state.outputUnit);
    return inputs;
}

json StressInputsJson(const StressCaseInputs& inputs)
{
    json object = json::object();
    object["step1"] = kStep1Words[inputs.step1 == 1 ? 1 : 0];
    object["step2"] = kStep2Words[inputs.step2 >= 0 && inputs.step2 < 3 ? inputs.step2 : 0];
    object["step3"] = kStep3Words[inputs.step3 >= 0 && inputs.step3 < 6 ? inputs.step3 + 1 : 0];
    object["links"] = {
        {"position", inputs.positionLink}, {"diameter", inputs.diameterLink}, {"unit", inputs.unitLink}};
    for (int index = 0; index < kStressRowCount; ++index) {
        const RowName& row = kRowNames[index];
        json box = {{"text", inputs.texts[index]}};
        if (row.unitGroup >= 0)
            box["unit"] = UnitName(inputs.inputUnits[row.unitGroup]);
        if (row.diameterBox >= 0)
            box["diameter"] = inputs.diameters[row.diameterBox];
        object[row.key] = std::move(box);
    }
    object["outputUnit"] = UnitName(inputs.outputUnit);
    return object;
}

StressCaseInputs ReadStressInputs(const CaseFile& file)
{
    if (file.calculator != kStressCalculator)
        throw CaseFileError(OtherCalculatorReason(file.calculator));
    const CaseReader object(file.inputs, "inputs");
    StressCaseInputs inputs;
    inputs.step1 = static_cast<int>(object.Choice("step1", kStep1Words));
    inputs.step2 = static_cast<int>(object.Choice("step2", kStep2Words));
    inputs.step3 = static_cast<int>(object.Choice("step3", kStep3Words)) - 1;
    const CaseReader links = object.Object("links");
    inputs.positionLink = links.Bool("position");
    inputs.diameterLink = links.Bool("diameter");
    inputs.unitLink = links.Bool("unit");
    for (int index = 0; index < kStressRowCount; ++index) {
        const RowName& row = kRowNames[index];
        const CaseReader box = object.Object(row.key);
        inputs.texts[index] = box.Text("text");
        if (row.unitGroup >= 0)
            inputs.inputUnits[row.unitGroup] = box.Unit("unit");
        if (row.diameterBox >= 0)
            inputs.diameters[row.diameterBox] = box.Bool("diameter");
    }
    inputs.outputUnit = object.Unit("outputUnit");

    // Tried out on a panel of its own first: a state the panel cannot reach is refused before
    // the window changes at all.
    SilentDialogue silent;
    StressPanel trial(silent);
    trial.Load();
    RestoreStressCase(trial, inputs);
    const StressCaseInputs reached = StressCaseInputsOf(trial.State());
    if (reached != inputs)
        throw CaseFileError("項目 " + FirstDifference(inputs, reached) +
                            " の値は、ほかの項目の選択と合わせては選べません。");
    return inputs;
}

void RestoreStressCase(StressPanel& panel, const StressCaseInputs& inputs)
{
    panel.Reset();
    // The links are undone while the choices are made and done again at the end, as a user who
    // set each unit and mark on its own and linked them afterwards.
    if (panel.State().unitLinkMark)
        panel.SetUnitLink();
    if (panel.State().diameterLinkMark)
        panel.SetDiameterLink();

    const StressPanelState& state = panel.State();
    panel.SelectStep1(inputs.step1);
    if (inputs.step2 >= 0 && state.step2Enabled[inputs.step2])
        panel.SelectStep2(inputs.step2);
    if (inputs.step3 >= 0 && state.step3Enabled[inputs.step3])
        panel.SelectStep3(inputs.step3);
    if (state.step3 >= 0 && state.positionLinkMark != inputs.positionLink)
        panel.SetPositionLink();

    panel.SelectOutputUnit(static_cast<int>(inputs.outputUnit));
    for (int group = 0; group < kStressUnitGroupCount; ++group)
        panel.SelectInputUnit(group, static_cast<int>(inputs.inputUnits[group]));
    for (int box = 0; box < 3; ++box)
        panel.SetDiameter(box, inputs.diameters[box]);
    if (inputs.unitLink)
        panel.SetUnitLink();
    if (inputs.diameterLink)
        panel.SetDiameterLink();

    for (int row = 0; row < kStressRowCount; ++row)
        panel.SetText(row, inputs.texts[row]);
}

std::string StressResultLine(const StressRunResult& result)
{
    std::string line = result.symbol + " " + result.text + " " + result.unit;
    if (!result.note.empty())
        line += "（" + result.note + "）";
    return line;
}

CaseFile StressCaseFile(const StressPanelState& state, const std::optional<StressCaseInputs>& ranWith,
                        const std::vector<CaseAnswer>& answers)
{
    CaseFile file;
    const StressCaseInputs inputs = StressCaseInputsOf(state);
    file.calculator = kStressCalculator;
    file.inputs = StressInputsJson(inputs);
    if (state.result && ranWith == inputs) {
        file.answers = answers;
        file.record.result = StressResultLine(*state.result);
    }
    file.record.program = CaseProgram();
    return file;
}
