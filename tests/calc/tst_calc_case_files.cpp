// SPDX-License-Identifier: GPL-3.0-or-later
// tesvali-calc reads the case files the windows save: "run" prints what the window showed,
// "check" agrees on an untouched file and not on one whose record was changed, and a batch passes
// the user's own columns through while a typo of an input's name is refused. The windows save
// through their menu; tesvali-calc runs as a second process.
#include "common/case_file_ui.h"
#include "stress/stress_window.h"
#include "support/private_data_folder.h"
#include "support/scripted_messages.h"
#include "support/scripted_save_file.h"
#include "support/window_steps.h"
#include "thickness/code_thickness_window.h"
#include "thickness/materials_window.h"
#include "thickness/thickness_window.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>

namespace {

struct Ran {
    int status = -1;
    QString out, err;
};

// In English, where the environment asks for it (the default is Japanese).
Ran Calc(const QStringList& arguments, const QByteArray& input = {}, const QString& locale = "en_US.UTF-8")
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_MESSAGES", "LANG"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("LC_ALL"), locale);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TESVALI_CALC), arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QString Text(QWidget* window, const char* name)
{
    if (auto* label = window->findChild<QLabel*>(QLatin1String(name)))
        return label->text();
    return window->findChild<QLineEdit*>(QLatin1String(name))->text();
}

// Edits a saved case file as a hand edit would. False when it cannot be read or written.
bool EditCaseFile(const QString& path, const std::function<void(nlohmann::json& json)>& edit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    nlohmann::json json = nlohmann::json::parse(file.readAll().toStdString());
    file.close();
    edit(json);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = QByteArray::fromStdString(json.dump());
    return file.write(bytes) == bytes.size();
}

// Puts another recorded result into a case file; the one it recorded in *recorded.
bool ReplaceRecordedResult(const QString& path, const std::string& result, std::string* recorded)
{
    return EditCaseFile(path, [&](nlohmann::json& json) {
        *recorded = json["record"]["result"];
        json["record"]["result"] = result;
    });
}

} // namespace

