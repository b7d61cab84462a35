// SPDX-License-Identifier: GPL-3.0-or-later
#include "stress/stress_sheet.h"

#include "common/number_text.h"
#include "profile/stress_profile.h"
#include "stress/stress_cases.h"
#include "stress/stress_profile_source.h"

#include <cctype>
#include <cmath>
#include <string_view>
#include <utility>

namespace {

// The captions of the Step options, as the window shows them.
constexpr const char* kStep1[] = {"厚肉円筒", "薄肉円筒"};
constexpr const char* kStep2[] = {"外圧のみを受ける", "内圧のみを受ける", "内外圧を受ける"};
constexpr const char* kStep3[] = {"半径応力(σr)",  "円周応力(σt)",     "軸応力(σz)",
                                  "フープ応力(σ)", "主せん断応力(τr)", "半径方向変位(u)"};

SheetSection CaseSection(const StressCase& steps)
{
    const int code = steps.code;
    const int step1 = steps.step1(), step2 = steps.step2(), step3 = steps.step3();
    // The choices in the window's words only: a reader of the sheet knows no control names.
    SheetSection section{kSheetCaseHeading, {"項目", "内容"}, {}};
    section.rows.push_back({"Step 1", kStep1[step1]});
    section.rows.push_back({"Step 2", kStep2[step2]});
    section.rows.push_back({"Step 3", kStep3[step3]});
    section.rows.push_back({"ケース", std::string(kStep1[step1]) + "・" + kStep2[step2] + "・" +
                                          kStep3[step3] + "（ケース番号 " + std::to_string(code) + "）"});
    return section;
}

SheetSection Inputs(const StressEntry& entry, const StressCase& steps, const StressInputs& read)
{
    SheetSection inputs = InputSection();
    const auto& texts = entry.texts;
    const auto& captions = entry.captions;
    AddLengthInput(inputs, captions[kOuterRadiusRow], texts[kOuterRadiusRow], entry.diameters[0], "r2",
                   read.r2);
    AddLengthInput(inputs, captions[kInnerRadiusRow], texts[kInnerRadiusRow], entry.diameters[1], "r1",
                   read.r1);
    if (steps.readsExternal)
        AddPressureInput(inputs, captions[kExternalPressureRow], texts[kExternalPressureRow],
                         entry.externalPressureUnit, "p2", read.p2);
    if (steps.readsInternal)
        AddPressureInput(inputs, captions[kInternalPressureRow], texts[kInternalPressureRow],
                         entry.internalPressureUnit, "p1", read.p1);
    if (steps.readsModulus) {
        AddPressureInput(inputs, captions[kYoungsModulusRow], texts[kYoungsModulusRow],
                         entry.youngsModulusUnit, "E", read.E);
        AddPlainInput(inputs, captions[kPoissonsRatioRow], texts[kPoissonsRatioRow], "", "ν", read.nu);
    }
    if (ReadsPosition(entry))
        AddLengthInput(inputs, captions[kPositionRow], texts[kPositionRow], entry.diameters[2], "r", read.r);
    return inputs;
}

SheetSection Settings(const StressEntry& entry, const StressLinks& links)
{
    SheetSection settings = ItemSection(kSheetSettingHeading);
    AddItem(settings, "計算位置を関連付けする", OnOffText(entry.positionLinked));
    AddItem(settings, "直径入力を関連付けする", OnOffText(links.diameters));
    AddItem(settings, "単位を出力単位に関連付ける", OnOffText(links.units));
    AddItem(settings, "直径入力（外径）", OnOffText(entry.diameters[0]));
    AddItem(settings, "直径入力（内径）", OnOffText(entry.diameters[1]));
    AddItem(settings, "直径入力（計算位置）", OnOffText(entry.diameters[2]));
    AddItem(settings, "出力単位", UnitText(entry.outputUnit));
    return settings;
}

// The formula as shown, each symbol replaced by the value the run read (kgf/mm^2, mm), so that a
// hand check starts from the numbers: "-2 p2 r2^2" becomes "-2 (1.01972) (100)^2".
std::string PutNumbersIn(std::string_view formula, const StressInputs& in)
{
    const std::pair<std::string_view, float> symbols[] = {
        {"p1", in.p1}, {"p2", in.p2}, {"r1", in.r1},        {"r2", in.r2}, {"d1", 2 * in.r1},
        {"ν", in.nu},  {"E", in.E},   {"t", in.r2 - in.r1}, {"r", in.r},
    };
    const auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    std::string out;
    for (std::size_t i = 0; i < formula.size();) {
        bool replaced = false;
        for (const auto& [symbol, value] : symbols) {
            const bool ascii = isName(symbol.front());
            if (formula.substr(i).starts_with(symbol) && !(ascii && i > 0 && isName(formula[i - 1])) &&
                !(ascii && i + symbol.size() < formula.size() && isName(formula[i + symbol.size()]))) {
                out.append("(").append(SingleToText(value)).append(")");
                i += symbol.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += formula[i++];
    }
    return out;
}

// The numbers put in, and the result in kgf/mm^2 (or mm) and then in the unit shown. An
// abbreviated caption ("...") is not one to put numbers in: the values read are listed instead.
void AddSubstitution(SheetSection& formula, const StressRunResult& result, PressureUnit outputUnit)
{
    const std::string shown =
        result.term.empty() ? result.numerator + "\n" + result.denominator : result.term;
    if (shown.find("...") == std::string::npos && !result.star) {
        std::string substituted = PutNumbersIn(result.term, result.inputs);
        if (result.term.empty())
            substituted = "( " + PutNumbersIn(result.numerator, result.inputs) + " ) / ( " +
                          PutNumbersIn(result.denominator, result.inputs) + " )";
        AddItem(formula, "数値の代入", substituted);
    } else if (result.star) {
        AddItem(formula, "数値の代入",
                PutNumbersIn(result.numerator, result.inputs) + "\n" +
                    PutNumbersIn(result.denominator, result.inputs));
    }
    if (result.unit == "mm") {
        AddItem(formula, "値", "= " + result.text + " mm");
        return;
    }
    try {
        const float internal = ToInternalUnit(result.text, outputUnit);
        AddItem(formula, "値",
                "= " + SingleToText(internal) + " kgf/mm^2 = " + result.text + " " + result.unit);
    } catch (const CalcFailure&) {
        AddItem(formula, "値", "= " + result.text + " " + result.unit);
    }
}

SheetSection Formula(const StressRunResult& result, PressureUnit outputUnit)
{
    SheetSection formula = ItemSection(kSheetFormulaHeading);
    AddItem(formula, "式", result.heading);
    if (!result.term.empty()) {
        AddItem(formula, "右辺", result.term);
    } else {
        AddItem(formula, "分子", result.numerator);
        AddItem(formula, "分母", result.denominator);
    }
    if (result.star)
        AddItem(formula, "備考", "左右に並ぶ二つの分数の積（*）です。");
    AddSubstitution(formula, result, outputUnit);
    return formula;
}

// Where in the wall the value stands, in words and numbers, and whether it is the largest there.
std::string PositionText(const StressEntry& entry, const StressCase& steps, const StressRunResult& result)
{
    if (result.where == ValueRadius::None)
        return "薄肉円筒の式による値（壁内の位置によらない）";
    const std::string radius = SingleToText(result.radius) + " mm";
    if (result.where == ValueRadius::Position)
        return "r = " + radius + " での値";
    const bool inner = result.where == ValueRadius::Inner;
    std::string text = std::string(inner ? "内面 r1 = " : "外面 r2 = ") + radius + " の値";
    const WallSurface surface = inner ? WallSurface::Inner : WallSurface::Outer;
    // The hoop stress of a thick cylinder is σt at its surface.
    const std::string symbol =
        steps.quantity == StressQuantity::HoopStress ? "σt" : QuantitySymbol(steps.quantity);
    std::vector<std::string> notes;
    if (steps.position != PositionKind::BothPressures && steps.surface == surface && steps.surfaceIsLargest)
        notes.push_back((result.value < 0 ? "|" + symbol + "|" : symbol) + " の最大");
    if (steps.position == PositionKind::SinglePressure && !entry.positionLinked)
        notes.push_back("r = r2 と判断");
    for (std::size_t k = 0; k < notes.size(); ++k)
        text += (k ? "、" : "（") + notes[k] + (k + 1 == notes.size() ? "）" : "");
    return text;
}

// What the numbers rest on.
SheetSection Assumptions(const StressCase& steps)
{
    SheetSection section = ItemSection(kSheetAssumptionHeading);
    AddItem(section, "理論",
            steps.thin
                ? "薄肉円筒の式（応力は肉厚 t = r2 - r1 の中で一様とみなす）。\n圧縮を負とする。"
                : "線形弾性の厚肉円筒理論（Lamé の式）。\n圧力は面を押す向きを正とし、圧縮応力を負とする。");
    AddItem(section, "数値", NumberAssumptionText(true));
    std::string axial;
    switch (steps.quantity) {
    case StressQuantity::RadialStress:
    case StressQuantity::CircumferentialStress:
        axial = steps.thin ? "σt は軸方向の条件によらない。"
                           : "σr と σt は軸方向の条件（両端開放・両端閉鎖・平面ひずみ）によらない。";
        break;
    case StressQuantity::AxialStress:
        axial = "σz は両端閉鎖（端板が内圧を受ける）の軸応力 p1 r1 / (2 t)。";
        break;
    case StressQuantity::HoopStress:
        axial = steps.thin ? "σ は円周方向の応力で、軸方向の条件によらない。"
                           : "σ は壁面の σt で、軸方向の条件によらない。";
        break;
    case StressQuantity::ShearStress:
        axial = "τr は面内の主せん断応力 (σt - σr) / 2 で、軸方向の条件によらない\n"
                "（σz を含めた最大せん断応力とは限らない）。";
        break;
    case StressQuantity::Displacement:
        axial = "変位 u は両端開放（σz = 0、一般化平面応力）として求める:\nu = r (σt - ν σr) / E。";
        break;
    }
    AddItem(section, "軸方向", axial);
    AddItem(section, "肉厚比", StressWallRuleText());
    return section;
}

SheetSection Result(const StressEntry& entry, const StressCase& steps, const StressRunResult& result)
{
    SheetSection section = ItemSection(kSheetResultHeading);
    AddItem(section, "結果", result.symbol + " " + result.text + " " + result.unit);
    AddItem(section, "位置", PositionText(entry, steps, result));
    AddItem(section, "注記", result.note.empty() ? "なし" : result.note);
    return section;
}

} // namespace

CalculationSheet StressSheet(const StressEntry& entry, const StressRunResult& result,
                             const std::vector<RecordingDialogue::Exchange>& log, const StressLinks& links,
                             const SheetTime& time)
{
    CalculationSheet sheet = NewSheet(kStressCalculatorName, time);
    // A result exists only for one of the seventeen cases.
    const StressCase& steps = CaseOf(result.code);
    sheet.sections.push_back(CaseSection(steps));
    sheet.sections.push_back(Inputs(entry, steps, result.inputs));
    sheet.sections.push_back(Settings(entry, links));
    sheet.sections.push_back(QuestionSection(log));
    sheet.sections.push_back(Formula(result, entry.outputUnit));
    sheet.sections.push_back(Result(entry, steps, result));
    sheet.sections.push_back(Assumptions(steps));
    return sheet;
}

void AddStressReview(CalculationSheet& sheet, const StressRunResult& result, PressureUnit outputUnit,
                     const CaseDesign& design)
{
    if (const std::optional<SheetSection> conditions = DesignSection(design))
        sheet.sections.push_back(*conditions);
    const std::optional<double> allowable = AllowableStress(design);
    const StressCase& steps = CaseOf(result.code);
    if (!allowable || steps.displacement())
        return;
    // Both sides in kgf/mm^2, whatever units they were given in.
    std::optional<double> shown;
    try {
        shown = ToInternalUnit(result.text, outputUnit);
    } catch (const CalcFailure&) {
    }
    if (!InAllowableUnit(design, 1) || !shown)
        return;
    const auto inAllowableUnit = [&design](double kgf) { return *InAllowableUnit(design, kgf); };
    SheetSection verdict = VerdictSection();
    std::string symbol = result.symbol;
    if (symbol.ends_with(" ="))
        symbol.resize(symbol.size() - 2);
    AddVerdict(verdict, "結果 " + symbol + " の大きさ\n（|値| ≦ 許容応力）", result.text + " " + result.unit,
               design, inAllowableUnit(std::abs(*shown)));
    if (!steps.thin) {
        ProfileWall wall;
        wall.p1 = result.inputs.p1;
        wall.p2 = result.inputs.p2;
        wall.r1 = result.inputs.r1;
        wall.r2 = result.inputs.r2;
        wall.elastic = steps.readsModulus;
        wall.E = result.inputs.E;
        wall.nu = result.inputs.nu;
        wall.unit = PressureUnit::KgfPerMm2;
        // The axial assumption of the sheet's 応力分布 page, where the case allows it.
        const AxialEnds ends =
            AxialEndsAvailable(wall, design.axialEnds) ? design.axialEnds : AxialEnds::Open;
        const std::vector<ProfilePoint> table = ProfileTable(wall, 101, ends);
        const ProfilePoint& largest = table[Summarise(table).maxMises];
        const char* axial = ends == AxialEnds::Open     ? "両端開放 σz = 0"
                            : ends == AxialEnds::Closed ? "両端閉鎖 σz = (p1 r1^2 - p2 r2^2) / (r2^2 - r1^2)"
                                                        : "平面ひずみ σz = ν (σr + σt)";
        AddVerdict(verdict,
                   "壁内の最大相当応力 (von Mises)\n" + std::string(axial) +
                       "、r1 から r2 の 101 点\n最大は r = " + SingleToText(largest.r) + " mm",
                   ProfileStressText(largest.vonMises, outputUnit), design,
                   inAllowableUnit(largest.vonMises));
    }
    sheet.sections.push_back(verdict);
}

void AddStressProfile(CalculationSheet& sheet, const StressEntry& entry, const StressRunResult& result,
                      AxialEnds chosen)
{
    const StressCase& steps = CaseOf(result.code);
    if (steps.thin)
        return;
    SheetPlot plot{StressProfileSourceOf(entry, result), chosen};
    const ProfileWall& wall = plot.source.wall;
    const bool available = AxialEndsAvailable(wall, chosen);
    const AxialEnds ends = available ? chosen : AxialEnds::Open;
    plot.ends = ends;
    const std::vector<ProfilePoint> table = ProfileTable(wall, kProfileRadiiDefault, ends);
    SheetSection section{"応力分布", {}, {}};
    section.newPage = true;
    section.plot = true;
    for (int column = 0; column < kProfileColumnCount; ++column)
        section.columns.push_back(ProfileHeading(static_cast<ProfileColumn>(column), wall.unit, ends));
    for (const ProfilePoint& point : table) {
        std::vector<std::string> row;
        for (int column = 0; column < kProfileColumnCount; ++column)
            row.push_back(ProfileCell(point, static_cast<ProfileColumn>(column), wall));
        section.rows.push_back(std::move(row));
    }
    std::string assumption = AxialEndsText(ends);
    if (!available)
        assumption = AxialEndsName(chosen) + "はポアソン比 ν を読まないケースでは求められないため、" +
                     AxialEndsName(ends) + "とした。\n" + assumption;
    section.note = assumption + "\n" + SummaryText(table, wall);
    for (SheetSection& assumptions : sheet.sections)
        if (assumptions.heading == kSheetAssumptionHeading)
            AddItem(assumptions, "応力分布の軸方向", assumption);
    sheet.sections.push_back(std::move(section));
    sheet.plot = std::move(plot);
}
