// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every file the program saves is written whole or not at all: into a temporary file beside the
// target, every write checked, then renamed over it in one step. A full disk, a folder that cannot
// be written or a failed write leaves any old file as it was, and the user is told the path and
// the reason. The save dialog adds the type's suffix to a bare name before it checks for an
// existing file, so that replacing one is always asked.
#include "common/dialogue.h"

#include <QString>

#include <functional>

class QIODevice;
class QWidget;

// Writes the content into the open device; false when it could not make it (the device's own
// write errors are caught whatever this returns).
using FileContent = std::function<bool(QIODevice& file)>;

// Writes path whole; on failure gives the reason in *reason and leaves the old file untouched.
bool WriteFileWhole(const QString& path, const FileContent& content, QString* reason);

// WriteFileWhole, telling a failure as "ファイル <path> に書き込めませんでした。" with the reason.
bool SaveFile(const QString& path, const FileContent& content, Dialogue& dialogue);

// The save dialog: filters as "PNG 画像 (*.png);;SVG 画像 (*.svg)", the default suffix that of the
// first and then of the filter chosen. Empty when the user cancels.
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                        const QString& filters, const QString& defaultSuffix);
