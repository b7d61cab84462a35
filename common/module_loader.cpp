// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/module_loader.h"

#include "common/after_first_paint.h"
#include "common/module_file_check.h"
#include "common/version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <chrono>

namespace {

// The one folder a copy of the program takes its modules from (see the header).
QString ModuleDirectory()
{
    const QString programDir = QDir::cleanPath(QCoreApplication::applicationDirPath());
    QFile marker(QDir(programDir).filePath(QStringLiteral("tesvali-build-tree")));
    if (QFileInfo(marker).isFile() && marker.open(QIODevice::ReadOnly)) {
        const QString way = QString::fromUtf8(marker.readLine(4096)).trimmed();
        if (QDir::isRelativePath(way) && !way.isEmpty())
            return QDir::cleanPath(QDir(programDir).filePath(way));
    }
    return QDir::cleanPath(QDir(programDir).filePath(QStringLiteral(TESVALI_MODULE_DIR_FROM_BIN)));
}

} // namespace

ModuleLoader::ModuleLoader(const char* fileName, const char* part, const char* iid, const char* seam)
    : fileName_(fileName), part_(part), iid_(iid), seam_(seam)
{
}

// Every check before the loader maps anything: the file's headers against its size, then the
// plugin's metadata (which Qt reads from the file, checking the Qt version and build) against the
// seam this program was built with. Runs on any thread.
ModuleLoader::Load ModuleLoader::LoadNow(const QString& directory, QThread* uiThread) const
{
    Load load;
    const QString path = QDir(directory).filePath(QString::fromUtf8(fileName_));
    if (!QFileInfo::exists(path)) {
        load.reason = path;
        return load;
    }
    load.found = true;
    const auto refuse = [&](const QString& why) {
        load.reason = path + QStringLiteral(": ") + why;
        return load;
    };
    if (const std::string defect = ModuleFileDefect(QFile::encodeName(path).toStdString()); !defect.empty())
        return refuse(QString::fromStdString(defect));

    auto* loader = new QPluginLoader(path);
    // Every symbol is bound while loading: a module that lacks one fails here, not at a call.
    loader->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    const QJsonObject metaData = loader->metaData();
    const QJsonObject own = metaData.value(QStringLiteral("MetaData")).toObject();
    QString why;
    if (metaData.isEmpty())
        why = loader->errorString();
    else if (metaData.value(QStringLiteral("IID")).toString() != QLatin1String(iid_))
        why = QStringLiteral("別の部品です (%1)。").arg(metaData.value(QStringLiteral("IID")).toString());
    else if (own.value(QStringLiteral("version")).toString() != QLatin1String(kVersion) ||
             own.value(QStringLiteral("seam")).toString() != QLatin1String(seam_))
        why = QStringLiteral("このプログラム (%1) とは別の版です (%2)。")
                  .arg(QLatin1String(kVersion), own.value(QStringLiteral("version")).toString());
    else if (!loader->load())
        why = loader->errorString();
    if (!why.isEmpty()) {
        delete loader;
        return refuse(why);
    }
    // The plugin object is made on the UI thread, where the loader is used from now on.
    loader->moveToThread(uiThread);
    load.loader = loader;
    return load;
}

void ModuleLoader::Start(std::launch where)
{
    if (!loading_.valid())
        loading_ = std::async(where, [this, directory = ModuleDirectory(), ui = QThread::currentThread()] {
                       return LoadNow(directory, ui);
                   }).share();
}

void ModuleLoader::PreloadAfterFirstPaint(QWidget* window, std::function<void(QObject*)> ready)
{
    // A window closed unseen starts none. The loader's work (mapping the module and its libraries)
    // then runs beside what the user does.
    if (loading_.valid())
        return;
    AfterFirstPaint(window, [this, window, ready = std::move(ready)] {
        if (loading_.valid())
            return; // loaded already, when the user was quicker
        Start(std::launch::async);
        if (!ready)
            return;
        // Asked on the UI thread between events, so that the plugin object is made there and the
        // window going away stops the asking.
        auto* poll = new QTimer(window);
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, window, [this, poll, ready] {
            if (loading_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                return;
            poll->stop();
            poll->deleteLater();
            QString notice;
            if (QObject* object = Instance(&notice))
                ready(object);
        });
        poll->start();
    });
}

QString ModuleLoader::Notice(bool found, const QString& reason) const
{
    const QString part = QString::fromUtf8(part_) + QStringLiteral(" (") +
                         QString::fromUtf8(fileName_).section(QLatin1Char('.'), 0, 0) + QLatin1Char(')');
    return part + (found ? QStringLiteral(" を読み込めません。") : QStringLiteral(" が見つかりません。")) +
           QLatin1Char('\r') + reason;
}

QObject* ModuleLoader::Instance(QString* notice)
{
    Start(std::launch::deferred); // a preload already running is waited for
    const Load& load = loading_.get();
    notice->clear();
    if (!load.loader) {
        *notice = Notice(load.found, load.reason);
        return nullptr;
    }
    QObject* object = load.loader->instance();
    if (!object)
        *notice = Refused();
    return object;
}

QString ModuleLoader::Refused() const
{
    const Load& load = loading_.get();
    return Notice(true, load.loader->fileName() + QStringLiteral(": ") + load.loader->errorString());
}
