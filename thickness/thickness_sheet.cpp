// SPDX-License-Identifier: GPL-3.0-or-later
#include "thickness/thickness_sheet.h"

#include "common/checked.h"
#include "common/number_text.h"
#include "profile/stress_profile.h"
#include "thickness/thickness_profile.h"

#include <cmath>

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
    // The choices in the window's words only: a reader of the sheet knows no control names.
    SheetSection section{kSheetCaseHeading, {"項目", "内容"}, {}};
    const bool thick = IsThick(entry);
    section.rows.push_back({"円筒", thick ? "厚肉円筒" : "薄肉円筒"});
    if (thick) {
        section.rows.push_back({"与える径", entry.outerGiven ? "外径" : "内径"});
        section.rows.push_back({"圧力", entry.externalPressure ? "外圧(p2)" : "内圧(p1)"});
    } else {
        const int kind = KindIndex(entry);
        section.rows.push_back(
            {"応力の種類", std::string(kKindSymbols[kind]) + "（" + kKindWords[kind] + "）"});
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

// The thick design's σ, said truly: under p1 it is σt at the bore; under p2 it is |σt| at the
// outer surface, and the bore carries |σt| = σ + p2, more than the design stress.
std::string DesignStressText(const ThicknessEntry& entry, const ThicknessRunResult& result)
{
    if (!entry.externalPressure)
        return "σ は内面 r1 の円周応力 σt（壁内の最大）:\np1 (r2^2 + r1^2) / (r2^2 - r1^2) = σ。";
    std::string text = "σ は外面 r2 の |σt|: p2 (r2^2 + r1^2) / (r2^2 - r1^2) = σ。\n"
                       "内面 r1 の |σt| は 2 p2 r2^2 / (r2^2 - r1^2) = σ + p2 で、\nσ より p2 だけ大きい";
    try {
        const PressureUnit unit = entry.thickStressUnit;
        const float bore = FromInternalUnit(ToSingle(Real(result.stress) + result.pressure), unit);
        text += std::string("（") + SingleToText(bore) + " " + UnitText(unit) + "）";
    } catch (const CalcFailure&) {
        // The sum does not fit single precision: the words stand without the number.
    }
    return text + "。";
}

SheetSection Assumptions(const ThicknessEntry& entry, const ThicknessRunResult& result)
{
    SheetSection section = ItemSection(kSheetAssumptionHeading);
    const bool thick = IsThick(entry);
    AddItem(section, "理論",
            thick ? "線形弾性の厚肉円筒理論（Lamé の式）。"
                  : "薄肉円筒の式（応力は肉厚 t の中で一様とみなす）。");
    AddItem(section, "数値", NumberAssumptionText(false) + "\n板厚と直径は mm。");
    if (thick) {
        AddItem(section, "設計応力", DesignStressText(entry, result));
        AddItem(section, "軸方向", "σt は軸方向の条件（両端開放・両端閉鎖・平面ひずみ）によらない。");
    } else if (entry.kind == ThinStressKind::Axial) {
        AddItem(section, "軸方向", "σz は両端閉鎖（端板が内圧を受ける）の軸応力。");
    } else {
        AddItem(section, "軸方向", "円周方向の応力で、軸方向の条件によらない。");
    }
    AddItem(section, "肉厚比", ThicknessWallRuleText());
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
    sheet.sections.push_back(Assumptions(entry, result));
    return sheet;
}

void AddThicknessReview(CalculationSheet& sheet, const ThicknessEntry& entry,
                        const ThicknessRunResult& result, const CaseDesign& design)
{
    if (const std::optional<SheetSection> conditions = DesignSection(design))
        sheet.sections.push_back(*conditions);
    if (!InAllowableUnit(design, 1))
        return;
    const bool thin = entry.mode == ThicknessMode::Thin;
    const PressureUnit unit = thin ? entry.thinStressUnit : entry.thickStressUnit;
    SheetSection verdict = VerdictSection();
    AddVerdict(verdict, "板厚の計算に用いた設計応力\n（設計応力 ≦ 許容応力）",
               entry.texts[thin ? kThinStressBox : kThickStressBox] + " " + UnitText(unit), design,
               *InAllowableUnit(design, std::abs(double(result.stress))));
    if (!thin) {
        try {
            ProfileWall wall = ThicknessProfileSourceOf(entry, result).wall;
            wall.unit = PressureUnit::KgfPerMm2;
            const std::vector<ProfilePoint> table = ProfileTable(wall, 101, AxialEnds::Open);
            const ProfilePoint& largest = table[Summarise(table).maxMises];
            AddVerdict(verdict,
                       "設計した肉厚の壁内の最大相当応力 (von Mises)\n両端開放 σz = 0、r1 から r2 の 101 "
                       "点\n最大は r = " +
                           SingleToText(largest.r) + " mm",
                       ProfileStressText(largest.vonMises, unit), design,
                       *InAllowableUnit(design, largest.vonMises));
        } catch (const CalcFailure&) {
            // A wall that cannot carry a profile is judged by its design stress alone.
        }
    }
    sheet.sections.push_back(verdict);
}
