// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drives a fresh plate thickness window the way a user does, and reads its results.
#include "support/window_driver.h"
#include "thickness/thickness_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QStringList>

class ThicknessWindowDriver : public WindowDriver<ThicknessWindow> {
public:
    ThicknessWindowDriver() : WindowDriver("txt1") {}

    QLineEdit* ResultBox(int index) const { return Find<QLineEdit>(QStringLiteral("txt2_%1").arg(index)); }
    QLabel* ResultLabel(int index) const { return Find<QLabel>(QStringLiteral("lbla1_%1").arg(index)); }
    QLabel* Verdict() const { return Find<QLabel>(QStringLiteral("lbla2")); }

    // What the result frame shows: t, d2 and d1 as texts, and whether all of it is on show.
    QStringList ResultTexts() const
    {
        return {ResultBox(0)->text(), ResultBox(1)->text(), ResultBox(2)->text()};
    }
    bool ResultsShown() const
    {
        bool shown = true;
        for (int i = 0; i < 3; ++i)
            shown = shown && ResultBox(i)->isVisible();
        for (int i = 0; i < 6; ++i)
            shown = shown && ResultLabel(i)->isVisible();
        return shown;
    }
    bool ResultsHidden() const
    {
        bool hidden = !Verdict()->isVisible();
        for (int i = 0; i < 3; ++i)
            hidden = hidden && !ResultBox(i)->isVisible() && ResultBox(i)->text().isEmpty();
        for (int i = 0; i < 6; ++i)
            hidden = hidden && !ResultLabel(i)->isVisible();
        return hidden;
    }
    // The shown verdict, or "" when the label is hidden.
    QString VerdictShown() const { return Verdict()->isVisible() ? Verdict()->text() : QString(); }
};
