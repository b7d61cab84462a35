// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Before a calculation sheet is saved: its title block (件名, 機器名称・機器番号, 図番, 文書番号,
// 改訂, and the names and dates of 作成, 照査 and 承認, which may stay empty to be signed by hand)
// and the design conditions of its 判定 (材料, 設計温度, 許容応力 with its source, 継手効率).
// The values offered are those of the case (when it was opened from a file), else the last ones
// the user gave, kept in the user's settings.
#include "common/case_file.h"

#include <functional>
#include <vector>

class QWidget;

// Asks; false when the user cancels. block and design hold the values offered, and those given.
// offered: the axial assumptions the sheet's 応力分布 page can take; none: the sheet has no such
// page, and the choice is not shown.
bool AskSheetTitle(QWidget* parent, CaseTitleBlock& block, CaseDesign& design,
                   const std::vector<AxialEnds>& offered = {});

// The last values given, from the user's settings (empty before the first sheet).
void LastSheetTitle(CaseTitleBlock& block, CaseDesign& design);

// Test seam: while a handler is installed it answers in place of the user (it may change the
// values; false cancels). An empty handler restores the real dialog.
using SheetTitleHandler = std::function<bool(CaseTitleBlock& block, CaseDesign& design)>;
void SetSheetTitleHandler(SheetTitleHandler handler);
