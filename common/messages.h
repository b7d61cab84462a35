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

// Shows a modal message box and returns kAnswerOk, or kAnswerYes / kAnswerNo for YesNo. The
// program tells its messages through a Dialogue (WindowDialogue below); this is its one box.
int ShowMessage(QWidget* parent, const ShownMessage& message);

// Qt's own about box (QMessageBox::aboutQt). Through the seam it is told as Qt names it, with the
// version of the Qt library in use as its prompt ("Qt 6.4.2").
void ShowAboutQt(QWidget* parent);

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

// The words of a print that did not come about, told by the window print and the sheet's print in
// the module tesvali_print, and by the program when that module cannot be loaded.
inline constexpr char kNoPrinterText[] = "印刷できるプリンタがありません。";
inline constexpr char kNotPrintedText[] = "印刷できませんでした。";
inline constexpr char kPrintServerSilentText[] = "印刷サーバーが応答しません。";
inline constexpr char kPrintNotStartedText[] = "印刷を開始できませんでした。";
inline constexpr char kPrintConnectionLostText[] = "印刷サーバーとの接続が切れました。";

// Test seam: while a handler is installed it answers every message box instead of the user.
using MessageHandler = std::function<int(const ShownMessage&)>;
void SetMessageHandler(MessageHandler handler); // an empty handler restores the real boxes
