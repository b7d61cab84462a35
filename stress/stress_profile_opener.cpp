// SPDX-License-Identifier: GPL-3.0-or-later
#include "stress/stress_profile_opener.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace {

using ModuleEntry = void (*)(QWidget*, const ProfileSource&, Dialogue&);

// Installed beside the program's libraries; a build runs it from its own tree.
QStringList ModulePlaces()
{
    return {
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(TESVALI_MODULE_DIR_FROM_BIN)),
        QStringLiteral(TESVALI_BUILD_MODULE_DIR)};
}

ModuleEntry LoadModule()
{
    // Loaded once and kept: the window's code stays mapped for the rest of the run.
    static const ModuleEntry entry = []() -> ModuleEntry {
        for (const QString& place : ModulePlaces()) {
            auto* library = new QLibrary(QDir(place).filePath(QStringLiteral("tesvali_profile")));
            if (library->load())
                if (auto found = reinterpret_cast<ModuleEntry>(library->resolve("StressProfileModuleEntry")))
                    return found;
            delete library;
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
