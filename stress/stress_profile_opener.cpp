// SPDX-License-Identifier: GPL-3.0-or-later
#include "stress/stress_profile_opener.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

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

ModuleEntry LoadModule()
{
    // Loaded once and kept: the window's code stays mapped for the rest of the run (a QLibrary
    // going out of scope does not unload).
    static const ModuleEntry entry = []() -> ModuleEntry {
        for (const QString& place : ModulePlaces()) {
            QLibrary library(QDir(place).filePath(QStringLiteral("tesvali_profile")));
            if (library.load())
                if (auto found = reinterpret_cast<ModuleEntry>(library.resolve("StressProfileModuleEntry")))
                    return found;
        }
        return nullptr;
    }();
    return entry;
}

} // namespace

bool OpenStressProfile(QWidget* parent, const ProfileSource& source, Dialogue& dialogue)
{
    const ModuleEntry entry = LoadModule();
    if (!entry) {
        dialogue.Tell(Notice("応力分布の表示部品 (tesvali_profile) が見つかりません。"));
        return false;
    }
    entry(parent, source, dialogue);
    return true;
}
