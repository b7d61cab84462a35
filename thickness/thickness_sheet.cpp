// SPDX-License-Identifier: GPL-3.0-or-later
#include "thickness/thickness_sheet.h"

namespace {

// The stress kinds of the thin mode: the captions of opt7 and their tooltips.
constexpr const char* kKindSymbols[] = {"σ", "σt", "σz", "σa"};
constexpr const char* kKindWords[] = {"フープ応力", "円周応力", "軸応力", "許容引張応力"};
// The thin-walled thickness of each kind.
constexpr const char* kThinFormulas[] = {
    "t = (2 × r1 × p1) / (2 × σ)",
    "t = p1 × r1 / σt",
    "t = p1 × r1 / (2 × σz)",
    "t = (2 × r1 × p1) / (2 × σa × η) + c",
};

std::string OptionName(int array, int index)
{
    return "opt" + std::to_string(array) + "(" + std::to_string(index) + ")";
}

bool IsThick(const ThicknessEntry& entry)
{
    return entry.mode == ThicknessMode::Thick;
}

int KindIndex(const ThicknessEntry& entry)
{
    return static_cast<int>(entry.kind);
}

SheetSection CaseSection(const ThicknessEntry& entry)
{
    SheetSection section{kSheetCaseHeading, {"項目", "内容", "コード"}, {}};
    const bool thick = IsThick(entry);
    section.rows.push_back({"円筒", thick ? "厚肉円筒" : "薄肉円筒", OptionName(1, thick ? 0 : 1)});
    if (thick) {
        section.rows.push_back(
            {"与える径", entry.outerGiven ? "外径" : "内径", OptionName(2, entry.outerGiven ? 0 : 1)});
        section.rows.push_back({"圧力", entry.externalPressure ? "外圧(p2)" : "内圧(p1)",
                                OptionName(3, entry.externalPressure ? 0 : 1)});
    } else {
        const int kind = KindIndex(entry);
        section.rows.push_back({"応力の種類",
                                std::string(kKindSymbols[kind]) + "（" + kKindWords[kind] + "）",
                                OptionName(7, kind)});
    }
    return section;
}

SheetSection Inputs(const ThicknessEntry& entry, const ThicknessRunResult& result)
{
    SheetSection inputs = InputSection();
    const auto& texts = entry.texts;
    if (IsThick(entry)) {
        AddLengthInput(inputs, ThicknessSizeCaption(entry.outerGiven, entry.thickDiameter),
                       texts[kThickSizeBox], entry.thickDiameter, entry.outerGiven ? "r2" : "r1",
                       result.radius);
        AddPressureInput(inputs, entry.externalPressure ? "外圧(p2)" : "内圧(p1)", texts[kThickPressureBox],
                         entry.thickPressureUnit, entry.externalPressure ? "p2" : "p1", result.pressure);
        AddPressureInput(inputs, "応力値(σ)", texts[kThickStressBox], entry.thickStressUnit, "σ",
                         result.stress);
        return inputs;
    }
    const std::string kind = kKindSymbols[KindIndex(entry)];
    AddLengthInput(inputs, ThicknessSizeCaption(false, entry.thinDiameter), texts[kThinSizeBox],
                   entry.thinDiameter, "r1", result.radius);
    AddPressureInput(inputs, "内圧値(p1)", texts[kThinPressureBox], entry.thinPressureUnit, "p1",
                     result.pressure);
    AddPressureInput(inputs, "応力値(" + kind + ")", texts[kThinStressBox], entry.thinStressUnit, kind,
                     result.stress);
    if (entry.kind == ThinStressKind::Allowable) {
        AddPlainInput(inputs, "継手効率(η)", texts[kJointEfficiencyBox], "", "η", result.jointEfficiency);
        AddPlainInput(inputs, "腐食定数(c)", texts[kCorrosionAllowanceBox], "mm", "c",
                      result.corrosionAllowance);
    }
    return inputs;
}

SheetSection Settings(const ThicknessEntry& entry)
{
    SheetSection settings = ItemSection(kSheetSettingHeading);
    if (IsThick(entry))
        AddItem(settings, "直径入力（径入力）", OnOffText(entry.thickDiameter));
    else
        AddItem(settings, "直径入力（内径入力）", OnOffText(entry.thinDiameter));
    return settings;
}

SheetSection Formula(const ThicknessEntry& entry)
{
    SheetSection formula = ItemSection(kSheetFormulaHeading);
    if (IsThick(entry)) {
        const std::string p = entry.externalPressure ? "p2" : "p1";
        const std::string k = "√((" + p + " + σ) / (σ - " + p + "))";
        if (entry.outerGiven) {
            AddItem(formula, "内半径", "r1 = r2 / " + k);
            AddItem(formula, "直径", "d1 = 2 × r1,  d2 = 2 × r2");
        } else {
            AddItem(formula, "外半径", "r2 = r1 × " + k);
            AddItem(formula, "直径", "d2 = 2 × r2,  d1 = 2 × r1");
        }
        AddItem(formula, "板厚", "t = (d2 - d1) / 2");
    } else {
        AddItem(formula, "板厚", kThinFormulas[KindIndex(entry)]);
        AddItem(formula, "直径", "d1 = 2 × r1,  d2 = d1 + 2 × t");
    }
    AddItem(formula, "判定", "t ≦ 0.05 × d1 のとき薄肉円筒、それより厚いとき厚肉円筒");
    return formula;
}

SheetSection Result(const ThicknessEntry& entry, const ThicknessRunResult& result)
{
    SheetSection section = ItemSection(kSheetResultHeading);
    AddItem(section, "板厚", "t = " + result.thicknessText + " mm");
    AddItem(section, "外直径", "d2 = " + result.outerDiameterText + " mm");
    AddItem(section, "内直径", "d1 = " + result.innerDiameterText + " mm");
    // The window shows a verdict only when the wall belongs to the other kind of cylinder.
    AddItem(section, "判定",
            !result.verdict.empty()
                ? result.verdict
                : std::string("なし（") + (IsThick(entry) ? "厚肉円筒" : "薄肉円筒") + "の範囲です）");
    return section;
}

} // namespace

CalculationSheet ThicknessSheet(const ThicknessEntry& entry, const ThicknessRunResult& result,
                                const std::vector<RecordingDialogue::Exchange>& log, const SheetTime& time)
{
    CalculationSheet sheet = NewSheet(kThicknessCalculatorName, time);
    sheet.sections.push_back(CaseSection(entry));
    sheet.sections.push_back(Inputs(entry, result));
    sheet.sections.push_back(Settings(entry));
    sheet.sections.push_back(QuestionSection(log));
    sheet.sections.push_back(Formula(entry));
    sheet.sections.push_back(Result(entry, result));
    return sheet;
}
