// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The version window frm8: the program icon, the software name, the version and the makers'
// contact lines. Plain labels; nothing reacts to input.
#include <QDialog>

#include <array>

class QLabel;

class VersionWindow : public QDialog {
    Q_OBJECT
public:
    explicit VersionWindow(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    std::array<QLabel*, 10> Label{}; // Label1 .. Label9 at their numbers; [0] unused
};
