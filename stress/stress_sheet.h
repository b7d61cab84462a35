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

// The design conditions and, when an allowable stress is given, the 判定 of a stress result: the
// result itself and, for a thick cylinder, the largest von Mises stress of the wall under the axial
// assumption of the sheet's 応力分布 page (open ends, σz = 0, unless another was chosen), each
// against the allowable. A displacement is not judged against a stress. The sections are added to
// the sheet.
void AddStressReview(CalculationSheet& sheet, const StressRunResult& result, PressureUnit outputUnit,
                     const CaseDesign& design);

// For a thick cylinder, on a page of its own: the stresses and the displacement across the wall
// at 11 radii from r1 to r2 (the 応力分布 table) under the axial assumption chosen, with the
// largest values named, and the plot of the same wall for the sheet's writer to draw; the 前提
// section names the assumption. Plane strain needs ν: without it the page takes open ends and
// says so.
void AddStressProfile(CalculationSheet& sheet, const StressEntry& entry, const StressRunResult& result,
                      AxialEnds ends);
