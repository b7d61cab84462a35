// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key filter of every numeric input box: digits, "-", ".", "e" and Backspace reach the box;
// every other character (upper-case E, "+", blanks, Ctrl combinations such as Ctrl+V) is
// discarded. Keys that make no character (Enter, Delete, arrows, Tab) work as usual.
#include <QObject>

class QLineEdit;

class NumericKeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void Install(QLineEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
