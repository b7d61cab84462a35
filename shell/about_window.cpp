// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/about_window.h"

#include <QStringList>

namespace {

const TextWindowDesign kDesign{
    .name = QStringLiteral("frm7"),
    .caption = QStringLiteral("このプログラムについて"),
    .clientWidth = 6870,
    .clientHeight = 2535,
    .boxLeft = 120,
    .boxTop = 120,
    .boxWidth = 6615,
    .boxHeight = 2295,
    .horizontalScroll = false, // no scroll bars: the lines wrap at the box's width
    .verticalScroll = false,
};

} // namespace

QString AboutWindow::DesignedText()
{
    const QString stars(59, QLatin1Char('*'));
    const QStringList lines{
        stars,
        QString(),
        QStringLiteral("    Tesvali このプログラムについて"),
        QString(),
        stars,
        QString(),
        QStringLiteral("このプログラムは、材料力学の圧力容器で用いられる公式を主としています。"),
        QStringLiteral("従って、複合要素(*1)が当てはまる圧力容器に対しての計算は出来ません。"),
        QString(),
        QString(),
        QStringLiteral("*1 : 容器が重なる、溶接継手部分など"),
    };
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

AboutWindow::AboutWindow(QWidget* parent) : TextWindow(parent, kDesign, DesignedText()) {}
