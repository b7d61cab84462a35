// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QTranslator* InstallQtTranslations()
{
    return InstallQtTranslations(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QTranslator* InstallQtTranslations(const QString& directory)
{
    // Owned by the application: Qt looks words up in it for the whole run.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_ja"), directory) &&
        QCoreApplication::installTranslator(translator))
        return translator;
    delete translator;
    return nullptr;
}

void EnsureQtTranslations()
{
    static const bool installed = (InstallQtTranslations(), true);
    (void)installed;
}
