// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calculation sheet of one thickness run: the mode and its choices, every value the run read
// with its unit and its value in kgf/mm^2 or mm, the diameter marks, the formulas of the mode and
// the three results with the verdict, all taken from the entry, the result and the log of that run.
#include "common/calculation_sheet.h"
#include "thickness/thickness_run.h"

inline constexpr char kThicknessCalculatorName[] = "板厚計算";

CalculationSheet ThicknessSheet(const ThicknessEntry& entry, const ThicknessRunResult& result,
                                const std::vector<RecordingDialogue::Exchange>& log, const SheetTime& time);

// The design conditions and, when an allowable stress is given, the 判定 of a thickness result:
// the design stress the thickness was computed for (as typed) and, for a thick cylinder, the
// largest von Mises stress of the designed wall (open ends, σz = 0), each against the allowable.
// A thin wall is judged by its design stress alone. The sections are added to the sheet.
void AddThicknessReview(CalculationSheet& sheet, const ThicknessEntry& entry,
                        const ThicknessRunResult& result, const CaseDesign& design);
