// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drives a fresh plate thickness window the way a user does, as StressWindowDriver drives the
// stress window: clicks on option buttons, check boxes and buttons, keys typed into the boxes.
// Message boxes are answered by the scripted seam and recorded.
#include "support/scripted_messages.h"
#include "support/window_steps.h"
#include "thickness/thickness_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <QTest>

class ThicknessWindowDriver {
public:
    ThicknessWindowDriver() { window.show(); }

    ScriptedMessages messages; // before the window: its loading must not reach a real box
    ThicknessWindow window;

    template <typename T> T* Find(const QString& name) const
    {
        T* found = window.findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    QRadioButton* Option(const QString& name) const { return Find<QRadioButton>(name); }
    QLineEdit* Box(int index) const { return Find<QLineEdit>(QStringLiteral("txt1_%1").arg(index)); }
    QLineEdit* ResultBox(int index) const { return Find<QLineEdit>(QStringLiteral("txt2_%1").arg(index)); }
    QLabel* ResultLabel(int index) const { return Find<QLabel>(QStringLiteral("lbla1_%1").arg(index)); }
    QLabel* Verdict() const { return Find<QLabel>(QStringLiteral("lbla2")); }

    // A click near the left end of a button, where its indicator and caption are.
    static void Click(QAbstractButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
    }
    void Click(const QString& name) const { Click(Find<QAbstractButton>(name)); }
    void Choose(const char* item) const { Find<QAction>(QLatin1String(item))->trigger(); }
    void Ans() const { Click(QStringLiteral("cmd1")); }

    // Replaces a box's text by typing: select all, Backspace, then the keys.
    void Type(int index, const QString& text) const
    {
        QLineEdit* box = Box(index);
        if (!box->text().isEmpty()) {
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
        }
        QTest::keyClicks(box, text);
    }

    void Do(const WindowSteps& steps) { PerformSteps(&window, steps); }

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