class TestCalcCaseFiles : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    ScriptedMessages* messages = nullptr;
    QString answer;

    // Runs the steps in a fresh window of the kind and saves the case; returns the lines of the
    // result as the window shows them, in tesvali-calc's plain form.
    template <typename Window> QString SaveCase(const WindowSteps& steps, const QString& path)
    {
        Window window;
        window.show();
        PerformSteps(&window, steps);
        answer = path;
        window.template findChild<QAction*>(QStringLiteral("men64"))->trigger();
        if constexpr (std::is_same_v<Window, StressWindow>)
            return Text(&window, "lbla1") + ' ' + Text(&window, "txta1") + ' ' + Text(&window, "lbla2") +
                   '\n';
        else
            return QStringLiteral("板厚 = %1 mm\n外直径 = %2 mm\n内直径 = %3 mm\n")
                .arg(Text(&window, "txt2_0"), Text(&window, "txt2_1"), Text(&window, "txt2_2"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        UsePrivateDataFolder(); // the user's materials table is this test's own
        qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toLocal8Bit());
        SetCaseFileDialogHandler([this](bool, const QString&) { return answer; });
    }
    void cleanupTestCase() { SetCaseFileDialogHandler({}); }
    void init() { messages = new ScriptedMessages; }
    void cleanup() { delete messages; }

    void runPrintsWhatTheWindowShowed_data()
    {
        QTest::addColumn<bool>("stress");
        QTest::addColumn<WindowSteps>("steps");
        QTest::newRow("112 kgf/mm^2")
            << true << WindowSteps{Click("opt1_0"),       Click("opt2_0"),      Click("opt3_1"),
                                   Click("opt5_1"),       Type("txt4_0", "10"), Type("txt4_2", "200"),
                                   Type("txt4_3", "100"), Click("cmd1")};
        QTest::newRow("126 u, Pa")
            << true << WindowSteps{Click("opt1_0"),          Click("opt2_1"),       Click("opt3_5"),
                                   Type("txt4_1", "1e7"),    Type("txt4_2", "200"), Type("txt4_3", "100"),
                                   Type("txt4_5", "2.1e11"), Type("txt4_6", "0.3"), Click("cmd1")};
        // The wall-ratio question, answered Yes in the window, is answered from the file.
        QTest::newRow("222 thin, asked")
            << true << WindowSteps{Click("opt1_1"),      Click("opt3_1"),       Click("opt5_3"),
                                   Type("txt4_1", "10"), Type("txt4_2", "200"), Type("txt4_3", "100"),
                                   Click("cmd1")};
        QTest::newRow("thickness thick")
            << false << WindowSteps{Click("opt4_1"),      Click("opt5_1"),      Type("txt1_0", "100"),
                                    Type("txt1_1", "10"), Type("txt1_2", "30"), Click("cmd1")};
        QTest::newRow("thickness thin σa")
            << false << WindowSteps{Click("opt1_1"),      Click("opt6_1"),        Click("opt8_1"),
                                    Click("opt7_3"),      Type("txt1_3", "1000"), Type("txt1_4", "1"),
                                    Type("txt1_5", "10"), Type("txt1_6", "0.8"),  Type("txt1_7", "1"),
                                    Click("cmd1")};
    }
    void runPrintsWhatTheWindowShowed()
    {
        QFETCH(bool, stress);
        QFETCH(WindowSteps, steps);
        const QString path = folder.filePath(QStringLiteral("run.tesvali"));
        const QString shown =
            stress ? SaveCase<StressWindow>(steps, path) : SaveCase<ThicknessWindow>(steps, path);
        const Ran run = Calc({QStringLiteral("run"), path});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.startsWith(shown), qPrintable(run.out));

        const Ran json = Calc({QStringLiteral("run"), path, QStringLiteral("--json")});
        QCOMPARE(json.status, 0);
        const nlohmann::json object = nlohmann::json::parse(json.out.toStdString());
        const std::string value = object.contains("value") ? object["value"] : object["t"];
        QVERIFY2(shown.contains(QString::fromStdString(value)), json.out.toUtf8().constData());

        const Ran check = Calc({QStringLiteral("check"), path});
        QCOMPARE(check.status, 0);
        QVERIFY(check.out.endsWith(QStringLiteral("\nagree\n")));
    }

    // check tells a file whose recorded result was changed, and one it cannot read.
    void checkFindsChangedAndUnreadableFiles()
    {
        const QString path = folder.filePath(QStringLiteral("check.tesvali"));
        SaveCase<StressWindow>(WindowSteps{Click("opt1_0"), Click("opt2_1"), Click("opt3_0"), Click("opt5_1"),
                                           Type("txt4_1", "10"), Type("txt4_2", "200"), Type("txt4_3", "100"),
                                           Click("cmd1")},
                               path);
        std::string recorded;
        QVERIFY(ReplaceRecordedResult(path, "σr = -1 kgf/mm^2", &recorded));

        const Ran changed = Calc({QStringLiteral("check"), path});
        QCOMPARE(changed.status, 1);
        QCOMPARE(changed.out, QStringLiteral("recorded: σr = -1 kgf/mm^2\ncomputed: ") +
                                  QString::fromStdString(recorded) + QStringLiteral("\ndiffer\n"));

        const Ran missing = Calc({QStringLiteral("check"), folder.filePath(QStringLiteral("none.tesvali"))});
        QCOMPARE(missing.status, 4);
        QVERIFY(missing.err.contains(QStringLiteral("none.tesvali")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{\"format\": \"tesvali-case\", \"version\": 7}");
        file.close();
        const Ran newer = Calc({QStringLiteral("check"), path});
        QCOMPARE(newer.status, 4);
        QCOMPARE(
            newer.err,
            QStringLiteral("tesvali-calc: ") + path +
                QStringLiteral(": 形式の版 7 のファイルです。このプログラムが読めるのは版 1 までです。\n"));
        QCOMPARE(Calc({QStringLiteral("run"), path, QStringLiteral("--jsn")}).status, 2);

        // The program's own words are Japanese by default.
        const Ran japanese = Calc({QStringLiteral("check"), folder.filePath(QStringLiteral("none.tesvali"))},
                                  {}, QStringLiteral("C"));
        QCOMPARE(japanese.status, 4);
        QVERIFY2(japanese.err.contains(QStringLiteral("none.tesvali を開けません: ")),
                 qPrintable(japanese.err));
    }

    // A saved sheet is PDF/A-1b and carries its case: it opens in a fresh window as the case it
    // was made from, check agrees on it untouched and not once its embedded case was changed.
    void sheetCarriesItsCase()
    {
        const QString sheet = folder.filePath(QStringLiteral("sheet.pdf"));
        QString expected;
        {
            StressWindow window;
            window.show();
            PerformSteps(&window,
                         WindowSteps{Click("opt1_0"), Click("opt2_1"), Click("opt3_1"), Click("opt5_1"),
                                     Type("txt4_1", "10"), Type("txt4_2", "200"), Type("txt4_3", "100")});
            ScriptedSaveFile save;
            save.QueueAnswer(sheet);
            window.findChild<QAction*>(QStringLiteral("men62"))->trigger();
            expected = Text(&window, "lbla1") + ' ' + Text(&window, "txta1") + ' ' + Text(&window, "lbla2");
        }
        QVERIFY(QFile::exists(sheet));
        QCOMPARE(messages->Shown(), QList<ShownMessage>());

        // PDF/A-1b, as pdfinfo reads the file and its metadata; the metadata's date is the
        // document information's, as PDF/A asks.
        const auto pdfinfo = [&sheet](const QStringList& options) {
            QProcess process;
            process.start(QStringLiteral("pdfinfo"), options + QStringList{sheet});
            process.waitForFinished(30000);
            return QString::fromUtf8(process.readAllStandardOutput());
        };
        const QString info = pdfinfo({QStringLiteral("-isodates")});
        const QString meta = pdfinfo({QStringLiteral("-meta")});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("PDF version:\\s+1\\.4\\n"))),
                 qPrintable(info));
        QVERIFY2(meta.contains(QStringLiteral("pdfaid:part=\"1\" pdfaid:conformance=\"B\"")),
                 qPrintable(meta));
        const QString created =
            QRegularExpression(QStringLiteral("CreationDate:\\s+(\\S+)")).match(info).captured(1);
        QVERIFY2(!created.isEmpty() && meta.contains(QStringLiteral("xmp:CreateDate=\"%1\"").arg(created)),
                 qPrintable(info + meta));
        QVERIFY(meta.contains(QStringLiteral("<tesvali:case>{")));

        StressWindow reopened;
        reopened.show();
        QVERIFY(reopened.OpenCaseFile(sheet));
        QCOMPARE(messages->Shown(), QList<ShownMessage>());
        QCOMPARE(Text(&reopened, "lbla1") + ' ' + Text(&reopened, "txta1") + ' ' + Text(&reopened, "lbla2"),
                 expected);
        QCOMPARE(Text(&reopened, "txt4_1"), QStringLiteral("10"));

        const Ran untouched = Calc({QStringLiteral("check"), sheet});
        QCOMPARE(untouched.status, 0);
        QCOMPARE(untouched.out.section(QLatin1Char('\n'), 0, 0), QStringLiteral("recorded: ") + expected);

        // The internal pressure of the embedded case, changed in place.
        QFile file(sheet);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        const QByteArray from = "\"p1\": {\n      \"text\": \"10\"", to = "\"p1\": {\n      \"text\": \"20\"";
        QVERIFY(bytes.contains(from));
        bytes.replace(from, to);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        const Ran changed = Calc({QStringLiteral("check"), sheet});
        QCOMPARE(changed.status, 1);
        QVERIFY(changed.out.endsWith(QStringLiteral("\ndiffer\n")));
    }

    // A 規格による板厚 case saved from its window, and the sheet it files: run prints as "code"
    // prints the same case (and --json the same object), the thickness being the published or the
    // closed-form one; check agrees on the untouched files, not on a changed record or a changed
    // embedded pressure, and a file it cannot read is status 4.
    void codeCaseFiles_data()
    {
        QTest::addColumn<WindowSteps>("steps");
        QTest::addColumn<QStringList>("options"); // the same case for "tesvali-calc code"
        QTest::addColumn<double>("net");          // t net of the allowance, mm
        QTest::addColumn<double>("tolerance");    // on net, mm
        // The separator maker's worked example (industrialseparation.com, 2018): D 96 in,
        // P 100 psig, S 17,500 psi, E 0.85, CA 0.125 in give t = 0.3248 in.
        QTest::newRow("ASME published, psi")
            << WindowSteps{Click("opt2_2"),          Click("opt4_2"),         Type("txt1_0", "100"),
                           Type("txt1_1", "2438.4"), Type("txt1_2", "3.175"), Type("txt1_5", "17500"),
                           Type("txt1_8", "0.85"),   Type("txt1_9", "0.85"),  Click("cmd1")}
            << QStringList{"asme", "--p",  "100",  "--di", "2438.4", "--S",    "17500", "--E",
                           "0.85", "--Ec", "0.85", "--c",  "3.175",  "--unit", "psi"}
            << 0.3248 * 25.4 << 0.00005 * 25.4;
        // JIS B 8265 t = P Di / (2 σa η - 1.2 P) with Di = 1000 + 2 × 1 corroded, and the MAWP of
        // a 9 mm wall.
        QTest::newRow("JIS B 8265 with MAWP")
            << WindowSteps{Click("opt1_1"),        Type("txt1_0", "1"), Type("txt1_1", "1000"),
                           Type("txt1_2", "1"),    Type("txt1_3", "9"), Type("txt1_5", "103"),
                           Type("txt1_8", "0.95"), Click("cmd1")}
            << QStringList{"jis8265", "--p", "1",   "--di", "1000", "--c", "1",
                           "--tn",    "9",   "--S", "103",  "--E",  "0.95"}
            << static_cast<double>(1.0L * 1002 / (2 * 103 * 0.95L - 1.2L)) << 1e-9;
    }
    void codeCaseFiles()
    {
        QFETCH(WindowSteps, steps);
        QFETCH(QStringList, options);
        QFETCH(double, net);
        QFETCH(double, tolerance);
        const QString path = folder.filePath(QStringLiteral("code.tesvali"));
        const QString sheet = folder.filePath(QStringLiteral("code.pdf"));
        {
            CodeThicknessWindow window;
            window.show();
            PerformSteps(&window, steps);
            answer = path;
            window.findChild<QAction*>(QStringLiteral("men64"))->trigger();
            ScriptedSaveFile save;
            save.QueueAnswer(sheet);
            window.findChild<QAction*>(QStringLiteral("men62"))->trigger();
        }
        QCOMPARE(messages->Shown(), QList<ShownMessage>());

        const Ran code = Calc(QStringList{QStringLiteral("code")} + options);
        QCOMPARE(code.status, 0);
        const Ran run = Calc({QStringLiteral("run"), path});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, code.out);
        const Ran json = Calc({QStringLiteral("run"), path, QStringLiteral("--json")});
        QCOMPARE(json.status, 0);
        QCOMPARE(json.out, Calc(QStringList{QStringLiteral("code")} + options + QStringList{"--json"}).out);
        const double computed = nlohmann::json::parse(json.out.toStdString())["thickness"]["net"];
        QVERIFY2(std::fabs(computed - net) <= tolerance, qPrintable(QString::number(computed, 'g', 17)));

        for (const QString& file : {path, sheet}) {
            const Ran check = Calc({QStringLiteral("check"), file});
            QCOMPARE(check.err, QString());
            QCOMPARE(check.status, 0);
            QVERIFY2(check.out.startsWith(QStringLiteral("recorded: t = ")) &&
                         check.out.endsWith(QStringLiteral("\nagree\n")),
                     qPrintable(check.out));
        }

        std::string recorded;
        QVERIFY(ReplaceRecordedResult(path, "t = 1 mm", &recorded));
        const Ran changed = Calc({QStringLiteral("check"), path});
        QCOMPARE(changed.status, 1);
        QCOMPARE(changed.out, QStringLiteral("recorded: t = 1 mm\ncomputed: ") +
                                  QString::fromStdString(recorded) + QStringLiteral("\ndiffer\n"));

        // The sheet's embedded case with another design pressure.
        QFile pdf(sheet);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QByteArray bytes = pdf.readAll();
        pdf.close();
        const QByteArray from = "\"pressure\": {\n      \"text\": \"" + options[2].toUtf8() + '"';
        QVERIFY(bytes.contains(from));
        bytes.replace(from, "\"pressure\": {\n      \"text\": \"" + options[2].toUtf8() + "0\"");
        QVERIFY(pdf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        pdf.write(bytes);
        pdf.close();
        const Ran sheetChanged = Calc({QStringLiteral("check"), sheet});
        QCOMPARE(sheetChanged.status, 1);
        QVERIFY(sheetChanged.out.endsWith(QStringLiteral("\ndiffer\n")));

        // A field missing: named, and nothing is run.
        QVERIFY(EditCaseFile(path, [](nlohmann::json& json) { json["inputs"].erase("corrosionAllowance"); }));
        for (const char* command : {"run", "check"}) {
            const Ran broken = Calc({QLatin1String(command), path});
            QCOMPARE(broken.status, 4);
            QCOMPARE(broken.out, QString());
            QVERIFY2(broken.err.startsWith(QStringLiteral("tesvali-calc: ") + path) &&
                         broken.err.contains(QStringLiteral("inputs.corrosionAllowance")),
                     qPrintable(broken.err));
        }
    }

    // tesvali-calc code --material reads the table the window reads, the user's materials.json
    // included: the window's 表から and the command line give the same S (the linear
    // interpolation worked by hand), and a user file that cannot be used is told in the same
    // words, the shipped rows serving.
    void codeMaterialsAsTheWindow_data()
    {
        QTest::addColumn<QByteArray>("userTable"); // empty: none
        QTest::addColumn<int>("code");             // opt1's index
        QTest::addColumn<QString>("material");     // --material, and the row the window lists
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<QString>("allowable"); // S, N/mm^2: by hand from the table's points
        QTest::addColumn<QString>("notice");    // of the user file, after its path; empty: none
        // 118 + (100 − 118) × (170 − 40) / (300 − 40) = 109.
        QTest::newRow("user row, JIS B 8267")
            << QByteArray(R"({"format": 1, "allowables": [{"material": "SB410", "code": "jis8267",
                "source": "JIS B 8267 附属書（利用者の写し）", "points": [[40, 118], [300, 100]]}]})")
            << 2 << "SB410（利用者の表）"
            << "170"
            << "109" << QString();
        // A user row comes after the shipped rows of its column.
        QTest::newRow("shipped row before a user row")
            << QByteArray(R"({"format": 1, "allowables": [{"material": "SUS304HP own", "code": "jis8265",
                "source": "own copy", "points": [[40, 50], [300, 50]]}]})")
            << 1 << "SUS304HP / SUS304CP（板）"
            << "150"
            << "97" << QString();
        // 109 at 100 ℃ and 85 at 200 ℃ in the regulation's table: 97 halfway.
        QTest::newRow("unusable user file")
            << QByteArray(R"({"format": 1, "allowables": [{"material": "X", "code": "jis8265",
                "source": "", "points": [[40, 1]]}]})")
            << 1 << "SUS304HP / SUS304CP（板）"
            << "150"
            << "97" << QStringLiteral(" を使えません: allowables の 1 行目: 出典がありません");
    }
    void codeMaterialsAsTheWindow()
    {
        QFETCH(QByteArray, userTable);
        QFETCH(int, code);
        QFETCH(QString, material);
        QFETCH(QString, temperature);
        QFETCH(QString, allowable);
        QFETCH(QString, notice);
        const QString path = MaterialsWindow::UserTablePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(userTable);
        file.close();

        QString windowS, windowSource;
        {
            CodeThicknessWindow window;
            window.show();
            PerformSteps(&window, WindowSteps{Click(QStringLiteral("opt1_%1").arg(code)),
                                              Type("txt1_4", temperature)});
            auto* materials = window.findChild<QComboBox*>(QStringLiteral("cbo1"));
            const int row = materials->findText(material);
            QVERIFY2(row > 0, qPrintable(material));
            materials->setFocus();
            QTest::keyClick(materials, Qt::Key_Home);
            for (int i = 0; i < row; ++i)
                QTest::keyClick(materials, Qt::Key_Down);
            PerformSteps(&window, WindowSteps{Click("cmd3")});
            windowS = Text(&window, "txt1_5");
        }
        QCOMPARE(windowS, allowable);
        if (notice.isEmpty())
            QCOMPARE(messages->Shown(), QList<ShownMessage>());
        else
            QCOMPARE(messages->Shown().value(0).prompt, path + notice);

        const QString name = material.section(QStringLiteral("（"), 0, 0).section(QLatin1Char(' '), 0, 0);
        const QStringList codes{"asme", "jis8265", "jis8267"};
        const Ran run = Calc({QStringLiteral("code"), codes[code], QStringLiteral("--p"), QStringLiteral("1"),
                              QStringLiteral("--di"), QStringLiteral("1000"), QStringLiteral("--c"),
                              QStringLiteral("0"), QStringLiteral("--material"), name,
                              QStringLiteral("--temp"), temperature, QStringLiteral("--json")});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, notice.isEmpty() ? QString() : QStringLiteral("お知らせ: ") + path + notice + '\n');
        const nlohmann::json json = nlohmann::json::parse(run.out.toStdString());
        const std::string substituted = json["thickness"]["formulas"][0]["substituted"];
        QVERIFY2(QString::fromStdString(substituted).contains(QStringLiteral(" × %1 × ").arg(allowable)),
                 substituted.c_str());
        QVERIFY(QFile::remove(path));
    }

    // A batch's own columns pass through unchanged, anywhere in the row; typos are refused.
    void batchColumns_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected"); // the output, or the message on stderr
        QTest::newRow("id and memo")
            << QByteArray("id,code,p2,d2,d1,memo\r\nA-1,112,10,200,100,\"first, "
                          "\"\"quoted\"\"\"\r\nB-2,112,,200,100,\r\n")
            << 1
            << QStringLiteral(
                   "line,id,code,p2,d2,d1,memo,status,symbol,value,result_unit,note,single,value_r,surface,"
                   "title,text,"
                   "error_number\r\n"
                   "2,A-1,112,10,200,100,\"first, \"\"quoted\"\"\",result,σt =,-26.66667,N/mm^2,,"
                   "-26.666668,50,r1,,,\r\n"
                   "3,B-2,112,,200,100,,message,,,,,,,,Operation:,外圧(p2) の値が不適切です。,0\r\n");
        QTest::newRow("one edit from p2")
            << QByteArray("code,p3,d2,d1\n") << 2
            << QStringLiteral("unknown column 'p3' in the header; did you mean --p2?");
        QTest::newRow("another case")
            << QByteArray("code,P2,d2,d1\n") << 2
            << QStringLiteral("unknown column 'P2' in the header; did you mean --p2?");
        QTest::newRow("swapped") << QByteArray("code,2p,d2,d1\n") << 2
                                 << QStringLiteral("unknown column '2p' in the header; did you mean --p2?");
        QTest::newRow("one letter more")
            << QByteArray("codes,p2,d2,d1\n") << 2
            << QStringLiteral("unknown column 'codes' in the header; did you mean --code?");
        QTest::newRow("an output column") << QByteArray("code,p2,d2,d1,status\n") << 2
                                          << QStringLiteral("column 'status' is a column of the output");
    }
    void batchColumns()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, status);
        QFETCH(QString, expected);
        const Ran ran = Calc({QStringLiteral("batch"), QStringLiteral("stress")}, input);
        QCOMPARE(ran.status, status);
        if (status == 2)
            QCOMPARE(ran.err.section(QLatin1Char('\n'), 0, 0), QStringLiteral("tesvali-calc: ") + expected);
        else
            QCOMPARE(ran.out, expected);
    }
};

QTEST_MAIN(TestCalcCaseFiles)
#include "tst_calc_case_files.moc"
