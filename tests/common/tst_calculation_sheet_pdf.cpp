// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation sheet as a user saves it: a calculator filled in by clicks and keys, its menu
// item "計算書を保存(&C)..." chosen, the save dialog answered by the seam; the saved PDF is then
// read back with poppler (pdftotext, pdffonts, pdfinfo), as a reviewer's tools would read it.
#include "common/version.h"
#include "stress/stress_window.h"
#include "support/full_filesystem.h"
#include "support/scripted_messages.h"
#include "support/scripted_save_file.h"
#include "support/window_steps.h"
#include "thickness/thickness_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The output of a poppler tool, or an empty text when it failed.
QString Poppler(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Blanks and line breaks fall where the page layout puts them; the words are what count.
QString Squeezed(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

} // namespace

class TestCalculationSheetPdf : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<ScriptedSaveFile> saveFile;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<QTemporaryDir> folder; // one for each test
    QTemporaryDir settingsFolder;

    template <class T> T* Get(const QString& name)
    {
        T* control = window->findChild<T*>(name);
        if (!control)
            qFatal("no control %s", qPrintable(name));
        return control;
    }

    void Open(const QString& calculator)
    {
        if (calculator == QLatin1String("stress"))
            window = std::make_unique<StressWindow>();
        else
            window = std::make_unique<ThicknessWindow>();
        window->show();
    }

    void Perform(const WindowSteps& steps) { PerformSteps(window.get(), steps); }

    void SaveSheet() { Get<QAction>(QStringLiteral("men62"))->trigger(); }
    void Ans() { Perform({Click(QStringLiteral("cmd1"))}); }
    QString Path(const QString& name) const { return folder->filePath(name); }

private slots:
    void initTestCase()
    {
        // What the dialogs remember (the last title block and allowable, the recent files) stays
        // in a folder of this run, set before the first use of the settings fixes their place.
        QVERIFY(settingsFolder.isValid());
        qputenv("XDG_CONFIG_HOME", settingsFolder.path().toLocal8Bit());
        for (const char* tool : {"pdftotext", "pdffonts", "pdfinfo"})
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                     "poppler-utils are needed (scripts/setup.sh)");
    }
    void init()
    {
        messages = std::make_unique<ScriptedMessages>();
        saveFile = std::make_unique<ScriptedSaveFile>();
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
    }
    void cleanup()
    {
        window.reset();
        saveFile.reset();
        SetSheetTitleHandler({});
        messages.reset();
        folder.reset();
    }

    void savesSearchableSheet_data();
    void savesSearchableSheet();
    void namesTheRadius_data();
    void namesTheRadius();
    void suggestsNameAndCancels();
    void refusedRunSavesNothing_data();
    void refusedRunSavesNothing();
    void addsTheSuffix();
    void tellsWhenTheFileCannotBeWritten();
    void bareNameAsksBeforeReplacing_data();
    void bareNameAsksBeforeReplacing();
    void fullDiskLosesNothing_data();
    void fullDiskLosesNothing();
    void thicknessVerdict_data();
    void thicknessVerdict();
};

