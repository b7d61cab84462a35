// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two help windows of the stress calculator, opened from frm2's menu ヘルプ(&H): frm3 "公式"
// lists the formulas (fixed-pitch, scrolled sideways rather than wrapped), frm4 "設定" explains
// the three items of the settings menu. Each opening is a new window with the built-in text.
#include "common/text_window.h"

class StressFormulaHelpWindow : public TextWindow {
    Q_OBJECT
public:
    explicit StressFormulaHelpWindow(QWidget* parent = nullptr);
    static const QString& BuiltInText();
};

class StressSettingsHelpWindow : public TextWindow {
    Q_OBJECT
public:
    explicit StressSettingsHelpWindow(QWidget* parent = nullptr);
    static const QString& BuiltInText();
};
