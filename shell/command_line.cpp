// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/command_line.h"

#include "common/version.h"
#include "shell/qt_translations.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

void Describe(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("厚肉円筒・薄肉円筒の応力値と板の厚さを求めます。引数なしで起動すると、ランチャーを"
                       "開きます。\nこのユーザーとデスクトップで動いているものがあれば、その画面を前面に"
                       "出して終了します。"));
    parser.addHelpOption();
    parser.addVersionOption();
}

} // namespace

std::optional<int> AnswerCommandLine(int argc, char* argv[])
{
    if (argc <= 1)
        return std::nullopt; // the usual start costs nothing here
    // A core application only: no display, no window, no single-instance lock.
    QCoreApplication core(argc, argv);
    InstallQtTranslations(); // the help's own lines in Japanese too
    QCoreApplication::setApplicationName(QStringLiteral("tesvali"));
    QCoreApplication::setApplicationVersion(QLatin1String(kVersion));
    QCommandLineParser parser;
    Describe(parser);
    // Qt's own options (-platform, -display, ...) are still in the list here: unknown ones wait
    // for the second look, once the application has taken them.
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0); // exits
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion(); // exits
    return std::nullopt;
}

void RejectUnknownArguments()
{
    QCommandLineParser parser;
    Describe(parser);
    parser.process(*QCoreApplication::instance()); // ends the program on an unknown option
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "tesvali: 引数は使いません: %s\n",
                     qUtf8Printable(parser.positionalArguments().join(QLatin1Char(' '))));
        std::fprintf(stderr, "%s", qUtf8Printable(parser.helpText()));
        std::exit(1);
    }
}
