// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/stress_profile_opener.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLibrary>
#include <QTimer>
#include <QWidget>

#include <future>

namespace {

using ModuleEntry = void (*)(QWidget*, const ProfileSource&, Dialogue&);

// Installed beside the program's libraries. A program (or test) run from its build tree takes the
// module of that build; an installed program never looks into a build folder, which may not be
// the user's own.
QStringList ModulePlaces()
{
    const QString programDir = QDir::cleanPath(QCoreApplication::applicationDirPath());
    QStringList places{QDir(programDir).filePath(QStringLiteral(TESVALI_MODULE_DIR_FROM_BIN))};
    const QString buildDir = QDir::cleanPath(QStringLiteral(TESVALI_BUILD_DIR));
    if (programDir == buildDir || programDir.startsWith(buildDir + QLatin1Char('/')))
        places.append(QDir(buildDir).filePath(QStringLiteral("modules")));
    return places;
}

// The places are found on the UI thread, where the application's own path may be asked for.
ModuleEntry LoadModule(const QStringList& places)
{
    // Loaded once and kept: the window's code stays mapped for the rest of the run (a QLibrary
    // going out of scope does not unload). A second caller (the window opened while the
    // background load runs) waits for the first.
    static const ModuleEntry entry = [&places]() -> ModuleEntry {
        for (const QString& place : places) {
            QLibrary library(QDir(place).filePath(QStringLiteral("tesvali_profile")));
            if (library.load())
                if (auto found = reinterpret_cast<ModuleEntry>(library.resolve("StressProfileModuleEntry")))
                    return found;
        }
        return nullptr;
    }();
    return entry;
}

bool preloadStarted = false; // on the UI thread

void StartPreload()
{
    preloadStarted = true;
    // Destroyed at exit, it waits for a load still running, so the program never ends in the
    // middle of one.
    static std::future<void> loading =
        std::async(std::launch::async, [places = ModulePlaces()] { LoadModule(places); });
}

// Starts the load after the window's first paint: the frame is on the screen by then, and the
// loader's work (mapping Qt Charts and OpenGL) runs beside whatever the user does next.
class PreloadAfterFirstPaint : public QObject {
public:
    explicit PreloadAfterFirstPaint(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                if (!preloadStarted)
                    StartPreload();
                deleteLater();
            });
        }
        return false;
    }
};

} // namespace

void PreloadStressProfile(QWidget* calculatorWindow)
{
    // Each new calculator asks until one of them has painted: a window closed unseen starts none.
    if (!preloadStarted)
        new PreloadAfterFirstPaint(calculatorWindow);
}

bool OpenStressProfile(QWidget* parent, const ProfileSource& source, Dialogue& dialogue)
{
    const ModuleEntry entry = LoadModule(ModulePlaces());
    if (!entry) {
        dialogue.Tell(Notice("応力分布の表示部品 (tesvali_profile) が見つかりません。"));
        return false;
    }
    entry(parent, source, dialogue);
    return true;
}
