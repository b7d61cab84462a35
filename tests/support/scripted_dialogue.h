// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialogue of a calculation in a test without a window: it answers the questions from a queue
// (Yes when the queue is empty, as the boxes default) and keeps every exchange in order.
#include "common/dialogue.h"

#include <deque>
#include <utility>
#include <vector>

class ScriptedDialogue : public Dialogue {
public:
    explicit ScriptedDialogue(std::deque<int> answers = {}) : answers_(std::move(answers)) {}
    void Tell(const Message& message) override { log.push_back({message, kAnswerOk}); }
    int Ask(const Message& question) override
    {
        int answer = kAnswerYes;
        if (!answers_.empty()) {
            answer = answers_.front();
            answers_.pop_front();
        }
        log.push_back({question, answer});
        return answer;
    }

    std::vector<RecordingDialogue::Exchange> log;

private:
    std::deque<int> answers_;
};
