// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calculation sheet of one stress run: the case, every value the run read with its unit and
// its value in kgf/mm^2 or mm, the settings, the questions and answers, the formula and the result,
// all taken from the entry, the result and the log of that run.
#include "common/calculation_sheet.h"
#include "stress/stress_run.h"

// The settings that shaped the entry but are not part of it: men32 and men33.
struct StressLinks {
    bool diameters = true; // 直径入力を関連付けする
    bool units = true;     // 単位を出力単位に関連付ける
};

inline constexpr char kStressCalculatorName[] = "応力値計算";

CalculationSheet StressSheet(const StressEntry& entry, const StressRunResult& result,
                             const std::vector<RecordingDialogue::Exchange>& log, const StressLinks& links,
                             const SheetTime& time);
