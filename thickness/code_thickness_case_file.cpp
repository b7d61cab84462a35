// SPDX-License-Identifier: GPL-3.0-or-later
#include "thickness/code_thickness_case_file.h"

#include <vector>

namespace {

const std::vector<std::string_view> kCodeWords{"asme", "jis8265", "jis8267"};
const std::vector<std::string_view> kDiameterWords{"inside", "outside"};
const std::vector<std::string_view> kUndertoleranceWords{"mm", "percent"};
const std::vector<std::string_view> kPlateWords{"carbon", "high-alloy"};

nlohmann::json Box(const std::string& text)
{
    return {{"text", text}};
}

} // namespace

nlohmann::json CodeInputsJson(const CodeCaseInputs& in)
{
    const CodeEntry& e = in.entry;
    return {
        {"code", kCodeWords[static_cast<std::size_t>(e.code)]},
        {"pressure", {{"text", e.pressure}, {"unit", UnitName(e.pressureUnit)}}},
        {"diameterGiven", kDiameterWords[e.outsideDiameter ? 1 : 0]},
        {"diameter", Box(e.diameter)},
        {"corrosionAllowance", Box(e.corrosionAllowance)},
        {"nominalThickness", Box(e.nominalThickness)},
        {"temperature", Box(in.temperature)},
        {"allowable", {{"text", e.allowable}, {"unit", UnitName(e.stressUnit)}}},
        {"testAllowable", Box(e.testAllowable)},
        {"allowableSource", Box(in.allowableSource)},
        {"longitudinalEfficiency", Box(e.longitudinalEfficiency)},
        {"circumferentialEfficiency", Box(e.circumferentialEfficiency)},
        {"undertolerance",
         {{"text", e.undertolerance}, {"in", kUndertoleranceWords[e.undertolerancePercent ? 1 : 0]}}},
        {"plateClass", kPlateWords[static_cast<std::size_t>(e.plateClass)]},
    };
}

CodeCaseInputs ReadCodeInputs(const CaseFile& file)
{
    if (file.calculator != kCodeThicknessCalculator)
        throw CaseFileError(OtherCalculatorReason(file.calculator));
    const CaseReader object(file.inputs, "inputs");
    CodeCaseInputs in;
    CodeEntry& e = in.entry;
    e.code = static_cast<DesignCode>(object.Choice("code", kCodeWords));
    const CaseReader pressure = object.Object("pressure");
    e.pressure = pressure.Text("text");
    e.pressureUnit = pressure.Unit("unit");
    e.outsideDiameter = object.Choice("diameterGiven", kDiameterWords) == 1;
    e.diameter = object.Object("diameter").Text("text");
    e.corrosionAllowance = object.Object("corrosionAllowance").Text("text");
    e.nominalThickness = object.Object("nominalThickness").Text("text");
    in.temperature = object.Object("temperature").Text("text");
    const CaseReader allowable = object.Object("allowable");
    e.allowable = allowable.Text("text");
    e.stressUnit = allowable.Unit("unit");
    e.testAllowable = object.Object("testAllowable").Text("text");
    in.allowableSource = object.Object("allowableSource").Text("text");
    e.longitudinalEfficiency = object.Object("longitudinalEfficiency").Text("text");
    e.circumferentialEfficiency = object.Object("circumferentialEfficiency").Text("text");
    const CaseReader undertolerance = object.Object("undertolerance");
    e.undertolerance = undertolerance.Text("text");
    e.undertolerancePercent = undertolerance.Choice("in", kUndertoleranceWords) == 1;
    e.plateClass = static_cast<PlateClass>(object.Choice("plateClass", kPlateWords));
    return in;
}

std::string CodeResultLine(const CodeResult& r)
{
    std::string line;
    const auto add = [&line](const std::string& item) { line += (line.empty() ? "" : ", ") + item; };
    if (r.thickness) {
        add("t = " + r.thickness->netText);
        add("腐れ代込み = " + r.thickness->withAllowanceText);
        add("必要な呼び厚さ = " + r.thickness->nominalText);
    }
    if (r.mawp)
        add("MAWP = " + r.mawp->valueText);
    if (r.test.formula)
        add("試験圧力 = " + r.test.formula->valueText);
    return line;
}
