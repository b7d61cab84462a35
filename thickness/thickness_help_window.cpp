// SPDX-License-Identifier: GPL-3.0-or-later
#include "thickness/thickness_help_window.h"

#include "common/thin_cylinder_formulas.h"
#include "common/window_look.h"

namespace {

const TextWindowDesign kDesign{
    .name = QStringLiteral("frm6"),
    .caption = QStringLiteral("公式"),
    .clientWidth = 7335,
    .clientHeight = 3285,
    .boxLeft = 120,
    .boxTop = 120,
    .boxWidth = 7095,
    .boxHeight = 3015,
    .horizontalScroll = false, // lines wrap
    .verticalScroll = true,
};

// Laid out for the fixed-pitch window font, in which a Greek letter takes two columns: the
// leading blanks keep each fraction bar under its numerator. The circumferential stress is σt,
// and the last formula gives the thickness t (with σa in its denominator).
const QString kHelpText =
    QString::fromUtf16(u"***********************************************************\r\n"
                       u"\r\n"
                       u"    Tesvali 板厚計算で利用した公式\r\n"
                       u"\r\n"
                       u"***********************************************************\r\n"
                       u"各公式の詳細は材力の参考書に詳しく記載されています。\r\n"
                       u"そちらをご覧下さい。\r\n"
                       u"\r\n"
                       u"\r\n"
                       u"\r\n"
                       u"内外圧を受ける厚肉円筒\r\n"
                       u"\r\n"
                       u"  フープ応力 (σ)\r\n"
                       u"\r\n"
                       u"               p1 ( r2^2 + r1^2 )\r\n"
                       u"         σ = --------------------\r\n"
                       u"                ( r2^2 - r1^2 )\r\n"
                       u"\r\n"
                       u"\r\n") +
    QString::fromUtf16(kThinCylinderFormulas) +
    QString::fromUtf16(u"\r\n"
                       u"\r\n"
                       u"  許容引張応力 (σa)\r\n"
                       u"\r\n"
                       u"                 d1 p1\r\n"
                       u"           t = ---------- + c\r\n"
                       u"                2 σa η\r\n");

} // namespace

ThicknessHelpWindow::ThicknessHelpWindow(QWidget* parent) : TextWindow(parent, kDesign, kHelpText)
{
    move(Twips(750), Twips(1335));
}
