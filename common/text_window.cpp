// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/text_window.h"

#include "common/window_design.h"
#include "common/window_look.h"

#include <QPlainTextEdit>

TextWindow::TextWindow(QWidget* parent, const TextWindowDesign& design, const QString& text) : QDialog(parent)
{
    ApplyWindowLook(this, design.caption);
    setObjectName(design.name);
    QWidget* client = CreateClientArea(this, nullptr, design.clientWidth, design.clientHeight);
    const QByteArray name = design.caption.toUtf8();
    const ControlDesign box[] = {{"Text1", ControlKind::TextArea, "", "", name.constData(), design.boxLeft,
                                  design.boxTop, design.boxWidth, design.boxHeight}};
    DesignedControls(box, client).Get(Text1, "Text1");
    Text1->setLineWrapMode(design.horizontalScroll ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    Text1->setHorizontalScrollBarPolicy(design.horizontalScroll ? Qt::ScrollBarAlwaysOn
                                                                : Qt::ScrollBarAlwaysOff);
    Text1->setVerticalScrollBarPolicy(design.verticalScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    Text1->setPlainText(text);
    Text1->setFocus();
}