void TestCalculationSheetPdf::savesSearchableSheet_data()
{
    QTest::addColumn<QString>("calculator");
    QTest::addColumn<WindowSteps>("steps");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QString>("shownResult"); // the window's result box the sheet must agree with
    QTest::addColumn<QStringList>("expected");

    // A new stress window: thick, external pressure, every unit Pa, diameters, all links on.
    QTest::newRow("stress 111 linked, Pa, diameters")
        << "stress" << WindowSteps{Click("opt1_0"),           Click("opt2_0"),       Click("opt3_0"),
                                   Type("txt4_0", "9806650"), Type("txt4_2", "100"), Type("txt4_3", "50")}
        << QList<int>{} << "txta1"
        << QStringList{"応力値計算",
                       "厚肉円筒・外圧のみを受ける・半径応力(σr)",
                       "111",
                       "外直径(d2)100mm÷2",
                       "r2=50mm",
                       "内直径(d1)50mm",
                       "r1=25mm",
                       "外圧(p2)9806650Pa×1.01972e-07",
                       "p2=1.000004kgf/mm^2",
                       "計算位置を関連付けするする",
                       "確認はありませんでした。",
                       "公式:σr(max)=",
                       "-p2",
                       "σr=-9806650Pa"};
    QTest::newRow("stress 122 kept thick, N/mm^2, radii")
        << "stress"
        << WindowSteps{Click("opt1_0"), Click("opt2_1"),     Click("opt3_1"),       Click("chk4_1"),
                       Click("opt5_3"), Type("txt4_1", "2"), Type("txt4_2", "105"), Type("txt4_3", "100")}
        << QList<int>{kAnswerYes} << "txta1"
        << QStringList{"外半径(r2)105mm×1（換算なし）",
                       "内圧(p1)2N/mm^2÷9.80665",
                       "p1=0.2039432kgf/mm^2",
                       "確認:入力された数値では、薄肉円筒と判断されます。はい",
                       "厚肉円筒のまま計算しますか？",
                       "p1(1+(r1/r2)^2)",
                       "本当は薄肉円筒",
                       "出力単位N/mm^2"};
    QTest::newRow("stress 126 at r, psi, displacement")
        << "stress" << WindowSteps{Click("opt1_0"),       Click("opt2_1"),
                                   Click("opt3_5"),       Choose("men31"),
                                   Click("opt5_2"),       Type("txt4_1", "100"),
                                   Type("txt4_2", "200"), Type("txt4_3", "100"),
                                   Type("txt4_4", "150"), Type("txt4_5", "29000000"),
                                   Type("txt4_6", "0.3")}
        << QList<int>{} << "txta1"
        << QStringList{"計算位置(d)150mm÷2",
                       "r=75mm",
                       "ヤング率(E)29000000psi×0.000703081",
                       "ポアソン比(ν)0.3",
                       "計算位置を関連付けするしない",
                       "u=",
                       "mm"};
    QTest::newRow("thickness thick, outer diameter")
        << "thickness"
        << WindowSteps{Click("opt4_1"), Click("opt5_1"), Type("txt1_0", "100"), Type("txt1_1", "10"),
                       Type("txt1_2", "30")}
        << QList<int>{} << "txt2_0"
        << QStringList{"板厚計算",
                       "厚肉円筒",
                       "外直径(d2)100mm÷2",
                       "r2=50mm",
                       "外圧(p2)10kgf/mm^2×1（換算なし）",
                       "応力値(σ)30kgf/mm^2",
                       "t=14.64466mm",
                       "d2=100mm",
                       "d1=70.71068mm",
                       "なし（厚肉円筒の範囲です）"};
    QTest::newRow("thickness thin σa, verdict")
        << "thickness" << WindowSteps{Click("opt1_1"),      Click("opt7_3"),        Click("opt6_1"),
                                      Click("opt8_1"),      Type("txt1_3", "1000"), Type("txt1_4", "1"),
                                      Type("txt1_5", "10"), Type("txt1_6", "0.8"),  Type("txt1_7", "1")}
        << QList<int>{} << "txt2_0"
        << QStringList{"σa（許容引張応力）", "内直径(d1)1000mm", "r1=500mm",
                       "継手効率(η)0.8",     "腐食定数(c)1mm",   "t=(2×r1×p1)/(2×σa×η)+c",
                       "t=63.5mm",           "d2=1127mm",        "結果：厚肉円筒"};
}

