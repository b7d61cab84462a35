// SPDX-License-Identifier: GPL-3.0-or-later
// The module tesvali_profile as a user's copy of the program finds and loads it. Each row lays out
// a copy of this test program (as installed: bin/ and the library folder; or as built: the build
// folder with its module folder) with a module beside it, whole, cut short at some length, or a
// library that is no plugin, and runs the copy as a process of its own. The copy opens the stress
// calculator and the thickness calculator (each starts the module's load in the background after
// its first paint, where a cut module used to kill the process with SIGBUS), asks both for
// 応力分布, then presses "Ans" again, and prints what it saw.
#include "support/program_copy.h"
#include "support/scripted_messages.h"
#include "support/scripted_save_file.h"
#include "support/stress_window_driver.h"
#include "support/thickness_window_driver.h"
#include "thickness/thickness_window.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

const QString kUnusable = QStringLiteral("応力分布の表示部品 (tesvali_profile) を読み込めません。");
const QString kNotFound = QStringLiteral("応力分布の表示部品 (tesvali_profile) が見つかりません。");
const char kChildOption[] = "--open-profile";
const char kSheetOption[] = "--save-sheet";

// Closes 応力分布 as soon as it shows and notes it; the menu item's handler returns then.
void CloseProfileWhenShown(QTimer& timer, QStringList& seen)
{
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&seen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == QLatin1String("frm9") && modal->isVisible()) {
            seen << QStringLiteral("window");
            modal->close();
        }
    });
    timer.start();
}

void Record(QStringList& seen, ScriptedMessages& messages)
{
    for (const ShownMessage& shown : messages.Shown())
        seen << QStringLiteral("notice: ") +
                    QString(shown.prompt).replace(QLatin1Char('\r'), QLatin1Char('|'));
    messages.Clear();
}

// The copy's side: both calculators, 応力分布 from each, "Ans" after it; one line per event.
int OpenProfileAsAUser()
{
    QStringList seen;
    QTimer closer;
    CloseProfileWhenShown(closer, seen);
    {
        StressWindowDriver d;
        if (!QTest::qWaitForWindowExposed(&d.window))
            return 2;
        QTest::qWait(100); // the background load starts after the first paint
        d.ChooseCase(122);
        d.Click(QStringLiteral("opt3_1")); // 122 at a radius
        const char* texts[] = {"", "10", "100", "50", "70", "", ""};
        for (int row = 0; row < 7; ++row)
            if (d.Box(row)->isEnabled() && *texts[row])
                d.Type(row, QLatin1String(texts[row]));
        d.Ans();
        d.messages.Clear();
        d.Choose("men61");
        Record(seen, d.messages);
        d.Box(4)->clear();
        d.Type(4, QStringLiteral("60"));
        d.Ans();
        seen << QStringLiteral("stress ans: ") + d.ResultBox()->text();
    }
    ThicknessWindowDriver thickness;
    if (!QTest::qWaitForWindowExposed(&thickness.window))
        return 2;
    thickness.Type(0, QStringLiteral("100"));
    thickness.Type(1, QStringLiteral("10"));
    thickness.Type(2, QStringLiteral("30"));
    thickness.Ans();
    thickness.messages.Clear();
    thickness.Choose("men61");
    Record(seen, thickness.messages);
    thickness.Ans();
    seen << QStringLiteral("thickness answered: ") + QString::number(thickness.messages.Shown().size());
    std::fputs(qPrintable(seen.join(QLatin1Char('\n')) + QLatin1Char('\n')), stdout);
    return 0;
}

// The copy's side for a sheet: a thick cylinder's 計算書 saved to path, then what it was told.
int SaveSheetAsAUser(const QString& path)
{
    // What the title dialog remembers stays beside the sheet, not in the user's settings.
    qputenv("XDG_CONFIG_HOME", QFileInfo(path).dir().filePath(QStringLiteral("config")).toLocal8Bit());
    StressWindowDriver d;
    d.ChooseCase(122);
    for (const auto& [row, text] : {std::pair{1, "10"}, {2, "100"}, {3, "50"}})
        d.Type(row, QLatin1String(text));
    ScriptedSaveFile save;
    save.QueueAnswer(path);
    d.Choose("men62");
    QStringList seen;
    Record(seen, d.messages);
    std::fputs(qPrintable(seen.join(QLatin1Char('\n')) + QLatin1Char('\n')), stdout);
    return 0;
}

