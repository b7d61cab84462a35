// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/messages.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

MessageHandler& Handler()
{
    static MessageHandler handler;
    return handler;
}

int ShowRealBox(QWidget* parent, const ShownMessage& message)
{
    QMessageBox box(parent);
    box.setWindowTitle(message.title);
    // The catalogue breaks lines with a lone carriage return.
    box.setText(QString(message.prompt).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    box.setTextFormat(Qt::PlainText);
    switch (message.icon) {
    case MessageIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::YesNo:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    if (message.icon != MessageIcon::YesNo) {
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return kAnswerOk;
    }
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? kAnswerYes : kAnswerNo;
}

} // namespace

int ShowMessage(QWidget* parent, const ShownMessage& message)
{
    if (Handler())
        return Handler()(message);
    return ShowRealBox(parent, message);
}

void ShowAboutQt(QWidget* parent)
{
    if (Handler()) {
        Handler()({QMessageBox::tr("About Qt"), MessageIcon::Information,
                   QStringLiteral("Qt ") + QLatin1String(qVersion())});
        return;
    }
    QMessageBox::aboutQt(parent);
}

namespace {
ShownMessage Shown(const Message& message)
{
    return {QString::fromStdString(message.title), message.icon, QString::fromStdString(message.prompt)};
}
} // namespace

void WindowDialogue::Tell(const Message& message)
{
    ShowMessage(parent_, Shown(message));
}

int WindowDialogue::Ask(const Message& question)
{
    return ShowMessage(parent_, Shown(question));
}

void PaintingDialogue::Tell(const Message& message)
{
    paint_();
    WindowDialogue(parent_).Tell(message);
}

int PaintingDialogue::Ask(const Message& question)
{
    paint_();
    return WindowDialogue(parent_).Ask(question);
}

void SetMessageHandler(MessageHandler handler)
{
    Handler() = std::move(handler);
}
