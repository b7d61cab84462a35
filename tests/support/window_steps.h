// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a user does in a window, one step at a time, for tests that keep a case's steps in a
// table or run the same steps in either calculator: a click on a button, an option or a check
// box; a text typed into a box in place of what it held; a menu item chosen. Controls are named
// by their design names.
#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QList>
#include <QMetaType>
#include <QTest>
#include <QWidget>

struct WindowStep {
    enum class Kind { Click, Type, Choose };
    Kind kind = Kind::Click;
    QString name;
    QString text; // what Type types
};
using WindowSteps = QList<WindowStep>;
Q_DECLARE_METATYPE(WindowStep)

inline WindowStep Click(const QString& name)
{
    return {WindowStep::Kind::Click, name, {}};
}
inline WindowStep Type(const QString& box, const QString& text)
{
    return {WindowStep::Kind::Type, box, text};
}
inline WindowStep Choose(const QString& item)
{
    return {WindowStep::Kind::Choose, item, {}};
}

// Performs the steps in order, as the user does: a mouse click near the left end of a button
// (where its indicator and caption are), keys typed after select all and Backspace, a menu item
// triggered. A control that is missing or closed fails the test: the user could not take that
// step.
inline void PerformSteps(QWidget* window, const WindowSteps& steps)
{
    for (const WindowStep& step : steps) {
        switch (step.kind) {
        case WindowStep::Kind::Click: {
            auto* button = window->findChild<QAbstractButton*>(step.name);
            QVERIFY2(button && button->isEnabled(), qPrintable(step.name));
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
            break;
        }
        case WindowStep::Kind::Type: {
            auto* box = window->findChild<QLineEdit*>(step.name);
            QVERIFY2(box && box->isEnabled(), qPrintable(step.name + QLatin1Char('=') + step.text));
            if (!box->text().isEmpty()) {
                box->selectAll();
                QTest::keyClick(box, Qt::Key_Backspace);
            }
            QTest::keyClicks(box, step.text);
            break;
        }
        case WindowStep::Kind::Choose: {
            auto* item = window->findChild<QAction*>(step.name);
            QVERIFY2(item, qPrintable(step.name));
            item->trigger();
            break;
        }
        }
    }
}