QByteArray ModuleBytes()
{
    QFile module(QStringLiteral(TESVALI_TEST_MODULE));
    if (!module.open(QIODevice::ReadOnly))
        qFatal("no module at %s", TESVALI_TEST_MODULE);
    return module.readAll();
}

// A copy of this program at dir/name, run in its child mode; its lines, or a failure.
CopyRun RunCopy(const QString& program, const QStringList& arguments = {QLatin1String(kChildOption)})
{
    return RunProgramCopy(program, arguments, 60000);
}

// What both calculators must show: 応力分布 (or a notice starting with the given words), and a
// result from "Ans" afterwards, as ever.
void ExpectBothCalculators(const CopyRun& run, const QString& notice)
{
    QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + QLatin1Char('\n') + run.lines.join('\n')));
    const QString joined = run.lines.join(QLatin1Char('\n'));
    QCOMPARE(run.lines.size(), 4);
    for (int at : {0, 2}) {
        if (notice.isEmpty()) {
            QCOMPARE(run.lines[at], QStringLiteral("window"));
        } else {
            QVERIFY2(run.lines[at].startsWith(QStringLiteral("notice: ") + notice + QLatin1Char('|')),
                     qPrintable(joined));
            // The reason follows, with the module's path.
            QVERIFY2(run.lines[at].contains(QStringLiteral("tesvali_profile")), qPrintable(joined));
        }
    }
    QVERIFY2(run.lines[1].startsWith(QStringLiteral("stress ans: ")) && run.lines[1].size() > 12,
             qPrintable(joined));
    QCOMPARE(run.lines[3], QStringLiteral("thickness answered: 0"));
}

} // namespace

class TestProfileModule : public QObject {
    Q_OBJECT
private slots:
    void cutModuleCostsOnlyTheProfile_data();
    void cutModuleCostsOnlyTheProfile();
    void noPluginIsRefused();
    void eachCopyLooksInItsOwnPlace_data();
    void eachCopyLooksInItsOwnPlace();
    void sheetWithoutTheModule();
};

void TestProfileModule::cutModuleCostsOnlyTheProfile_data()
{
    const qsizetype size = ModuleBytes().size();
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QString>("reason");
    const QString cut = QStringLiteral("ファイルが途中で切れています");
    QTest::newRow("whole") << size << QString();
    QTest::newRow("empty") << qsizetype(0) << cut;
    QTest::newRow("within the ELF header") << qsizetype(40) << cut;
    QTest::newRow("within the program headers") << qsizetype(100) << cut;
    for (qsizetype length :
         {qsizetype(1000), qsizetype(4096), qsizetype(20000), size / 2, size - 4096, size - 1})
        QTest::newRow(qPrintable(QStringLiteral("%1 of %2 bytes").arg(length).arg(size))) << length << cut;
}

void TestProfileModule::cutModuleCostsOnlyTheProfile()
{
    QFETCH(qsizetype, length);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("bin"));
    QVERIFY(PutFile(QDir(bin).filePath(QStringLiteral(TESVALI_MODULE_DIR_FROM_BIN "/tesvali_profile.so")),
                    ModuleBytes().left(length)));
    const CopyRun run = RunCopy(QDir(bin).filePath(QStringLiteral("tesvali")));
    ExpectBothCalculators(run, reason.isEmpty() ? QString() : kUnusable);
    if (!reason.isEmpty())
        QVERIFY2(run.lines[0].contains(reason), qPrintable(run.lines[0]));
}

void TestProfileModule::noPluginIsRefused()
{
    // A whole shared library of this machine that is not the plugin: it passes the file check,
    // and Qt's loader refuses it before mapping it.
    QFile library(QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Svg.so.6"));
    QVERIFY(library.open(QIODevice::ReadOnly));
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("bin"));
    QVERIFY(PutFile(QDir(bin).filePath(QStringLiteral(TESVALI_MODULE_DIR_FROM_BIN "/tesvali_profile.so")),
                    library.readAll()));
    const CopyRun run = RunCopy(QDir(bin).filePath(QStringLiteral("tesvali")));
    ExpectBothCalculators(run, kUnusable);
}

