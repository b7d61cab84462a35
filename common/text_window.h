// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window that shows one built-in text in a multi-line box (the help, about windows). The user
// may edit the text; nothing keeps it, and each new window shows the built-in text again.
#include <QDialog>

class QPlainTextEdit;

struct TextWindowDesign {
    QString name; // the design's window name, as objectName
    QString caption;
    int clientWidth, clientHeight;            // twips
    int boxLeft, boxTop, boxWidth, boxHeight; // twips
    bool horizontalScroll;                    // true: lines are not wrapped
    bool verticalScroll;
};

class TextWindow : public QDialog {
    Q_OBJECT
public:
    TextWindow(QWidget* parent, const TextWindowDesign& design, const QString& text);
    QPlainTextEdit* Text1 = nullptr;
};
