// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What drives either calculator's fresh window the way a user does: clicks on option buttons,
// check boxes and buttons, keys typed into the boxes, menu items chosen. Message boxes are
// answered by the scripted seam and recorded.
#include "support/scripted_messages.h"
#include "support/window_steps.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

template <typename Window> class WindowDriver {
public:
    // The boxes are named boxPrefix_0, boxPrefix_1, ...
    explicit WindowDriver(const char* boxPrefix) : boxPrefix_(QLatin1String(boxPrefix)) { window.show(); }

    ScriptedMessages messages; // before the window: its loading must not reach a real box
    Window window;

    template <typename T> T* Find(const QString& name) const
    {
        T* found = window.template findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    QRadioButton* Option(const QString& name) const { return Find<QRadioButton>(name); }
    QLineEdit* Box(int index) const
    {
        return Find<QLineEdit>(QStringLiteral("%1_%2").arg(boxPrefix_).arg(index));
    }
    QAction* Item(const char* name) const { return Find<QAction>(QLatin1String(name)); }

    // A click near the left end of a button, where its indicator and caption are.
    static void Click(QAbstractButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
    }
    void Click(const QString& name) const { Click(Find<QAbstractButton>(name)); }
    void Choose(const char* item) const { Item(item)->trigger(); }
    void Ans() const { Click(QStringLiteral("cmd1")); }
    void Do(const WindowSteps& steps) { PerformSteps(&window, steps); }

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

private:
    QString boxPrefix_;
};
