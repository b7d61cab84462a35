// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own words (the buttons of message boxes, the context menu of a text box, the standard
// dialogs) in Japanese, like the rest of the interface, whatever the system locale says.
#include <QString>

class QTranslator;

// Installs Qt's Japanese catalogue "qtbase_ja" from Qt's translations directory (Debian:
// qt6-translations-l10n). Call once, after the application object exists, which then owns the
// translator. Without the catalogue Qt keeps its built-in English words and nothing is reported.
// Returns the installed translator, or nullptr.
QTranslator* InstallQtTranslations();
// The same from a given directory.
QTranslator* InstallQtTranslations(const QString& directory);

// InstallQtTranslations() once a run, whoever asks first: start-up after the launcher's first
// paint, and anything that shows Qt's words before it (the refusal of an argument, a message box
// of a second start) calls this first.
void EnsureQtTranslations();
