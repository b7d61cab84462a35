// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's data folder of a test process (where the materials table is read from): a fresh
// folder of its own, so that a test reads neither the user's table nor another test's.
#include <QTemporaryDir>
#include <QtGlobal>

inline void UsePrivateDataFolder()
{
    static QTemporaryDir folder;
    qputenv("XDG_DATA_HOME", folder.path().toLocal8Bit());
}
