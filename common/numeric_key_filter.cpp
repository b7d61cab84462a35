// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/numeric_key_filter.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Keys that Qt reports with a control character but that make no character in the box.
bool IsEditingKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

bool IsAllowedCharacter(QChar c)
{
    return c == QLatin1Char('\b') || c == QLatin1Char('-') || c == QLatin1Char('.') ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('e');
}

} // namespace

void NumericKeyFilter::Install(QLineEdit* box)
{
    box->installEventFilter(this);
    // Typing goes through key presses only: an input method would commit text past the filter.
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
}

bool NumericKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text.isEmpty() || IsEditingKey(key->key()))
        return false;
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    const bool allowed = !ctrl && text.size() == 1 && IsAllowedCharacter(text.front());
    return !allowed; // true discards the key
}
