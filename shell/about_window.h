// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The about window frm7: a short text on what the calculators are built on and what they cannot
// do, in an editable box. Each opening shows the designed text again.
#include "common/text_window.h"

class AboutWindow : public TextWindow {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);

    // Lines end with CR LF, the last one included.
    static QString DesignedText();
};
