// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/dialogue.h"

#include <utility>

Message OperationMessage(std::string prompt, MessageIcon icon)
{
    return {std::string(kOperationTitle), icon, std::move(prompt)};
}

Message Notice(std::string prompt)
{
    return {std::string(kNoticeTitle), MessageIcon::Information, std::move(prompt)};
}

std::string ErrorTitleText(ErrorNumber number)
{
    return "Error: " + std::to_string(static_cast<int>(number));
}

Message ErrorMessage(std::string prompt, ErrorNumber number)
{
    return {ErrorTitleText(number), MessageIcon::Exclamation, std::move(prompt), static_cast<int>(number)};
}

Message InterruptedRunReport(ErrorNumber number)
{
    return ErrorMessage("不条理な操作により処理が中断されました。", number);
}

std::string FileNotWrittenText(const std::string& path, const std::string& reason, bool temporary)
{
    return std::string(temporary ? "一時ファイル " : "ファイル ") + path + " に書き込めませんでした。\r" +
           reason;
}

Message TableValueBeyondUnitNotice()
{
    return Notice("材料表の値は、この欄の単位では表せません。単位を変えてください。");
}

Message Question(std::string prompt)
{
    return {std::string(kConfirmTitle), MessageIcon::YesNo, std::move(prompt)};
}

void RecordingDialogue::Tell(const Message& message)
{
    log_.push_back({message, kAnswerOk});
    inner_.Tell(message);
}

int RecordingDialogue::Ask(const Message& question)
{
    const int answer = inner_.Ask(question);
    log_.push_back({question, answer});
    return answer;
}