void TestCalculationSheetPdf::savesSearchableSheet()
{
    QFETCH(QString, calculator);
    QFETCH(WindowSteps, steps);
    QFETCH(QList<int>, answers);
    QFETCH(QString, shownResult);
    QFETCH(QStringList, expected);

    Open(calculator);
    Perform(steps);
    for (int answer : answers)
        messages->QueueAnswer(answer);
    const QString path = Path(QString::fromUtf8(QTest::currentDataTag())
                                  .replace(QRegularExpression(QStringLiteral("\\W")), QStringLiteral("_")) +
                              ".pdf");
    saveFile->QueueAnswer(path);
    SaveSheet();

    // Only the questions the run asks; no refusal, no failure.
    for (const ShownMessage& message : messages->Shown())
        QVERIFY2(message.icon == MessageIcon::YesNo, qPrintable(message.title + message.prompt));
    QCOMPARE(messages->Shown().size(), answers.size());
    QVERIFY(QFileInfo::exists(path));

    const QString text =
        Squeezed(Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                       QStringLiteral("UTF-8"), path, QStringLiteral("-")}));
    QVERIFY2(!text.isEmpty(), "pdftotext found no text");
    QVERIFY(text.contains(QStringLiteral("計算書")));
    QVERIFY(text.contains(Squeezed(QStringLiteral("Tesvali v") + QLatin1String(kVersion))));
    for (const QString& words : expected)
        QVERIFY2(text.contains(Squeezed(words)), qPrintable(words + QStringLiteral(" not in: ") + text));
    // The value the window shows after the run is the one on the sheet.
    const QString shown = Get<QLineEdit>(shownResult)->text();
    QVERIFY(!shown.isEmpty());
    QVERIFY2(text.contains(shown), qPrintable(shown));

    // A4, and the Japanese face embedded.
    QVERIFY(Poppler(QStringLiteral("pdfinfo"), {path}).contains(QStringLiteral("(A4)")));
    const QStringList fonts = Poppler(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'));
    bool embedded = false;
    for (const QString& line : fonts)
        if (line.contains(QStringLiteral("IPAGothic")) &&
            line.simplified().split(QLatin1Char(' ')).contains(QStringLiteral("yes")))
            embedded = true;
    QVERIFY2(embedded, qPrintable(fonts.join(QLatin1Char('\n'))));
}

// The surface results, linked, in a new window (d2 = 200, d1 = 100: r2 = 100, r1 = 50): the sheet
// names the radius the value stands at, in words and numbers, never the linked box's radius for a
// value that stands elsewhere; and its 前提 says what the numbers rest on.
void TestCalculationSheetPdf::namesTheRadius_data()
{
    QTest::addColumn<WindowSteps>("steps");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("absent");
    const WindowSteps sizes{Type("txt4_2", "200"), Type("txt4_3", "100")};
    // σt under p2 is largest in magnitude at the bore, where B(112) is taken; the box shows r2.
    QTest::newRow("112: the bore")
        << (WindowSteps{Click("opt1_0"), Click("opt2_0"), Click("opt3_1"), Type("txt4_0", "1000000")} + sizes)
        << QStringList{"内面 r1 = 50 mm の値（|σt| の最大）", "前提", "Lamé", "単精度", "r2 - r1 ≦ 0.05 × r1"}
        << QStringList{"外面 r2", "r2 に関連付け"};
    // B(115) is τr at r2, its smallest: neither "(max)" nor "最大".
    QTest::newRow("115: the outer surface")
        << (WindowSteps{Click("opt1_0"), Click("opt2_0"), Click("opt3_4"), Type("txt4_0", "1000000")} + sizes)
        << QStringList{"外面 r2 = 100 mm の値", "公式: τr ="} << QStringList{"の最大", "内面 r1", "(max)"};
    // B(126) is u at the bore, the largest u, for open ends.
    QTest::newRow("126: the bore") << (WindowSteps{Click("opt1_0"), Click("opt2_1"), Click("opt3_5"),
                                                   Type("txt4_1", "1000000"), Type("txt4_5", "206000000000"),
                                                   Type("txt4_6", "0.3")} +
                                       sizes)
                                   << QStringList{"内周の変位 u =", "内面 r1 = 50 mm の値（u の最大）",
                                                  "両端開放（σz = 0"}
                                   << QStringList{"外周の変位", "外面 r2"};
}

void TestCalculationSheetPdf::namesTheRadius()
{
    QFETCH(WindowSteps, steps);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);
    Open(QStringLiteral("stress"));
    Perform(steps);
    const QString path = Path(QStringLiteral("radius.pdf"));
    saveFile->QueueAnswer(path);
    SaveSheet();
    QVERIFY(messages->Shown().isEmpty());
    const QString text =
        Squeezed(Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                       QStringLiteral("UTF-8"), path, QStringLiteral("-")}));
    QVERIFY2(!text.isEmpty(), "pdftotext found no text");
    for (const QString& words : expected)
        QVERIFY2(text.contains(Squeezed(words)), qPrintable(words + QStringLiteral(" not in: ") + text));
    for (const QString& words : absent)
        QVERIFY2(!text.contains(Squeezed(words)), qPrintable(words + QStringLiteral(" in: ") + text));
}

