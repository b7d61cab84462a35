// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frm6, the formulas behind the plate thickness calculator, as a fixed text opened from frm5's
// menu item 公式(&F). Every opening shows the text afresh; edits in the box are not kept.
#include "common/text_window.h"

class ThicknessHelpWindow : public TextWindow {
    Q_OBJECT
public:
    explicit ThicknessHelpWindow(QWidget* parent = nullptr);
};
