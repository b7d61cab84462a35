// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the program's message boxes in tests: queued answers are given in order (Yes when the
// queue is empty), and every shown message is recorded for assertions.
#include "common/messages.h"

#include <QList>

class ScriptedMessages {
public:
    ScriptedMessages();  // installs itself as the message handler
    ~ScriptedMessages(); // restores the real message boxes

    void QueueAnswer(int answer) { answers_.append(answer); }
    const QList<ShownMessage>& Shown() const { return shown_; }
    void Clear() { shown_.clear(); }

private:
    QList<int> answers_;
    QList<ShownMessage> shown_;
};

// For QCOMPARE failure output.
char* toString(const ShownMessage& message);
bool operator==(const ShownMessage& a, const ShownMessage& b);
