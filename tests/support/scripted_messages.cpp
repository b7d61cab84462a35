// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/scripted_messages.h"

#include <QTest>

ScriptedMessages::ScriptedMessages()
{
    SetMessageHandler([this](const ShownMessage& message) {
        shown_.append(message);
        if (message.icon != MessageIcon::YesNo)
            return kAnswerOk;
        return answers_.isEmpty() ? kAnswerYes : answers_.takeFirst();
    });
}

ScriptedMessages::~ScriptedMessages()
{
    SetMessageHandler({});
}

bool operator==(const ShownMessage& a, const ShownMessage& b)
{
    return a.title == b.title && a.icon == b.icon && a.prompt == b.prompt;
}

char* toString(const ShownMessage& message)
{
    static const char* icons[] = {"Exclamation", "Information", "YesNo"};
    const QString text =
        QStringLiteral("{%1, %2, \"%3\"}")
            .arg(message.title, QLatin1String(icons[static_cast<int>(message.icon)]), message.prompt);
    return QTest::toString(text);
}
