// SPDX-License-Identifier: GPL-3.0-or-later
// The module tesvali_print as a user's copy of the program finds and loads it. Each row lays out a
// copy of this test program as installed (bin/ and the library folder) with a print module beside
// it: whole, missing, cut short at some length, a library that is no plugin, or the profile module
// in its place; and runs the copy as a process of its own. The copy prints the stress window
// (印刷) and its calculation sheet (計算書を印刷, printed from the preview), presses "Ans" again and
// prints what it saw. A whole module prints both through a private CUPS server; any other gives,
// for each print, the notice that nothing was printed with the module's reason, and the calculator
// goes on.
#include "common/private_cups.h"
#include "common/sheet_title_dialog.h"
#include "support/program_copy.h"
#include "support/scripted_messages.h"
#include "support/stress_window_driver.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include <unistd.h>

namespace {

const char kChildOption[] = "--print";
const QString kNotPrinted = QStringLiteral("印刷できませんでした。");
const QString kUnusable = QStringLiteral("印刷部品 (tesvali_print) を読み込めません。");
const QString kNotFound = QStringLiteral("印刷部品 (tesvali_print) が見つかりません。");

void Record(QStringList& seen, const QString& what, ScriptedMessages& messages)
{
    for (const ShownMessage& shown : messages.Shown())
        seen << what + QStringLiteral(": notice: ") +
                    QString(shown.prompt).replace(QLatin1Char('\r'), QLatin1Char('|'));
    messages.Clear();
}

// The copy's side: one line for each print and one for "Ans" afterwards.
int PrintAsAUser()
{
    QStringList seen;
    StressWindowDriver d;
    if (!QTest::qWaitForWindowExposed(&d.window))
        return 2;
    d.ChooseCase(122);
    for (const auto& [row, text] : {std::pair{1, "10"}, {2, "100"}, {3, "50"}})
        d.Type(row, QLatin1String(text));
    d.Ans();
    d.messages.Clear();
    const QString first = d.ResultBox()->text();

    d.Choose("men20");
    Record(seen, QStringLiteral("window"), d.messages);
    if (seen.isEmpty())
        seen << QStringLiteral("window: printed");

    // The sheet's preview, when it shows: its pages go to the default printer.
    SetSheetTitleHandler([](CaseTitleBlock& block, CaseDesign&) {
        block.subject = "印刷部品の件名";
        return true;
    });
    QString preview;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        user.stop();
        auto* pages = dialog->findChild<QPrintPreviewWidget*>();
        preview = QStringLiteral("sheet: %1 pages to %2")
                      .arg(pages->pageCount())
                      .arg(dialog->printer()->printerName());
        pages->print();
        dialog->reject();
    });
    user.start(10);
    const qsizetype before = seen.size();
    d.Choose("men67");
    Record(seen, QStringLiteral("sheet"), d.messages);
    if (!preview.isEmpty())
        seen << preview;
    if (seen.size() == before)
        seen << QStringLiteral("sheet: nothing");

    d.Box(3)->clear();
    d.Type(3, QStringLiteral("40"));
    d.Ans();
    seen << QStringLiteral("stress ans: %1, then %2").arg(first, d.ResultBox()->text());
    std::fputs(qPrintable(seen.join(QLatin1Char('\n')) + QLatin1Char('\n')), stdout);
    return 0;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// A copy of this program at program, run in its child mode; its lines, or how it failed.
CopyRun RunCopy(const QString& program)
{
    return RunProgramCopy(program, {QLatin1String(kChildOption)}, 120000);
}

} // namespace

class TestPrintModule : public QObject {
    Q_OBJECT

private:
    PrivateCups cups;
    bool haveCups = false;

private slots:
    void initTestCase()
    {
        // cups-pdf writes its files only under a print server started by root; without one the
        // whole module's row is skipped, the others need no printer.
        if (geteuid() != 0)
            return;
        QString why;
        QVERIFY2(cups.Start(&why), qPrintable(why));
        cups.BecomeTheDefault(); // the copies inherit it
        haveCups = true;
    }
    void cleanupTestCase() { cups.Stop(); }

