// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/stress_profile_opener.h"

#include "common/after_first_paint.h"
#include "common/version.h"
#include "profile/module_file_check.h"
#include "profile/stress_profile_module.h"
#include "profile/stress_profile_seam.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>
#include <QThread>
#include <QWidget>

#include <future>

namespace {

const char kNotFound[] = "応力分布の表示部品 (tesvali_profile) が見つかりません。";
const char kUnusable[] = "応力分布の表示部品 (tesvali_profile) を読み込めません。";

// The one folder a copy takes the module from. The build writes a file of this name beside every
// program it makes, with the way from there to the build's module folder; an installed copy has
// none beside it and looks only in its own library folder. A build made in a shared folder thus
// never looks outside itself, and no build path is written into the program.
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

struct ModuleLoad {
    QPluginLoader* loader = nullptr; // loaded; kept for the run, so the module stays mapped
    const char* notice = kNotFound;  // else what the user is told, with the reason
    QString reason;
};

// Every check before the loader maps anything: the file's headers against its size, then the
// plugin's metadata (which Qt reads from the file, checking the Qt version and build) against the
// seam this program was built with. Runs on any thread.
ModuleLoad LoadModule(const QString& directory, QThread* uiThread)
{
    ModuleLoad load;
    const QString path = QDir(directory).filePath(QStringLiteral("tesvali_profile.so"));
    if (!QFileInfo::exists(path)) {
        load.reason = path;
        return load;
    }
    load.notice = kUnusable;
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
    else if (metaData.value(QStringLiteral("IID")).toString() !=
             QLatin1String(TESVALI_STRESS_PROFILE_MODULE_IID))
        why = QStringLiteral("別の部品です (%1)。").arg(metaData.value(QStringLiteral("IID")).toString());
    else if (own.value(QStringLiteral("version")).toString() != QLatin1String(kVersion) ||
             own.value(QStringLiteral("seam")).toString() != QLatin1String(kStressProfileSeam))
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

// The one load of the run, started by the preload or by the first opening; used on the UI
// thread. Never destroyed: a load still running at exit finds it whole, and the loader it holds,
// kept so that the module stays mapped, stays reachable to the end.
std::shared_future<ModuleLoad>& Loading()
{
    static auto* loading = new std::shared_future<ModuleLoad>;
    return *loading;
}

void StartLoad(std::launch where)
{
    if (!Loading().valid())
        Loading() = std::async(where, [directory = ModuleDirectory(), ui = QThread::currentThread()] {
                        return LoadModule(directory, ui);
                    }).share();
}

// The module's entry, or nullptr when the dialogue has been told why not.
StressProfileModule* Module(Dialogue& dialogue)
{
    StartLoad(std::launch::deferred); // a preload already running is waited for
    const ModuleLoad& load = Loading().get();
    StressProfileModule* module = nullptr;
    QString why = load.reason;
    if (load.loader) {
        module = qobject_cast<StressProfileModule*>(load.loader->instance());
        if (!module)
            why = load.loader->fileName() + QStringLiteral(": ") + load.loader->errorString();
    }
    if (!module)
        dialogue.Tell(Notice(std::string(load.loader ? kUnusable : load.notice) + "\r" + why.toStdString()));
    return module;
}

} // namespace

void PreloadStressProfile(QWidget* calculatorWindow)
{
    // Each new calculator asks until one of them has painted: a window closed unseen starts none.
    // The loader's work (mapping the module and its libraries) then runs beside what the user does.
    if (!Loading().valid())
        AfterFirstPaint(calculatorWindow, [] { StartLoad(std::launch::async); });
}

bool OpenStressProfile(QWidget* parent, const ProfileSource& source, Dialogue& dialogue)
{
    StressProfileModule* module = Module(dialogue);
    if (!module)
        return false;
    module->Open(parent, source, dialogue);
    return true;
}

std::optional<QPicture> StressProfilePlot(const ProfileSource& source, AxialEnds ends, QSize chartSize,
                                          Dialogue& dialogue)
{
    StressProfileModule* module = Module(dialogue);
    if (!module)
        return std::nullopt;
    QPicture picture = module->Plot(source, ends, chartSize, dialogue);
    if (picture.isNull())
        return std::nullopt;
    return picture;
}
