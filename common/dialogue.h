// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a calculation speaks to its user, without knowing who the user is: it tells messages
// (operation messages, notices, error reports) and asks Yes/No questions, synchronously, since
// a question in the middle of a run needs its answer before the run goes on. A window shows
// message boxes; the command line prints and answers from its options; tests record and answer.
// Texts are UTF-8; line breaks are "\r", as the catalogue writes them.
#include "common/error_number.h"

#include <string>
#include <string_view>
#include <vector>

enum class MessageIcon { Exclamation, Information, YesNo /* Yes and No buttons, no icon */ };

// Answer codes of the message boxes.
constexpr int kAnswerOk = 1;
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;

// The titles of the catalogue.
inline constexpr std::string_view kOperationTitle = "Operation:";
inline constexpr std::string_view kNoticeTitle = "お知らせ:";
inline constexpr std::string_view kConfirmTitle = "確認:";

struct Message {
    std::string title;
    MessageIcon icon = MessageIcon::Information;
    std::string prompt;
    int errorNumber = 0; // the failure number of an error report, else 0

    bool operator==(const Message&) const = default;
};

// "Operation:" with the given icon: an unusable input value, or guidance after a refusal.
Message OperationMessage(std::string prompt, MessageIcon icon);
// "お知らせ:" with the information icon: an input relation or setting that cannot be accepted.
Message Notice(std::string prompt);
// The end of a failed handler: its prompt under "Error: <number>", exclamation icon.
Message ErrorMessage(std::string prompt, ErrorNumber number);
std::string ErrorTitleText(ErrorNumber number);
// The error report of a stress calculation or profile that stopped on a failure of its
// arithmetic or of a number conversion.
Message InterruptedRunReport(ErrorNumber number);
// A file that could not be written whole: "ファイル <path> に書き込めませんでした。" (or
// "一時ファイル ..." for a file the program writes for itself), then the reason.
std::string FileNotWrittenText(const std::string& path, const std::string& reason, bool temporary = false);
// A value of the materials table that the unit of the box it was to fill cannot hold.
Message TableValueBeyondUnitNotice();
// "確認:" with Yes (the default) and No.
Message Question(std::string prompt);

class Dialogue {
public:
    virtual ~Dialogue() = default;
    virtual void Tell(const Message& message) = 0;
    // Returns kAnswerYes or kAnswerNo.
    virtual int Ask(const Message& question) = 0;
};

// Passes everything on to another dialogue and keeps what passed, in order: the questions with
// their answers go onto a calculation sheet, and tests compare two front ends by it.
class RecordingDialogue : public Dialogue {
public:
    struct Exchange {
        Message message;
        int answer; // kAnswerOk for a told message

        bool operator==(const Exchange&) const = default;
    };

    explicit RecordingDialogue(Dialogue& inner) : inner_(inner) {}
    void Tell(const Message& message) override;
    int Ask(const Message& question) override;
    const std::vector<Exchange>& Log() const { return log_; }

private:
    Dialogue& inner_;
    std::vector<Exchange> log_;
};

// What one calculation run asked and told, and whether it computed a result: a calculation sheet
// files exactly that run.
struct RecordedRun {
    bool computed = false;
    std::vector<RecordingDialogue::Exchange> log;
};
