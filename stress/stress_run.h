// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One press of "Ans" in the stress calculator, without a window: the entry holds what the run
// reads (the case, the position link, the seven texts as typed, unless their scanned boxes are
// given beside it, the diameter marks, the units and the row captions its messages quote), the
// run checks and reads it in the designed order, asks and tells through the dialogue, and
// returns the result as the result frame shows it, or nothing when a check refused the input or
// the arithmetic failed (the dialogue has been told).
// Every front end (the window, the command line, the profile, the sheet) goes through RunStress.
#include "common/dialogue.h"
#include "common/number_text.h"
#include "common/units.h"
#include "stress/stress_formulas.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The rows of Step 4, in the order of txt4.
enum StressRow : int {
    kExternalPressureRow = 0, // p2
    kInternalPressureRow = 1, // p1
    kOuterRadiusRow = 2,      // r2 or d2
    kInnerRadiusRow = 3,      // r1 or d1
    kPositionRow = 4,         // r or d
    kYoungsModulusRow = 5,    // E
    kPoissonsRatioRow = 6,    // ν
};
inline constexpr int kStressRowCount = 7;

struct StressEntry {
    float caseCode = 0;
    bool positionLinked = true; // the position follows the loaded wall surface
    std::array<std::string, kStressRowCount> texts;
    std::array<bool, 3> diameters{true, true, true}; // rows r2, r1, r typed as diameters
    PressureUnit externalPressureUnit = PressureUnit::Pa;
    PressureUnit internalPressureUnit = PressureUnit::Pa;
    PressureUnit youngsModulusUnit = PressureUnit::Pa;
    PressureUnit outputUnit = PressureUnit::Pa;
    std::array<std::string, kStressRowCount> captions; // the rows' captions, e.g. "外直径(d2)"
};

// The radius and diameter wording of the rows, as the diameter marks switch them.
std::string StressRowCaption(int row, bool diameter);
// The captions of an entry whose rows r2, r1 and r follow its diameter marks.
std::array<std::string, kStressRowCount> StressRowCaptions(const std::array<bool, 3>& diameters);

// The radius a result's value belongs to.
enum class ValueRadius {
    None,     // the thin-wall results, which stand for the whole wall
    Position, // the typed position r, inside the wall
    Inner,    // the bore r1
    Outer,    // the outer surface r2
};

struct StressRunResult {
    int code = 0;
    bool atSurface = false; // shown as the designed surface result, with its own captions
    ValueRadius where = ValueRadius::None;
    float radius = 0;      // mm: r, r1 or r2 as stored, as `where` says; 0 for None
    float value = 0;       // as stored, in the output unit (the displacement in mm)
    std::string text;      // the value as shown
    std::string unit;      // "N/mm^2", ..., "mm"
    std::string symbol;    // "σt =", "外周の変位 u =", ...
    std::string heading;   // "公式: σt =", "公式: σt(max) =", ...
    std::string term;      // a formula of one term (" -p2"), shown without a fraction
    std::string numerator; // the formula as a fraction, when it is one
    std::string denominator;
    bool star = false;   // the "*" between two fractions (displacement at the surface)
    std::string note;    // "本当は薄肉円筒" when the user kept a shape the wall ratio disagrees with
    StressInputs inputs; // what the formula read: pressures and E in kgf/mm^2, lengths in mm
};

// What a result carries beside its value, its line and where it stands: the formula's captions
// (heading, term, numerator, denominator, star) for every front end that shows the formula; a
// batch row, which never does, leaves them out.
enum class StressRunTexts { WithFormula, WithoutFormula };

// The seven boxes as the check while typing and the run read them, in the order of txt4: each
// text as typed (NumberText::Text), scanned as a number once for both. Scanned from an entry,
// they view its texts; a batch scans its row's cells, which it copies nowhere.
using StressNumbers = std::array<NumberText, kStressRowCount>;
StressNumbers ScanStressNumbers(const StressEntry& entry);
StressNumbers ScanStressNumbers(const std::array<std::string_view, kStressRowCount>& texts);

std::optional<StressRunResult> RunStress(const StressEntry& entry, Dialogue& dialogue,
                                         StressRunTexts texts = StressRunTexts::WithFormula);
// The same run into a result whose storage is kept from an earlier one (the rows of a batch):
// true with the result filled, false when the run gave none (what it was filled with is left).
// Given the boxes' numbers (ScanStressNumbers), the run reads the boxes from those and not from
// the entry's texts; else it scans the entry's.
bool RunStress(const StressEntry& entry, Dialogue& dialogue, StressRunTexts texts, StressRunResult& result,
               const StressNumbers* numbers = nullptr);

// The numeric check the window runs on every change of a box: once a case is chosen, each of the
// seven rows, open or closed, is refused while its text is neither empty nor a number, and "Ans"
// waits until it is mended. A closed row keeps what was typed while another case had it open, so
// that text counts too. The first refused row, in the order of txt4, with its message.
struct TypingRefusal {
    int row = 0;
    Message message;
};
std::optional<TypingRefusal> RefusalWhileTyping(const StressEntry& entry);
// The same with the boxes scanned already (ScanStressNumbers), read from those.
std::optional<TypingRefusal> RefusalWhileTyping(const StressEntry& entry, const StressNumbers& numbers);

// Whether the run reads the typed position: always under both pressures, never in the
// position-free cases, and under one pressure unless the position is linked to the loaded wall.
bool ReadsPosition(const StressEntry& entry);

// The two kinds of question a run asks, told apart so that a front end without a user at hand
// can answer them from its settings: the wall ratio against the chosen shape (Yes goes on with
// the chosen shape), and a position equal to the outer radius (Yes takes it as r = r2).
enum class StressQuestion { WallRatio, PositionAtOuterRadius };
std::optional<StressQuestion> StressQuestionOf(const Message& question);
