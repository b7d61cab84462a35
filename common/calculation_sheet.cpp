// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/calculation_sheet.h"

#include "common/number_text.h"
#include "common/version.h"

#include <charconv>
#include <cstdio>
#include <utility>

namespace {

// The shortest text that reads back as the same double: the factor exactly as the program uses it.
std::string DoubleText(double value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::string Digits(int value, int width)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

} // namespace

std::string SheetTimeText(const SheetTime& time)
{
    return std::to_string(time.year) + "年" + std::to_string(time.month) + "月" + std::to_string(time.day) +
           "日 " + Digits(time.hour, 2) + ":" + Digits(time.minute, 2) + ":" + Digits(time.second, 2);
}

const SheetSection* CalculationSheet::Find(std::string_view heading) const
{
    for (const SheetSection& section : sections)
        if (section.heading == heading)
            return &section;
    return nullptr;
}

CalculationSheet NewSheet(std::string calculator, const SheetTime& time)
{
    CalculationSheet sheet;
    sheet.title = "計算書";
    sheet.program = std::string("Tesvali v") + kVersion;
    sheet.dateTime = SheetTimeText(time);
    // Sorts by calculator, then by time, in a file manager.
    sheet.fileName = "計算書_" + calculator + "_" + Digits(time.year, 4) + Digits(time.month, 2) +
                     Digits(time.day, 2) + "_" + Digits(time.hour, 2) + Digits(time.minute, 2) +
                     Digits(time.second, 2) + ".pdf";
    sheet.calculator = std::move(calculator);
    return sheet;
}

SheetSection InputSection()
{
    return {kSheetInputHeading, {"項目", "入力", "単位", "換算係数", "内部単位での値"}, {}};
}

std::string FactorText(PressureUnit unit)
{
    if (unit == PressureUnit::KgfPerMm2)
        return "× 1（換算なし）";
    const InternalUnitFactor conversion = ToInternalUnitFactor(unit);
    return (conversion.divides ? "÷ " : "× ") + DoubleText(conversion.factor);
}

std::string NumberAssumptionText(bool withOutputUnit)
{
    constexpr PressureUnit kOthers[] = {PressureUnit::Pa, PressureUnit::Psi, PressureUnit::NPerMm2};
    const auto factors = [&](bool out) {
        std::string text;
        for (const PressureUnit unit : kOthers) {
            const InternalUnitFactor f = out ? FromInternalUnitFactor(unit) : ToInternalUnitFactor(unit);
            text += std::string(text.empty() ? "" : "、") + UnitText(unit) + (f.divides ? " ÷ " : " × ") +
                    DoubleText(f.factor);
        }
        return text;
    };
    // The sheet's cells break only where the text does: a line per statement.
    std::string text = "入力と結果は単精度（float32、有効数字約 7 桁）で保持し、\n"
                       "式は倍精度で評価して単精度に丸める。\n"
                       "圧力・応力・ヤング率の内部単位は kgf/mm^2。\n"
                       "kgf/mm^2 への換算: " +
                       factors(false) + "。";
    if (withOutputUnit)
        text += "\n出力単位への換算: " + factors(true) + "。";
    return text;
}

std::string StressWallRuleText()
{
    return "応力値計算は r2 - r1 ≦ 0.05 × r1 のとき薄肉円筒と判定する\n"
           "（板厚計算の判定 t ≦ 0.05 × d1 とは基準が異なる）。";
}

std::string ThicknessWallRuleText()
{
    return "板厚計算は t ≦ 0.05 × d1 のとき薄肉円筒と判定する\n"
           "（応力値計算の判定 r2 - r1 ≦ 0.05 × r1 とは基準が異なる）。";
}

void AddPressureInput(SheetSection& inputs, const std::string& caption, const std::string& text,
                      PressureUnit unit, const std::string& symbol, float internal)
{
    inputs.rows.push_back(
        {caption, text, UnitText(unit), FactorText(unit),
         symbol + " = " + SingleToText(internal) + " " + UnitText(PressureUnit::KgfPerMm2)});
}

void AddLengthInput(SheetSection& inputs, const std::string& caption, const std::string& text, bool diameter,
                    const std::string& symbol, float radius)
{
    inputs.rows.push_back({caption, text, "mm", diameter ? "÷ 2（直径から半径）" : "× 1（換算なし）",
                           symbol + " = " + SingleToText(radius) + " mm"});
}

void AddPlainInput(SheetSection& inputs, const std::string& caption, const std::string& text,
                   const std::string& unit, const std::string& symbol, float value)
{
    const std::string shown = symbol + " = " + SingleToText(value) + (unit.empty() ? "" : " " + unit);
    inputs.rows.push_back({caption, text, unit.empty() ? "なし" : unit, "× 1（換算なし）", shown});
}

SheetSection QuestionSection(const std::vector<RecordingDialogue::Exchange>& log)
{
    SheetSection section{kSheetQuestionHeading, {"確認", "回答"}, {}};
    for (const RecordingDialogue::Exchange& exchange : log) {
        std::string prompt = exchange.message.prompt;
        for (char& c : prompt)
            if (c == '\r')
                c = '\n';
        const std::string answer = exchange.answer == kAnswerYes  ? "はい"
                                   : exchange.answer == kAnswerNo ? "いいえ"
                                                                  : "OK";
        section.rows.push_back({exchange.message.title + " " + prompt, answer});
    }
    if (section.rows.empty())
        section.rows.push_back({"確認はありませんでした。", ""});
    return section;
}

SheetSection ItemSection(std::string heading)
{
    return {std::move(heading), {"項目", "内容"}, {}};
}

void AddItem(SheetSection& section, std::string item, std::string content)
{
    section.rows.push_back({std::move(item), std::move(content)});
}

std::optional<SheetSection> DesignSection(const CaseDesign& design)
{
    SheetSection section = ItemSection(kSheetDesignHeading);
    if (!design.material.empty())
        AddItem(section, "材料", design.material);
    if (!design.temperature.empty())
        AddItem(section, "設計温度", design.temperature);
    if (!design.allowable.empty())
        AddItem(section, "許容応力",
                design.allowable + " " + UnitText(design.allowableUnit) +
                    (design.allowableSource.empty() ? std::string()
                                                    : "（出典: " + design.allowableSource + "）"));
    if (!design.jointEfficiency.empty())
        AddItem(section, "継手効率", design.jointEfficiency);
    if (section.rows.empty())
        return std::nullopt;
    return section;
}

std::optional<double> AllowableStress(const CaseDesign& design)
{
    if (!IsNumber(design.allowable))
        return std::nullopt;
    const double value = TextToDouble(design.allowable);
    return value > 0 ? std::optional<double>(value) : std::nullopt;
}

std::optional<double> InAllowableUnit(const CaseDesign& design, double kgf)
{
    const std::optional<double> allowable = AllowableStress(design);
    if (!allowable)
        return std::nullopt;
    try {
        // The ratio to the limit in kgf/mm^2 is the same in any unit.
        return kgf / ToInternalUnit(design.allowable, design.allowableUnit) * *allowable;
    } catch (const CalcFailure&) {
        return std::nullopt;
    }
}

SheetSection VerdictSection()
{
    return {kSheetVerdictHeading, {"基準", "値", "許容応力", "判定"}, {}};
}

void AddVerdict(SheetSection& section, std::string criterion, std::string value, const CaseDesign& design,
                double magnitude)
{
    const std::optional<double> allowable = AllowableStress(design);
    if (!allowable)
        return;
    section.rows.push_back({std::move(criterion), std::move(value),
                            design.allowable + " " + UnitText(design.allowableUnit),
                            magnitude <= *allowable ? "OK" : "NG"});
}

std::string OnOffText(bool on)
{
    return on ? "する" : "しない";
}
