// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// States and surroundings that several window tests set up alike.
#include "support/window_steps.h"

#include <QPalette>
#include <QWidget>

// The stress window with every row open: both pressures and the displacement, the diameter and
// unit links off, every diameter box ticked, and a value typed into each of the seven rows.
inline void EnterEveryStressRow(QWidget* window)
{
    PerformSteps(window, {Choose("men32"), Choose("men33"), Click("opt2_2"), Click("opt3_5"), Click("chk4_1"),
                          Click("chk4_2"), Click("chk4_3"), Type("txt4_0", "1"), Type("txt4_1", "10"),
                          Type("txt4_2", "100"), Type("txt4_3", "50"), Type("txt4_4", "75"),
                          Type("txt4_5", "21000"), Type("txt4_6", "0.3")});
}

// A dark palette of the kind desktops offer, given to the whole program as a platform theme
// would: every control must stay distinct in it.
inline QPalette DarkPalette()
{
    QPalette palette(QColor(53, 53, 53), QColor(53, 53, 53));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Base, QColor(42, 42, 42));
    palette.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(127, 127, 127));
    return palette;
}
