// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calculation sheet (計算書): one run of a calculator put down for filing, so that a reviewer
// can see which inputs, units, settings and answers produced the result. The sheet is plain data,
// titled sections of rows, assembled from the entry, the run's result and the dialogue's log; a
// front end only draws it (the windows: an A4 PDF). Each calculator assembles its own sheet from
// the pieces here, so both speak alike.
#include "common/case_file.h"
#include "common/dialogue.h"
#include "common/units.h"
#include "profile/stress_profile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A moment of the local clock, as the sheet dates itself and names its file.
struct SheetTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
};
// "2026年3月7日 09:05:02"
std::string SheetTimeText(const SheetTime& time);

struct SheetSection {
    std::string heading;
    std::vector<std::string> columns;           // the column headings
    std::vector<std::vector<std::string>> rows; // a cell per column; "\n" breaks a line
    std::string note = {};                      // a paragraph under the table; may be empty
    bool newPage = false;                       // the section starts a page of its own
    bool plot = false; // the sheet's plot (CalculationSheet::plot) stands under the heading
};

// The 応力分布 plot of a thick cylinder, as the window 応力分布 draws it under the assumption.
struct SheetPlot {
    ProfileSource source;
    AxialEnds ends = AxialEnds::Open;
};

struct CalculationSheet {
    std::string title;      // "計算書"
    std::string program;    // "Tesvali v0.0.1"
    std::string dateTime;   // SheetTimeText
    std::string calculator; // the calculator's window caption, e.g. "応力値計算"
    std::string fileName; // the name the save dialog suggests, e.g. "計算書_応力値計算_20260307_090502.pdf"
    std::vector<SheetSection> sections;
    // The case file of the calculation (WriteCaseFile), carried inside the saved sheet so that
    // the sheet opens again as its case; empty: none.
    std::string caseFile;
    // The title block and its signature boxes, as the user typed them before saving.
    CaseTitleBlock titleBlock;
    // The plot of the section marked for it; none: no section has one.
    std::optional<SheetPlot> plot;

    // The section with this heading, or nullptr.
    const SheetSection* Find(std::string_view heading) const;
};

// The headings, in the order the calculators give their sections.
inline constexpr char kSheetCaseHeading[] = "計算の種類";
inline constexpr char kSheetInputHeading[] = "入力";
inline constexpr char kSheetSettingHeading[] = "設定";
inline constexpr char kSheetQuestionHeading[] = "確認と回答";
inline constexpr char kSheetFormulaHeading[] = "公式";
inline constexpr char kSheetResultHeading[] = "結果";

// A sheet with its header filled in: title, program and version, date and time, calculator.
CalculationSheet NewSheet(std::string calculator, const SheetTime& time);

// The input section: one row per value the run read, in the order it read them.
SheetSection InputSection();
// A pressure-like value (pressure, stress, Young's modulus) typed in a unit and read into
// kgf/mm^2: caption, text as typed, unit, the factor ToInternalUnit applied, and "p2 = 1 kgf/mm^2".
void AddPressureInput(SheetSection& inputs, const std::string& caption, const std::string& text,
                      PressureUnit unit, const std::string& symbol, float internal);
// A length in mm, typed as a radius or as a diameter (halved into a radius).
void AddLengthInput(SheetSection& inputs, const std::string& caption, const std::string& text, bool diameter,
                    const std::string& symbol, float radius);
// A value without conversion (Poisson's ratio, joint efficiency; the corrosion allowance in mm).
void AddPlainInput(SheetSection& inputs, const std::string& caption, const std::string& text,
                   const std::string& unit, const std::string& symbol, float value);

// How a typed value in the unit becomes kgf/mm^2: "× 1.01972e-07", "÷ 9.80665", "× 1（換算なし）".
std::string FactorText(PressureUnit unit);

// The assumptions behind the numbers (前提), a section of item and content.
inline constexpr char kSheetAssumptionHeading[] = "前提";
// How the numbers are held and converted: single precision, and the factors into kgf/mm^2 of
// every unit, with those out of it when the calculator has an output unit.
std::string NumberAssumptionText(bool withOutputUnit);
// The wall-ratio rules of the two calculators, which differ: the one applied first.
std::string StressWallRuleText();
std::string ThicknessWallRuleText();

// The questions asked and the answers given, in order; also any message told on the way.
SheetSection QuestionSection(const std::vector<RecordingDialogue::Exchange>& log);

// A section of item and content.
SheetSection ItemSection(std::string heading);
void AddItem(SheetSection& section, std::string item, std::string content);

// The design conditions the user typed (材料, 設計温度, 許容応力 with its source, 継手効率), each
// row only when given; nothing when none is.
inline constexpr char kSheetDesignHeading[] = "設計条件";
inline constexpr char kSheetVerdictHeading[] = "判定";
std::optional<SheetSection> DesignSection(const CaseDesign& design);
// The allowable stress as a number, when one is given and is a number.
std::optional<double> AllowableStress(const CaseDesign& design);
// A stress in kgf/mm^2 in the allowable's own unit, as AddVerdict compares it; nothing when no
// allowable is given or it cannot be read.
std::optional<double> InAllowableUnit(const CaseDesign& design, double kgf);
// A 判定 section: one row per criterion, each a value against the allowable with OK or NG.
SheetSection VerdictSection();
void AddVerdict(SheetSection& section, std::string criterion, std::string value, const CaseDesign& design,
                double magnitude);

// "する" or "しない", for a setting or a mark.
std::string OnOffText(bool on);
