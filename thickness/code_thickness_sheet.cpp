// SPDX-License-Identifier: GPL-3.0-or-later
#include "thickness/code_thickness_sheet.h"

namespace {

std::string Typed(const std::string& text)
{
    return text.empty() ? "（入力なし）" : text;
}

void AddFormulas(SheetSection& section, const std::vector<CodeFormula>& formulas, int governing)
{
    for (std::size_t i = 0; i < formulas.size(); ++i) {
        const CodeFormula& f = formulas[i];
        const bool governs = formulas.size() > 1 && static_cast<int>(i) == governing;
        section.rows.push_back({f.name + (governs ? "（支配）" : ""), f.source,
                                f.formula + "\n" + f.substituted + "\n= " + f.valueText});
    }
}

} // namespace

CalculationSheet CodeThicknessSheet(const CodeEntry& entry, const CodeResult& result,
                                    const std::string& allowableSource, const SheetTime& time)
{
    CalculationSheet sheet = NewSheet("規格による板厚", time);
    const CodeInputUse use = InputUseOf(entry.code);
    const std::string pressureUnit = UnitText(entry.pressureUnit), stressUnit = UnitText(entry.stressUnit);

    SheetSection code = ItemSection(kSheetCaseHeading);
    AddItem(code, "規格", DesignCodeTitle(entry.code));
    AddItem(code, "与える直径", entry.outsideDiameter ? "外径 Do" : "内径 Di");
    if (use.plateClass)
        AddItem(code, "材料区分（最小厚さ）",
                entry.plateClass == PlateClass::HighAlloyNonFerrous ? "高合金鋼・非鉄金属"
                                                                    : "炭素鋼・低合金鋼");
    sheet.sections.push_back(code);

    SheetSection inputs{kSheetInputHeading, {"項目", "入力", "単位"}, {}};
    inputs.rows.push_back({"設計圧力 P", Typed(entry.pressure), pressureUnit});
    inputs.rows.push_back({entry.outsideDiameter ? "外径 Do" : "内径 Di", Typed(entry.diameter), "mm"});
    inputs.rows.push_back({"腐れ代", Typed(entry.corrosionAllowance), "mm"});
    inputs.rows.push_back({"呼び厚さ", Typed(entry.nominalThickness), "mm"});
    inputs.rows.push_back({use.allowableCaption, Typed(entry.allowable), stressUnit});
    if (use.testAllowable)
        inputs.rows.push_back({"試験温度の S", Typed(entry.testAllowable), stressUnit});
    inputs.rows.push_back({use.efficiencyCaption, Typed(entry.longitudinalEfficiency), ""});
    if (use.circumferentialEfficiency)
        inputs.rows.push_back({"E 周継手", Typed(entry.circumferentialEfficiency), ""});
    inputs.rows.push_back({"負の公差", Typed(entry.undertolerance),
                           entry.undertolerancePercent ? "%（呼び厚さに対して）" : "mm"});
    inputs.rows.push_back({"許容応力の出典", allowableSource.empty() ? "（記入なし）" : allowableSource, ""});
    sheet.sections.push_back(inputs);

    SheetSection formulas{kSheetFormulaHeading, {"応力", "出典", "式と数値"}, {}};
    if (result.thickness)
        AddFormulas(formulas, result.thickness->formulas, result.thickness->governing);
    if (result.mawp)
        AddFormulas(formulas, result.mawp->formulas, result.mawp->governing);
    if (result.test.formula)
        AddFormulas(formulas, {*result.test.formula}, 0);
    sheet.sections.push_back(formulas);

    SheetSection checks{kSheetCodeCheckHeading, {"条件", "値", "判定"}, {}};
    for (const CodeCheck& c : result.checks)
        checks.rows.push_back(
            {c.name, c.values,
             std::string(c.ok ? "OK" : "NG") + (c.consequence.empty() ? "" : "（" + c.consequence + "）")});
    sheet.sections.push_back(checks);

    SheetSection results = ItemSection(kSheetResultHeading);
    AddItem(results, "計算の半径", result.radiusText);
    if (result.thickness) {
        AddItem(results, "計算厚さ t（腐れ代を除く）", result.thickness->netText);
        AddItem(results, "腐れ代込み", result.thickness->withAllowanceText);
        AddItem(results, "必要な呼び厚さ（負の公差込み）", result.thickness->nominalText);
    }
    if (result.mawp) {
        AddItem(results, "MAWP の肉厚（呼び厚さ − 負の公差 − 腐れ代）", result.mawp->availableText);
        AddItem(results, "MAWP", result.mawp->valueText);
    }
    AddItem(results, "試験圧力", result.test.formula ? result.test.formula->valueText : result.test.note);
    sheet.sections.push_back(results);

    SheetSection convention = ItemSection(kSheetConventionHeading);
    for (const std::string& note : result.notes)
        AddItem(convention, "", note);
    sheet.sections.push_back(convention);
    return sheet;
}
