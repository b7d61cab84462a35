// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Case files on the desktop: the open and save dialogs (with a seam that tests answer, as they
// answer message boxes), the whole-or-nothing write, and the list of recent files in the user's settings.
#include "common/dialogue.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class QAction;
class QMenu;
class QWidget;

// The most recent files kept.
inline constexpr int kRecentCaseFileCount = 8;

// Asks which case file to open; an empty text when the user cancels.
QString AskCaseFileToOpen(QWidget* parent);
// Asks where to save the case, suggesting the name in the folder of the last file or the
// documents folder; the suffix .tesvali is added when the name has none. Empty: cancelled.
QString AskCaseFileToSave(QWidget* parent, const QString& suggestedName);

struct CaseFile;
// Reads and parses the case file at path and gives it to take, which may refuse it by throwing
// CaseFileError; false when the file could not be read, parsed or taken, the user told the path
// and the reason.
bool OpenCaseFileAt(const QString& path, Dialogue& dialogue,
                    const std::function<void(const CaseFile&)>& take);
// Saves the bytes whole or not at all (SaveFile): a failure is told and leaves the old file.
bool SaveCaseFileBytes(const QString& path, const std::string& bytes, Dialogue& dialogue);

// The recent files, newest first, at most kRecentCaseFileCount.
QStringList RecentCaseFiles();
void AddRecentCaseFile(const QString& path);

// The case-file items of a calculator window's tools menu, the same in every window:
// men63 "計算条件を開く(&O)..." (Ctrl+O, asks and opens), men64 "計算条件を保存(&S)..." (Ctrl+S,
// asks, suggesting "計算条件_" and the window's caption, and saves) and the submenu
// "最近使った計算条件(&F)" named recentName, whose items (recentName_0, ...) open the recent files.
// The shortcuts work while the menu is closed; the list is read from the settings each time the
// tools menu opens.
struct CaseFileMenuItems {
    QAction* open = nullptr;
    QAction* save = nullptr;
    QMenu* recent = nullptr;
};
CaseFileMenuItems AddCaseFileItems(QWidget* window, QMenu* tools, const QString& recentName,
                                   const std::function<void(const QString&)>& open,
                                   const std::function<void(const QString&)>& save);
// A case file dropped anywhere on the window goes to open; the window's boxes then take no file
// names as text. Called once the controls are made.
void AcceptCaseFileDrops(QWidget* window, const std::function<void(const QString&)>& open);

// Test seam: while a handler is installed it answers both dialogs in place of the user. It is
// given whether the dialog saves and the suggested path (the folder when opening), and returns
// the chosen path or an empty text to cancel.
using CaseFileDialogHandler = std::function<QString(bool save, const QString& suggested)>;
void SetCaseFileDialogHandler(CaseFileDialogHandler handler); // empty: the real dialogs
