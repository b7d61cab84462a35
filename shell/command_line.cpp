// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/command_line.h"

#include "common/version.h"
#include "shell/qt_translations.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The words of Qt's own help options, which Qt's Japanese catalogue lacks.
class CommandLineWords final : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "QCommandLineParser") != 0)
            return {};
        if (qstrcmp(sourceText, "Displays help on commandline options.") == 0)
            return QStringLiteral("コマンドラインオプションのヘルプを表示する。");
        if (qstrcmp(sourceText, "Displays help including Qt specific options.") == 0)
            return QStringLiteral("Qt 固有のオプションも含めたヘルプを表示する。");
        return {};
    }
};

void Describe(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("厚肉円筒・薄肉円筒の応力値と板の厚さを求めます。引数なしで起動すると、ランチャーを"
                       "開きます。\nこのユーザーとデスクトップで動いているものがあれば、その画面を前面に"
                       "出して終了します。"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("開く計算条件ファイル (.tesvali)。動いているものがあれば、そちらで開きます。"),
        QStringLiteral("[FILE]"));
}

void InstallCommandLineWords()
{
    InstallQtTranslations(); // Qt's Japanese words ("使い方", "オプション", ...)
    QCoreApplication::installTranslator(new CommandLineWords(QCoreApplication::instance()));
}

[[noreturn]] void Refuse(const QCommandLineParser& parser, const QString& why)
{
    std::fprintf(stderr, "tesvali: %s\n", qUtf8Printable(why));
    std::fprintf(stderr, "%s", qUtf8Printable(parser.helpText()));
    std::exit(1);
}

// One case file may be given; more are refused.
void RefuseExtraArguments(const QCommandLineParser& parser)
{
    if (parser.positionalArguments().size() > 1)
        Refuse(parser, QStringLiteral("開く計算条件ファイルは 1 つだけです: ") +
                           parser.positionalArguments().join(QLatin1Char(' ')));
}

// The options the window system takes itself (QGuiApplication, QApplication, X11), each with
// whether it takes a value: they are not the program's to refuse.
struct QtOption {
    const char* name;
    bool value;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},      {"platformpluginpath", true},
    {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true},
    {"qwindowicon", true},   {"qwindowtitle", true},
    {"session", true},       {"display", true},
    {"geometry", true},      {"style", true},
    {"stylesheet", true},    {"reverse", false},
    {"widgetcount", false},  {"nograb", false},
    {"dograb", false},       {"sync", false},
};

const QtOption* QtOptionOf(const QString& argument)
{
    QString name = argument;
    while (name.startsWith(QLatin1Char('-')))
        name.remove(0, 1);
    name = name.section(QLatin1Char('='), 0, 0);
    for (const QtOption& option : kQtOptions)
        if (name == QLatin1String(option.name))
            return &option;
    return nullptr;
}

bool DisplayReachable(const QStringList& arguments)
{
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(variable))
            return true;
    return std::ranges::any_of(arguments, [](const QString& argument) {
        const QtOption* option = QtOptionOf(argument);
        return option && qstrcmp(option->name, "platform") == 0;
    });
}

// Without a window system the application cannot be made (Qt would abort), so what the
// program would refuse once started is refused here, and the start without a display is told.
void RefuseWithoutDisplay(QCommandLineParser& parser)
{
    QStringList ours{QCoreApplication::arguments().first()};
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (const QtOption* option = QtOptionOf(arguments[i])) {
            if (option->value && !arguments[i].contains(QLatin1Char('=')))
                ++i; // its value
            continue;
        }
        ours << arguments[i];
    }
    if (!parser.parse(ours))
        Refuse(parser, parser.errorText());
    RefuseExtraArguments(parser);
    std::fprintf(stderr,
                 "tesvali: ディスプレイがありません (DISPLAY も WAYLAND_DISPLAY も設定されていません)。\n");
    std::exit(1);
}

} // namespace

std::optional<int> AnswerCommandLine(int argc, char* argv[])
{
    if (argc <= 1)
        return std::nullopt; // the usual start costs nothing here
    // A core application only: no display, no window, no single-instance lock.
    QCoreApplication core(argc, argv);
    InstallCommandLineWords(); // the help's own lines in Japanese too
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
    if (!DisplayReachable(QCoreApplication::arguments()))
        RefuseWithoutDisplay(parser); // exits
    return std::nullopt;
}

QString RejectUnknownArguments()
{
    QCoreApplication::installTranslator(new CommandLineWords(QCoreApplication::instance()));
    QCommandLineParser parser;
    Describe(parser);
    if (!parser.parse(QCoreApplication::arguments()))
        Refuse(parser, parser.errorText());
    RefuseExtraArguments(parser);
    // Absolute, since a running copy that opens it works in another folder.
    return parser.positionalArguments().isEmpty()
               ? QString()
               : QFileInfo(parser.positionalArguments().front()).absoluteFilePath();
}
