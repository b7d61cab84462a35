// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Acts inside a modal window's own event loop: the action runs once a modal window is open and
// active, and is given that window. The handler that opened it resumes when the window closes;
// a window the action left open (a failed check returns early) is closed after it.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

inline void WhenModalOpens(std::function<void(QWidget*)> action)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || QApplication::activeWindow() != modal)
            return;
        poll->stop();
        poll->deleteLater();
        const QPointer<QWidget> window = modal;
        action(modal);
        if (window && window->isVisible())
            window->close();
    });
    poll->start();
}

// Top-level widgets that are still alive and visible: a closed modal window must be gone.
inline int VisibleTopLevels()
{
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        count += w->isVisible() ? 1 : 0;
    return count;
}
