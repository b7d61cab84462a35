// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the save dialog of the calculation sheet in tests: each answer is given once, in order
// (cancel when none is left), and every suggested path is recorded. The title block dialog before
// it takes the values offered.
#include "common/sheet_pdf.h"
#include "common/sheet_title_dialog.h"

#include <QStringList>

class ScriptedSaveFile {
public:
    ScriptedSaveFile()
    {
        SetSaveFileHandler([this](const QString& suggested) {
            suggested_.append(suggested);
            return answers_.isEmpty() ? QString() : answers_.takeFirst();
        });
        // The sheet's title block is taken as offered.
        SetSheetTitleHandler([](CaseTitleBlock&, CaseDesign&) { return true; });
    }
    ~ScriptedSaveFile()
    {
        SetSaveFileHandler({});
        SetSheetTitleHandler({});
    }
    ScriptedSaveFile(const ScriptedSaveFile&) = delete;
    ScriptedSaveFile& operator=(const ScriptedSaveFile&) = delete;

    void QueueAnswer(const QString& path) { answers_.append(path); }
    const QStringList& Suggested() const { return suggested_; }

private:
    QStringList answers_;
    QStringList suggested_;
};