    void eachModuleFile_data()
    {
        // What lies where the copy looks for the print module (nothing for none), and the words
        // the notice of each print starts with after "印刷できませんでした。" and its reason
        // (nothing: both prints reach the queue).
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("module");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("reason");
        const QByteArray whole = FileBytes(QStringLiteral(TESVALI_PRINT_MODULE));
        const QString cut = QStringLiteral("ファイルが途中で切れています");
        QTest::newRow("whole") << true << whole << QString() << QString();
        QTest::newRow("missing") << false << QByteArray() << kNotFound << QString();
        QTest::newRow("empty") << true << QByteArray() << kUnusable << cut;
        QTest::newRow("within the ELF header") << true << whole.left(40) << kUnusable << cut;
        for (qsizetype length : {qsizetype(1000), qsizetype(20000), whole.size() / 2, whole.size() - 1})
            QTest::newRow(qPrintable(QStringLiteral("%1 of %2 bytes").arg(length).arg(whole.size())))
                << true << whole.left(length) << kUnusable << cut;
        // A whole shared library that is no plugin: it passes the file check, and Qt's loader
        // refuses it before mapping it.
        QTest::newRow("not a plugin")
            << true
            << FileBytes(QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Svg.so.6"))
            << kUnusable << QString();
        // A plugin of this program, but another module: refused by its interface.
        QTest::newRow("the profile module in its place")
            << true << FileBytes(QStringLiteral(TESVALI_PROFILE_MODULE)) << kUnusable
            << QStringLiteral("別の部品です");
    }

    void eachModuleFile()
    {
        QFETCH(bool, present);
        QFETCH(QByteArray, module);
        QFETCH(QString, notice);
        QFETCH(QString, reason);
        if (notice.isEmpty() && !haveCups)
            QSKIP("printing through the module needs the private print server, which needs root");
        QTemporaryDir dir;
        const QString bin = dir.filePath(QStringLiteral("bin"));
        const QString modulePath = QDir::cleanPath(
            QDir(bin).filePath(QStringLiteral(TESVALI_MODULE_DIR_FROM_BIN "/tesvali_print.so")));
        if (present)
            QVERIFY(PutFile(modulePath, module));
        const QStringList printedBefore =
            haveCups ? cups.OutputDir().entryList({"*.pdf"}, QDir::Files) : QStringList();

        const CopyRun run = RunCopy(QDir(bin).filePath(QStringLiteral("tesvali")));
        const QString joined = run.lines.join(QLatin1Char('\n'));
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + QLatin1Char('\n') + joined));
        QCOMPARE(run.lines.size(), 3);
        if (notice.isEmpty()) {
            QCOMPARE(run.lines[0], QStringLiteral("window: printed"));
            QCOMPARE(run.lines[1],
                     QStringLiteral("sheet: 3 pages to %1").arg(QLatin1String(PrivateCups::kQueue)));
            // Both jobs reach the queue, and cups-pdf writes a file for each.
            QTRY_COMPARE_WITH_TIMEOUT(cups.OutputDir().entryList({"*.pdf"}, QDir::Files).size(),
                                      printedBefore.size() + 2, 120000);
            QTRY_COMPARE_WITH_TIMEOUT(cups.PendingJobs(), 0, 120000);
        } else {
            // Each print tells, over its window, that nothing was printed, why, and which file.
            const QString told = QStringLiteral(": notice: ") + kNotPrinted + QLatin1Char('|') + notice +
                                 QLatin1Char('|') + QDir::toNativeSeparators(modulePath);
            QVERIFY2(run.lines[0].startsWith(QStringLiteral("window") + told), qPrintable(joined));
            QVERIFY2(run.lines[1].startsWith(QStringLiteral("sheet") + told), qPrintable(joined));
            if (!reason.isEmpty())
                QVERIFY2(run.lines[0].contains(reason) && run.lines[1].contains(reason), qPrintable(joined));
            if (haveCups)
                QCOMPARE(cups.OutputDir().entryList({"*.pdf"}, QDir::Files), printedBefore);
        }
        // The calculator works on: after both prints "Ans" answers the changed input anew.
        const QStringList results = run.lines[2].mid(12).split(QStringLiteral(", then "));
        QVERIFY2(run.lines[2].startsWith(QStringLiteral("stress ans: ")) && results.size() == 2,
                 qPrintable(joined));
        bool read[2] = {false, false};
        results[0].toDouble(&read[0]);
        results[1].toDouble(&read[1]);
        QVERIFY2(read[0] && read[1] && results[0] != results[1], qPrintable(joined));
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], kChildOption) == 0)
        return PrintAsAUser();
    TestPrintModule test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_print_module.moc"
