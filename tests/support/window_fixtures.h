// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// States and surroundings that several window tests set up alike.
#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QPalette>
#include <QTest>
#include <QWidget>

template <typename T> T* FixtureControl(QWidget* window, const char* name)
{
    T* found = window->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// The stress window with every row open: both pressures and the displacement, the diameter and
// unit links off, every diameter box ticked, and a value typed into each of the seven rows.
inline void EnterEveryStressRow(QWidget* window)
{
    FixtureControl<QAction>(window, "men32")->trigger();
    FixtureControl<QAction>(window, "men33")->trigger();
    for (const char* option : {"opt2_2", "opt3_5", "chk4_1", "chk4_2", "chk4_3"}) {
        auto* button = FixtureControl<QAbstractButton>(window, option);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
    }
    const char* const values[][2] = {{"txt4_0", "1"},  {"txt4_1", "10"}, {"txt4_2", "100"},
                                     {"txt4_3", "50"}, {"txt4_4", "75"}, {"txt4_5", "21000"},
                                     {"txt4_6", "0.3"}};
    for (const auto& value : values)
        QTest::keyClicks(FixtureControl<QLineEdit>(window, value[0]), QLatin1String(value[1]));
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
