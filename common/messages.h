// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every message box of the program goes through ShowMessage, so that tests can install a
// handler that answers in place of the user and records what was shown.
#include "common/dialogue.h"

#include <QString>

#include <functional>

class QWidget;

struct ShownMessage {
    QString title;
    MessageIcon icon;
    QString prompt; // line breaks are "\r", as the catalogue writes them
};

// Shows a modal message box and returns kAnswerOk, or kAnswerYes / kAnswerNo for YesNo.
int ShowMessage(QWidget* parent, const ShownMessage& message);

// The titles of the catalogue.
inline const QString kTitleOperation = QString::fromUtf8(kOperationTitle);
inline const QString kTitleNotice = QString::fromUtf8(kNoticeTitle);
inline const QString kTitleConfirm = QString::fromUtf8(kConfirmTitle);

// "Operation:" with the given icon: an unusable input value, or guidance after a refusal.
void ShowOperationMessage(QWidget* parent, const QString& prompt, MessageIcon icon);
// "お知らせ:" with the information icon: an input relation or setting that cannot be accepted.
void ShowNotice(QWidget* parent, const QString& prompt);
// "確認:" with Yes (the default) and No; returns kAnswerYes or kAnswerNo.
int AskYesNo(QWidget* parent, const QString& prompt);
// Qt's own about box (QMessageBox::aboutQt). Through the seam it is told as Qt names it, with the
// version of the Qt library in use as its prompt ("Qt 6.4.2").
void ShowAboutQt(QWidget* parent);
// The end of a failed handler: the handler's prompt under "Error: <number>", exclamation icon.
void ErrorReport(QWidget* parent, const QString& prompt, ErrorNumber number);
QString ErrorTitle(ErrorNumber number);

// A calculation's dialogue shown as message boxes over a window.
class WindowDialogue : public Dialogue {
public:
    explicit WindowDialogue(QWidget* parent) : parent_(parent) {}
    void Tell(const Message& message) override;
    int Ask(const Message& question) override;

private:
    QWidget* parent_;
};

// The dialogue of a window that paints a model: it paints first, so that a box comes up over the
// state that made it, then shows the box over the window.
class PaintingDialogue : public Dialogue {
public:
    PaintingDialogue(QWidget* parent, std::function<void()> paint) : parent_(parent), paint_(std::move(paint))
    {
    }
    void Tell(const Message& message) override;
    int Ask(const Message& question) override;

private:
    QWidget* parent_;
    std::function<void()> paint_;
};

// Test seam: while a handler is installed it answers every message box instead of the user.
using MessageHandler = std::function<int(const ShownMessage&)>;
void SetMessageHandler(MessageHandler handler); // an empty handler restores the real boxes
