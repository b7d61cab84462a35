// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drives a fresh stress window the way a user does, and reads its rows and results.
#include "stress/stress_cases.h"
#include "stress/stress_window.h"
#include "support/window_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class StressWindowDriver : public WindowDriver<StressWindow> {
public:
    StressWindowDriver() : WindowDriver("txt4") {}

    QLabel* RowLabel(int row) const { return Find<QLabel>(QStringLiteral("lbl4_%1").arg(row)); }
    QCheckBox* Diameter(int n) const { return Find<QCheckBox>(QStringLiteral("chk4_%1").arg(n)); }
    QPushButton* Button(const char* name) const { return Find<QPushButton>(QLatin1String(name)); }
    QLabel* ResultLabel(int n) const { return Find<QLabel>(QStringLiteral("lbla%1").arg(n)); }
    QLineEdit* ResultBox() const { return Find<QLineEdit>(QStringLiteral("txta1")); }
    QWidget* FractionBar() const { return Find<QWidget>(QStringLiteral("lia1")); }

    // Step 1, Step 2 and Step 3 of a case code, clicked in that order.
    void ChooseCase(int code) const
    {
        const StressCase& steps = CaseOf(code);
        Click(QStringLiteral("opt1_%1").arg(steps.step1()));
        Click(QStringLiteral("opt2_%1").arg(steps.step2()));
        Click(QStringLiteral("opt3_%1").arg(steps.step3()));
    }

    // The row look: "o" open, "c" closed, "l" label open with its box closed (the linked r).
    QString RowLooks() const
    {
        const QColor window = QApplication::palette().color(QPalette::Active, QPalette::Base);
        const QColor face = QApplication::palette().color(QPalette::Active, QPalette::Button);
        QString looks;
        for (int row = 0; row < 7; ++row) {
            const QLineEdit* box = Box(row);
            const QColor colour = box->palette().color(QPalette::Base);
            if (box->isEnabled() != (colour == window) || (!box->isEnabled() && colour != face))
                looks += QLatin1Char('?'); // the colour does not fit the state
            else if (box->isEnabled())
                looks += RowLabel(row)->isEnabled() ? QLatin1Char('o') : QLatin1Char('?');
            else
                looks += RowLabel(row)->isEnabled() ? QLatin1Char('l') : QLatin1Char('c');
        }
        return looks;
    }

    static QString Flags(const std::initializer_list<QWidget*>& widgets)
    {
        QString flags;
        for (const QWidget* widget : widgets)
            flags += widget->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return flags;
    }
    QString Availability(const char* prefix, int count) const
    {
        QString flags;
        for (int i = 0; i < count; ++i)
            flags += Option(QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(i))->isEnabled()
                         ? QLatin1Char('1')
                         : QLatin1Char('0');
        return flags;
    }
    int Selected(const char* prefix, int count) const
    {
        for (int i = 0; i < count; ++i)
            if (Option(QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(i))->isChecked())
                return i;
        return -1;
    }
    bool Marked(const char* item) const { return Item(item)->isChecked(); }

    // What the result frame shows: the visible controls only.
    bool ResultShown() const
    {
        for (int n = 1; n <= 8; ++n)
            if (ResultLabel(n)->isVisible())
                return true;
        return ResultBox()->isVisible() || FractionBar()->isVisible();
    }
};