void TestCalculationSheetPdf::suggestsNameAndCancels()
{
    Open(QStringLiteral("thickness"));
    Perform(WindowSteps{Click("opt4_1"), Click("opt5_1"), Type("txt1_0", "100"), Type("txt1_1", "10"),
                        Type("txt1_2", "30")});
    SaveSheet(); // no answer queued: the user cancels

    QCOMPARE(saveFile->Suggested().size(), 1);
    const QFileInfo suggested(saveFile->Suggested().first());
    QVERIFY2(QRegularExpression(QStringLiteral("^計算書_板厚計算_\\d{8}_\\d{6}\\.pdf$"))
                 .match(suggested.fileName())
                 .hasMatch(),
             qPrintable(suggested.fileName()));
    QVERIFY(suggested.isAbsolute());
    QVERIFY(!suggested.exists());
    QVERIFY(QDir(folder->path()).isEmpty());
    QVERIFY(messages->Shown().isEmpty());
}

void TestCalculationSheetPdf::refusedRunSavesNothing_data()
{
    QTest::addColumn<QString>("calculator");
    QTest::addColumn<WindowSteps>("steps");
    QTest::addColumn<QList<int>>("answers");

    QTest::newRow("stress, empty outer diameter")
        << "stress" << WindowSteps{Click("opt1_0"), Click("opt2_0"), Click("opt3_1")} << QList<int>{};
    QTest::newRow("stress, No to the shape question")
        << "stress" << WindowSteps{Click("opt1_0"),     Click("opt2_1"),       Click("opt3_1"),
                                   Type("txt4_1", "2"), Type("txt4_2", "210"), Type("txt4_3", "200")}
        << QList<int>{kAnswerNo};
    QTest::newRow("stress, failure of the run")
        << "stress"
        << WindowSteps{Click("opt1_0"),       Click("opt2_0"),      Click("opt3_5"),    Type("txt4_0", "1"),
                       Type("txt4_2", "100"), Type("txt4_3", "50"), Type("txt4_5", "1")}
        << QList<int>{};
    QTest::newRow("thickness, empty stress")
        << "thickness" << WindowSteps{Type("txt1_0", "100"), Type("txt1_1", "10")} << QList<int>{};
    QTest::newRow("thickness, stress equal to pressure")
        << "thickness" << WindowSteps{Type("txt1_0", "100"), Type("txt1_1", "10"), Type("txt1_2", "10")}
        << QList<int>{};
}

void TestCalculationSheetPdf::refusedRunSavesNothing()
{
    QFETCH(QString, calculator);
    QFETCH(WindowSteps, steps);
    QFETCH(QList<int>, answers);

    Open(calculator);
    Perform(steps);
    for (int answer : answers)
        messages->QueueAnswer(answer);
    Ans();
    const QList<ShownMessage> byAns = messages->Shown();
    QVERIFY(!byAns.isEmpty());
    messages->Clear();

    for (int answer : answers)
        messages->QueueAnswer(answer);
    saveFile->QueueAnswer(Path(QStringLiteral("refused.pdf")));
    SaveSheet();
    QCOMPARE(messages->Shown(), byAns); // the same checks, in the same words
    QVERIFY(saveFile->Suggested().isEmpty());
    QVERIFY(!QFileInfo::exists(Path(QStringLiteral("refused.pdf"))));
}

void TestCalculationSheetPdf::addsTheSuffix()
{
    Open(QStringLiteral("thickness"));
    Perform(WindowSteps{Click("opt4_1"), Click("opt5_1"), Type("txt1_0", "100"), Type("txt1_1", "10"),
                        Type("txt1_2", "30")});
    saveFile->QueueAnswer(Path(QStringLiteral("plain")));
    SaveSheet();
    QVERIFY(QFileInfo::exists(Path(QStringLiteral("plain.pdf"))));
    QVERIFY(!QFileInfo::exists(Path(QStringLiteral("plain"))));
}

