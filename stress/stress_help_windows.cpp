// SPDX-License-Identifier: GPL-3.0-or-later
#include "stress/stress_help_windows.h"

#include "common/thin_cylinder_formulas.h"

namespace {

const TextWindowDesign kFormulaDesign{
    .name = QStringLiteral("frm3"),
    .caption = QStringLiteral("公式"),
    .clientWidth = 7575,
    .clientHeight = 3255,
    .boxLeft = 120,
    .boxTop = 120,
    .boxWidth = 7335,
    .boxHeight = 3015,
    .horizontalScroll = true, // long formula lines scroll sideways
    .verticalScroll = true,
};

const TextWindowDesign kSettingsDesign{
    .name = QStringLiteral("frm4"),
    .caption = QStringLiteral("設定"),
    .clientWidth = 7575,
    .clientHeight = 3135,
    .boxLeft = 120,
    .boxTop = 120,
    .boxWidth = 7335,
    .boxHeight = 2895,
    .horizontalScroll = false, // lines wrap
    .verticalScroll = true,
};

// The texts, read line by line.
// clang-format off
// Drawn for the fixed-pitch window font, with blanks and dashes; every line ends with CR LF.
const QString kFormulaText = QString::fromUtf16(
    u"***********************************************************\r\n"
    u"\r\n"
    u"  Tesvali 応力値計算で利用した公式\r\n"
    u"\r\n"
    u"***********************************************************\r\n"
    u"各公式の詳細は材力の参考書に記載されています。\r\n"
    u"詳しくはそちらをご覧下さい。\r\n"
    u"\r\n"
    u"\r\n"
    u"\r\n"
    u"\r\n"
    u"内外圧を受ける厚肉円筒\r\n"
    u"\r\n"
    u"  半径応力 (σr)\r\n"
    u"\r\n"
    u"               - [ p1 r1^2 ( r2^2 - r^2 ) + P2 r2^2 ( r^2 - r1^2 ) ]\r\n"
    u"         σr = -------------------------------------------------------\r\n"
    u"                               ( r2^2 - r1^2 ) r^2\r\n"
    u"\r\n"
    u"\r\n"
    u"  円周応力 (σt)\r\n"
    u"\r\n"
    u"                [ p1 r1^2 ( r2^2 + r^2 ) - P2 r2^2 ( r^2 + r1^2 ) ]\r\n"
    u"         σt = -----------------------------------------------------\r\n"
    u"                               ( r2^2 - r1^2 ) r^2\r\n"
    u"\r\n"
    u"\r\n"
    u"  主せん断応力 (τr)\r\n"
    u"\r\n"
    u"                ( σt - σr )\r\n"
    u"         τr = ----------------\r\n"
    u"                      2\r\n"
    u"\r\n"
    u"\r\n"
    u"  半径方向変位 (u)\r\n"
    u"\r\n"
    u"              { p1 r1^2 [ ( 1 - ν ) r^2 + ( 1 + ν ) r2^2 ] - p2 r2^2 [ ( 1 - ν ) r^2 + ( 1 + ν ) r1^2 ] }\r\n"
    u"         u = --------------------------------------------------------------------------------------------------\r\n"
    u"                                                   E ( r2^2 - r1^2 ) r\r\n"
    u"\r\n"
    u"\r\n"
    u"\r\n"
    u"\r\n"
) + QString::fromUtf16(kThinCylinderFormulas);

const QString kSettingsText = QString::fromUtf16(
    u"***********************************************************\r\n"
    u"\r\n"
    u"      設定利用方法\r\n"
    u"\r\n"
    u"***********************************************************\r\n"
    u"\r\n"
    u"◆ 計算位置を関連付けする\r\n"
    u"  計算位置(r) を計算させる状況に合わせ 外径または内径と同じ値にします。\r\n"
    u"\r\n"
    u"\r\n"
    u"◆ 直径入力を関連付けする\r\n"
    u"  外径、内径、計算位置の右側にある直径入力のチェックボックスを\r\n"
    u"  外径のチェックボックスと同じにします。\r\n"
    u"\r\n"
    u"\r\n"
    u"◆ 単位を出力単位に関連付けする\r\n"
    u"  外圧、内圧、ヤング率の単位を出力の単位と同じにします。\r\n"
);

// clang-format on

} // namespace

StressFormulaHelpWindow::StressFormulaHelpWindow(QWidget* parent)
    : TextWindow(parent, kFormulaDesign, kFormulaText)
{
}
const QString& StressFormulaHelpWindow::BuiltInText()
{
    return kFormulaText;
}

StressSettingsHelpWindow::StressSettingsHelpWindow(QWidget* parent)
    : TextWindow(parent, kSettingsDesign, kSettingsText)
{
}
const QString& StressSettingsHelpWindow::BuiltInText()
{
    return kSettingsText;
}
