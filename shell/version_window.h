// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The version window frm8: the program icon, the software name, the version and the makers'
// contact lines, in plain labels. Beside them, in the free parts of their rows: the license, the
// version of the Qt library in use and a button that shows Qt's own about box.
#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

class VersionWindow : public QDialog {
    Q_OBJECT
public:
    explicit VersionWindow(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    std::array<QLabel*, 10> Label{};   // Label1 .. Label9 at their numbers; [0] unused
    QLabel* lblQtVersion = nullptr;    // "Qt 6.4.2": the library the program runs on
    QPushButton* cmdAboutQt = nullptr; // Qt's about box
};
