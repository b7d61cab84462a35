// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/case_file_ui.h"

#include "common/case_file.h"
#include "common/save_file.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

CaseFileDialogHandler& Handler()
{
    static CaseFileDialogHandler handler;
    return handler;
}

// The user's settings of the program: ~/.config/tesvali/tesvali.conf.
const QString kSettingsName = QStringLiteral("tesvali");

const QString kRecentKey = QStringLiteral("caseFiles/recent");

QString Filter()
{
    return QStringLiteral("計算条件ファイル (*.%1);;すべてのファイル (*)")
        .arg(QLatin1String(kCaseFileSuffix));
}

// The folder of the newest recent file that still exists, else the documents folder.
QString StartFolder()
{
    for (const QString& path : RecentCaseFiles()) {
        const QFileInfo info(path);
        if (info.dir().exists())
            return info.absolutePath();
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

} // namespace

QString AskCaseFileToOpen(QWidget* parent)
{
    const QString folder = StartFolder();
    if (Handler())
        return Handler()(false, folder);
    // A saved calculation sheet opens as its case too.
    return QFileDialog::getOpenFileName(
        parent, QStringLiteral("計算条件を開く"), folder,
        QStringLiteral("計算条件ファイル・計算書 (*.%1 *.pdf);;すべてのファイル (*)")
            .arg(QLatin1String(kCaseFileSuffix)));
}

QString AskCaseFileToSave(QWidget* parent, const QString& suggestedName)
{
    const QString suggested = QDir(StartFolder()).filePath(suggestedName);
    if (!Handler())
        // The dialog adds the suffix to a bare name before it looks for the file, so replacing
        // one is always asked.
        return AskSaveFileName(parent, QStringLiteral("計算条件を保存"), suggested, Filter(),
                               QLatin1String(kCaseFileSuffix));
    QString path = Handler()(true, suggested);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + QLatin1String(kCaseFileSuffix);
    return path;
}

namespace {

// Reads a whole file; false with the reason, in words for the user, when it cannot be read.
bool ReadWholeFile(const QString& path, std::string& bytes, QString& reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = QStringLiteral("読み込めません（%1）。").arg(file.errorString());
        return false;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        reason = QStringLiteral("読み込めません（%1）。").arg(file.errorString());
        return false;
    }
    bytes.assign(data.constData(), static_cast<std::size_t>(data.size()));
    return true;
}

} // namespace

bool OpenCaseFileAt(const QString& path, Dialogue& dialogue, const std::function<void(const CaseFile&)>& take)
{
    const std::string shownPath = QDir::toNativeSeparators(path).toStdString();
    std::string bytes;
    QString reason;
    if (!ReadWholeFile(path, bytes, reason)) {
        dialogue.Tell(CaseFileOpenFailure(shownPath, reason.toStdString()));
        return false;
    }
    try {
        take(ReadCaseFile(bytes));
    } catch (const CaseFileError& error) {
        dialogue.Tell(CaseFileOpenFailure(shownPath, error.what()));
        return false;
    }
    return true;
}

bool SaveCaseFileBytes(const QString& path, const std::string& bytes, Dialogue& dialogue)
{
    return SaveFile(
        path,
        [&bytes](QIODevice& file) {
            return file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                   static_cast<qint64>(bytes.size());
        },
        dialogue);
}

QStringList RecentCaseFiles()
{
    const QSettings settings(kSettingsName, kSettingsName);
    QStringList files = settings.value(kRecentKey).toStringList();
    files.removeAll(QString());
    while (files.size() > kRecentCaseFileCount)
        files.removeLast();
    return files;
}

void AddRecentCaseFile(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList files = RecentCaseFiles();
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > kRecentCaseFileCount)
        files.removeLast();
    QSettings settings(kSettingsName, kSettingsName);
    settings.setValue(kRecentKey, files);
}

void SetCaseFileDialogHandler(CaseFileDialogHandler handler)
{
    Handler() = std::move(handler);
}