void TestCalculationSheetPdf::tellsWhenTheFileCannotBeWritten()
{
    Open(QStringLiteral("thickness"));
    Perform(WindowSteps{Click("opt4_1"), Click("opt5_1"), Type("txt1_0", "100"), Type("txt1_1", "10"),
                        Type("txt1_2", "30")});
    const QString path = Path(QStringLiteral("missing-folder/sheet.pdf"));
    saveFile->QueueAnswer(path);
    SaveSheet();
    QCOMPARE(messages->Shown(),
             QList<ShownMessage>({{QStringLiteral("お知らせ:"), MessageIcon::Information,
                                   QStringLiteral("計算書を保存できませんでした。\r") + path +
                                       QStringLiteral("\rNo such file or directory")}}));
    QVERIFY(!QFileInfo::exists(path));
}

void TestCalculationSheetPdf::bareNameAsksBeforeReplacing_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("sheet, keep it") << "men62"
                                    << "report.pdf" << int(QMessageBox::No) << false;
    QTest::newRow("sheet, replace it") << "men62"
                                       << "report.pdf" << int(QMessageBox::Yes) << true;
    QTest::newRow("case file, keep it") << "men64"
                                        << "report.tesvali" << int(QMessageBox::No) << false;
    QTest::newRow("case file, replace it") << "men64"
                                           << "report.tesvali" << int(QMessageBox::Yes) << true;
}

// In the real save dialog, "report" typed beside an existing report.pdf (or report.tesvali for the
// case) is that file: replacing it is asked first, and only a Yes writes it.
void TestCalculationSheetPdf::bareNameAsksBeforeReplacing()
{
    QFETCH(QString, item);
    QFETCH(QString, file);
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    Open(QStringLiteral("thickness"));
    Perform(WindowSteps{Click("opt4_1"), Click("opt5_1"), Type("txt1_0", "100"), Type("txt1_1", "10"),
                        Type("txt1_2", "30")});
    const QString path = Path(file);
    const QByteArray old("the earlier report");
    {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        QCOMPARE(earlier.write(old), old.size());
    }
    saveFile.reset(); // the real dialog
    // A saved case goes into the recent files: kept in this test's folder, not the user's.
    qputenv("XDG_CONFIG_HOME", Path(QStringLiteral("config")).toLocal8Bit());
    // The title block before it is taken as offered, as ScriptedSaveFile takes it.
    SetSheetTitleHandler([](CaseTitleBlock&, CaseDesign&) { return true; });
    QString question;
    bool typed = false;
    QTimer user;
    connect(&user, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (typed) { // asked and answered, or never asked: the dialog is done with
            dialog->reject();
            return;
        }
        typed = true;
        dialog->setDirectory(folder->path());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->clear();
        QTest::keyClicks(name, QStringLiteral("report"));
        QTimer::singleShot(100, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            question = box->text();
            box->button(QMessageBox::StandardButton(answer))->click();
        });
        QTest::keyClick(name, Qt::Key_Return);
    });
    user.start(50);
    Get<QAction>(item)->trigger();
    user.stop();
    QVERIFY2(question.contains(file), qPrintable(question));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray now = written.readAll();
    QCOMPARE(now == old, !replaced);
    if (replaced)
        QVERIFY(now.size() > old.size());
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList{file});
    QVERIFY(messages->Shown().isEmpty());
}

void TestCalculationSheetPdf::fullDiskLosesNothing_data()
{
    QTest::addColumn<bool>("replacing");
    QTest::newRow("new file") << false;
    QTest::newRow("replaced file") << true;
}

// A save on a full disk is told with the path and the reason, leaves an earlier sheet as it was
// and no partial file.
void TestCalculationSheetPdf::fullDiskLosesNothing()
{
    QFETCH(bool, replacing);
    FullFilesystem disk;
    QString why;
    if (!disk.Mount(&why))
        QSKIP(qPrintable(why));
    Open(QStringLiteral("thickness"));
    Perform(WindowSteps{Click("opt4_1"), Click("opt5_1"), Type("txt1_0", "100"), Type("txt1_1", "10"),
                        Type("txt1_2", "30")});
    const QString path = disk.FilePath(QStringLiteral("sheet.pdf"));
    const QByteArray old("the earlier sheet");
    if (replacing) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), old.size());
    }
    QVERIFY(disk.Fill());
    saveFile->QueueAnswer(path);
    SaveSheet();
    QCOMPARE(messages->Shown(),
             QList<ShownMessage>({{QStringLiteral("お知らせ:"), MessageIcon::Information,
                                   QStringLiteral("計算書を保存できませんでした。\r") + path +
                                       QStringLiteral("\rNo space left on device")}}));
    QCOMPARE(disk.Files(), replacing ? QStringList{QStringLiteral("sheet.pdf")} : QStringList());
    if (replacing) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
    }
}

