// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 計算書 of 規格による板厚: the code and the inputs as typed, each formula with its source and
// the numbers put in, the applicability checks with their values, the results and the convention.
#include "common/calculation_sheet.h"
#include "thickness/code_thickness.h"

inline constexpr char kSheetCodeCheckHeading[] = "適用範囲の判定";
inline constexpr char kSheetConventionHeading[] = "前提";

// allowableSource: the source of the allowable stress as the user gave or the table filled it.
CalculationSheet CodeThicknessSheet(const CodeEntry& entry, const CodeResult& result,
                                    const std::string& allowableSource, const SheetTime& time);
