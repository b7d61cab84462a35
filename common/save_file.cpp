// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/save_file.h"

#include <QDir>
#include <QFileDialog>
#include <QSaveFile>

bool WriteFileWhole(const QString& path, const FileContent& content, QString* reason)
{
    QSaveFile file(path);
    // Never written in place: a file that cannot be replaced whole is not written at all.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        *reason = file.errorString();
        return false;
    }
    const bool made = content(file);
    // The device remembers a failed write; the last bytes still in its buffer are written here,
    // since commit() would not see that write fail.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        *reason = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!made) {
        file.cancelWriting();
        *reason = QStringLiteral("内容を書き出せませんでした。");
        return false;
    }
    if (!file.commit()) {
        *reason = file.errorString();
        return false;
    }
    return true;
}

bool SaveFile(const QString& path, const FileContent& content, Dialogue& dialogue)
{
    QString reason;
    if (WriteFileWhole(path, content, &reason))
        return true;
    dialogue.Tell(
        Notice(FileNotWrittenText(QDir::toNativeSeparators(path).toStdString(), reason.toStdString())));
    return false;
}

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                        const QString& filters, const QString& defaultSuffix)
{
    // Qt's own dialog: a desktop's dialog returns the bare name, and the suffix Qt then adds
    // would replace a file nobody was asked about.
    QFileDialog dialog(parent, caption, suggested);
    dialog.setObjectName(QStringLiteral("dlgSave"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters.split(QStringLiteral(";;")));
    dialog.setDefaultSuffix(defaultSuffix);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        // The suffix follows the chosen type: "PNG 画像 (*.png)" gives png.
        const qsizetype dot = filter.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            dialog.setDefaultSuffix(filter.mid(dot + 1).chopped(1));
    });
    if (!suggested.isEmpty())
        dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