// A thickness result is judged by the design stress it was computed for and, for a thick wall, by
// the largest von Mises stress of the wall it designed. Thick, external p2 = 10 kgf/mm^2,
// d2 = 100, σ = 30 kgf/mm^2 (|σt| at r2): r1² = r2² (σ − p2) / (σ + p2) = 1250, and the bore,
// where σr = 0 and σz = 0, has σt = −2 p2 r2² / (r2² − r1²) = −40, so von Mises 40 there.
void TestCalculationSheetPdf::thicknessVerdict_data()
{
    QTest::addColumn<WindowSteps>("steps");
    QTest::addColumn<QString>("allowable");
    QTest::addColumn<QStringList>("verdicts");
    const WindowSteps thick{Click("opt4_1"), Click("opt5_1"), Type("txt1_0", "100"), Type("txt1_1", "10"),
                            Type("txt1_2", "30")};
    QTest::newRow("thick, both within") << thick << "45" << QStringList{"OK", "OK"};
    QTest::newRow("thick, the wall beyond") << thick << "35" << QStringList{"OK", "NG"};
    QTest::newRow("thick, both beyond") << thick << "25" << QStringList{"NG", "NG"};
    // Thin σa: the design stress alone (10 kgf/mm^2).
    const WindowSteps thin{Click("opt1_1"),      Click("opt7_3"),        Click("opt6_1"),
                           Click("opt8_1"),      Type("txt1_3", "1000"), Type("txt1_4", "1"),
                           Type("txt1_5", "10"), Type("txt1_6", "0.8"),  Type("txt1_7", "1")};
    QTest::newRow("thin σa, within") << thin << "10" << QStringList{"OK"};
    QTest::newRow("thin σa, beyond") << thin << "9.5" << QStringList{"NG"};
}

void TestCalculationSheetPdf::thicknessVerdict()
{
    QFETCH(WindowSteps, steps);
    QFETCH(QString, allowable);
    QFETCH(QStringList, verdicts);
    Open(QStringLiteral("thickness"));
    Perform(steps);
    SetSheetTitleHandler([&allowable](CaseTitleBlock&, CaseDesign& design) {
        design.allowable = allowable.toStdString();
        design.allowableUnit = PressureUnit::KgfPerMm2;
        return true;
    });
    const QString path = Path(QStringLiteral("verdict.pdf"));
    saveFile->QueueAnswer(path);
    SaveSheet();
    QVERIFY(QFileInfo::exists(path));
    const QString text = Poppler(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    const qsizetype at = text.indexOf(QStringLiteral("基準"));
    QVERIFY2(at >= 0, qPrintable(text));
    const QString review = text.mid(at);
    QStringList found;
    for (const QString& line : review.split(QLatin1Char('\n')))
        if (line.trimmed() == QLatin1String("OK") || line.trimmed() == QLatin1String("NG"))
            found << line.trimmed();
    QVERIFY2(found == verdicts, qPrintable(review));
    QVERIFY2(Squeezed(review).contains(Squeezed(QStringLiteral("板厚の計算に用いた設計応力"))),
             qPrintable(review));
    if (verdicts.size() == 2) {
        QVERIFY2(Squeezed(review).contains(Squeezed(QStringLiteral("最大は r = 35.35534 mm"))) &&
                     Squeezed(review).contains(Squeezed(QStringLiteral("40 kgf/mm^2"))),
                 qPrintable(review));
    }
    QCOMPARE(messages->Shown().size(), 0);
}

QTEST_MAIN(TestCalculationSheetPdf)
#include "tst_calculation_sheet_pdf.moc"