void TestProfileModule::eachCopyLooksInItsOwnPlace_data()
{
    // Where the copy is, whether the build marked its folder (with the way to its module folder),
    // where a whole module lies and where a cut one lies; what 応力分布 then shows.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("cut");
    QTest::addColumn<QString>("notice");
    const QString installed = QStringLiteral("bin/" TESVALI_MODULE_DIR_FROM_BIN "/tesvali_profile.so");
    QTest::newRow("installed, its library folder")
        << "bin/tesvali" << QString() << installed << QString() << QString();
    // An installed copy inside a build tree (a staging install) does not take the build's module.
    QTest::newRow("installed within a build tree")
        << "build/stage/bin/tesvali" << QString() << "build/modules/tesvali_profile.so" << QString()
        << kNotFound;
    QTest::newRow("built, its module folder") << "build/tests/tesvali"
                                              << "../modules"
                                              << "build/modules/tesvali_profile.so" << QString() << QString();
    // The build's sibling library folder may belong to anyone: a built copy never looks there.
    QTest::newRow("built, a module planted beside the build")
        << "build/tesvali"
        << "modules"
        << "build/modules/tesvali_profile.so"
        << "build/" TESVALI_MODULE_DIR_FROM_BIN "/tesvali_profile.so" << QString();
    QTest::newRow("built, none in its module folder")
        << "build/tesvali"
        << "modules"
        << "build/" TESVALI_MODULE_DIR_FROM_BIN "/tesvali_profile.so" << QString() << kNotFound;
}

void TestProfileModule::eachCopyLooksInItsOwnPlace()
{
    QFETCH(QString, program);
    QFETCH(QString, marker);
    QFETCH(QString, whole);
    QFETCH(QString, cut);
    QFETCH(QString, notice);
    QTemporaryDir dir;
    const QByteArray module = ModuleBytes();
    QVERIFY(PutFile(QDir::cleanPath(dir.filePath(whole)), module));
    if (!cut.isEmpty())
        QVERIFY(PutFile(QDir::cleanPath(dir.filePath(cut)), module.left(1000)));
    const QString path = dir.filePath(program);
    if (!marker.isEmpty())
        QVERIFY(PutFile(QFileInfo(path).absoluteDir().filePath(QStringLiteral("tesvali-build-tree")),
                        marker.toUtf8() + '\n'));
    ExpectBothCalculators(RunCopy(path), notice);
}

// Without the module a thick cylinder's sheet is still saved, whole and without a notice: its last
// page has the 応力分布 table (its values are checked where the module is present) and, where the
// plot would be, a line saying why it is missing, with the module's path.
void TestProfileModule::sheetWithoutTheModule()
{
    QTemporaryDir dir;
    const QString sheet = dir.filePath(QStringLiteral("sheet.pdf"));
    const CopyRun run =
        RunCopy(dir.filePath(QStringLiteral("bin/tesvali")), {QLatin1String(kSheetOption), sheet});
    QVERIFY2(run.failure.isEmpty() && run.lines.isEmpty(), qPrintable(run.failure + run.lines.join('\n')));
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {sheet, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished(30000));
    const QStringList pages =
        QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 3);
    const QString& last = pages.back();
    for (const QString& expected : {QStringLiteral("応力分布の図は載せられませんでした"), kNotFound,
                                    QStringLiteral("tesvali_profile.so"), QStringLiteral("ミーゼス"),
                                    QStringLiteral("トレスカ"), QStringLiteral("3/3")})
        QVERIFY2(last.contains(expected), qPrintable(expected + QLatin1Char('\n') + last));
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], kChildOption) == 0)
        return OpenProfileAsAUser();
    if (argc == 3 && qstrcmp(argv[1], kSheetOption) == 0)
        return SaveSheetAsAUser(QString::fromLocal8Bit(argv[2]));
    TestProfileModule test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_profile_module.moc"
