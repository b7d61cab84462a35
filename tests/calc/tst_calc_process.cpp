// SPDX-License-Identifier: GPL-3.0-or-later
// tesvali-calc as a user's script runs it: malformed CSV gives exact error rows while every
// other row still comes out, sweeps tabulate, and each kind of ending has its own exit status
// and its own stream.
#include "support/lame_closed_form.h"

#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>

#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

namespace {

struct Run {
    int exitCode = -1;
    QByteArray out, err;
};

// The environment of a run: English words, which the rows below quote, unless a test asks for
// its own language settings (the variables given replace every one of LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG).
const QStringList kLanguageVariables{"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

QProcessEnvironment LanguageEnvironment(const QStringList& settings)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& variable : kLanguageVariables)
        env.remove(variable);
    for (const QString& setting : settings)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    return env;
}

Run RunCalc(const QStringList& arguments, const QByteArray& input = {}, const QString& outputFile = {},
            const QStringList& language = {"LC_ALL=en_US.UTF-8"})
{
    QProcess process;
    process.setProcessEnvironment(LanguageEnvironment(language));
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(QStringLiteral(TESVALI_CALC), arguments);
    process.write(input);
    process.closeWriteChannel(); // standard input is a pipe, not a terminal: nothing is asked
    if (!process.waitForFinished(60000))
        qFatal("tesvali-calc did not finish");
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Rows end in CRLF; a line break inside a field, written "⏎" here, is the LF of a message.
QByteArray Crlf(const QByteArray& lines)
{
    QByteArray text = lines;
    text.replace("\n", "\r\n");
    text.replace("⏎", "\n");
    return text;
}

const QByteArray kStressHeader =
    "status,symbol,value,result_unit,note,single,value_r,surface,title,text,error_number";

} // namespace

class TestCalcProcess : public QObject {
    Q_OBJECT
private slots:
    void malformedCsv_data();
    void malformedCsv();
    void batchDefaultsAndThickness();
    void sweep();
    void sweepHasNoJump_data();
    void sweepHasNoJump();
    void surfaceDisplacementFormula();
    void endings_data();
    void endings();
    void longInputKeepsOrder();
    void sweepNearTheEndsOfTheRange();
    void jsonIsValidUtf8_data();
    void jsonIsValidUtf8();
    void nulAndOverlongRecords();
    void oddBytesAmongPlainLines_data();
    void oddBytesAmongPlainLines();
    void lineNumbersAmongPlainLines_data();
    void lineNumbersAmongPlainLines();
    void failedWritesAreTold_data();
    void failedWritesAreTold();
    void language_data();
    void language();
    void missingOptionsAndSlips_data();
    void missingOptionsAndSlips();
    void terminalAnswers_data();
    void terminalAnswers();
    void jobsKeepTheOutput();
    void thicknessJsonNumbers();
};

void TestCalcProcess::malformedCsv_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected"); // rows after the header, LF for CRLF
    QTest::addColumn<int>("exitCode");

    const QByteArray good = "112,10,100,50,75\n";
    const QByteArray goodRow = "result,σt =,-19.25926,kgf/mm^2,,-19.25926,75,,,,\n";
    const QByteArray head = "code,p2,r2,r1,r\n";
    QTest::newRow("all good, BOM and CRLF")
        << QByteArray("\xEF\xBB\xBF" + Crlf(head + good + good))
        << QByteArray("2,112,10,100,50,75," + goodRow + "3,112,10,100,50,75," + goodRow) << 0;
    QTest::newRow("too few and too many fields")
        << QByteArray(head + "112,10,100\n" + good + "112,10,100,50,75,1\n" + good)
        << QByteArray("2,,,,,,error,,,,,,,,,3 fields where the header has 5,\n3,112,10,100,50,75," + goodRow +
                      "4,,,,,,error,,,,,,,,,6 fields where the header has 5,\n5,112,10,100,50,75," + goodRow)
        << 1;
    QTest::newRow("unterminated quote, rows after it still read")
        << QByteArray(head + good + "112,\"10,100,50,75\n" + good + good)
        << QByteArray("2,112,10,100,50,75," + goodRow + "3,,,,,,error,,,,,,,,,unterminated quoted field,\n" +
                      "4,112,10,100,50,75," + goodRow + "5,112,10,100,50,75," + goodRow)
        << 1;
    QTest::newRow("stray quotes")
        << QByteArray(head + "112,1\"0,100,50,75\n" + "112,\"10\"x,100,50,75\n" + good)
        << QByteArray("2,,,,,,error,,,,,,,,,quote inside an unquoted field,\n"
                      "3,,,,,,error,,,,,,,,,text after a closing quote,\n4,112,10,100,50,75," +
                      goodRow)
        << 1;
    QTest::newRow("quoted fields, doubled quote, blank line")
        << QByteArray(head + "\"112\",\"10\",100,50,\"75\"\n\n" + "112,\"1\"\"0\",100,50,75\n")
        << QByteArray("2,112,10,100,50,75," + goodRow +
                      "4,112,\"1\"\"0\",100,50,75,message,,,,,,,,Operation:,外圧(p2) "
                      "に半角数値を入力して下さい。,0\n")
        << 1;
    QTest::newRow("not UTF-8") << QByteArray(head + "112,\xff,100,50,75\n" + good)
                               << QByteArray("2,,,,,,error,,,,,,,,,not UTF-8,\n3,112,10,100,50,75," + goodRow)
                               << 1;
    QTest::newRow("unknown unit and code")
        << QByteArray("code,p2,r2,r1,r,p2-unit\n112,10,100,50,75,bar\n113,10,100,50,75,\n")
        << QByteArray(
               "2,112,10,100,50,75,bar,error,,,,,,,,,\"unknown unit 'bar' for --p2-unit (Pa, kgf/mm^2, "
               "psi, N/mm^2 or MPa)\",\n3,113,10,100,50,75,,error,,,,,,,,,\"unknown case code '113' (111, "
               "112, 114, 115, 116, 121, 122, 124, 125, 126, 131, 132, 135, 136, 222, 223, 224)\",\n")
        << 1;
    QTest::newRow("unanswered and answered questions")
        << QByteArray(
               "code,p1,r2,r1,keep-shape\n222,10,105.5,100,\n222,10,105.5,100,yes\n222,10,105.5,100,no\n")
        << QByteArray(
               "2,222,10,105.5,100,,question,,,,,,,,確認:,\"入力された数値では、厚肉円筒と判断されます。⏎"
               "薄肉円筒のまま計算しますか？\",0\n"
               "3,222,10,105.5,100,yes,result,σt =,181.8182,kgf/mm^2,本当は厚肉円筒,181.81818,,,,,\n"
               "4,222,10,105.5,100,no,message,,,,,,,,Operation:,厚肉円筒を選択して下さい。,0\n")
        << 1;
    QTest::newRow("refusal and failure rows")
        << QByteArray(head + good + "112,10,,50,75\n" + "112,10,100,50,75e39\n")
        << QByteArray(
               "2,112,10,100,50,75," + goodRow +
               "3,112,10,,50,75,message,,,,,,,,Operation:,外半径(r2) の値が不適切です。,0\n"
               "4,112,10,100,50,75e39,message,,,,,,,,Error: 6,不条理な操作により処理が中断されました。,6\n")
        << 1;
}

void TestCalcProcess::malformedCsv()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QFETCH(int, exitCode);
    const Run run = RunCalc({"batch", "stress", "--unit", "kgf/mm^2", "-"}, input);
    const QByteArray header = input.contains("p2-unit")      ? "line,code,p2,r2,r1,r,p2-unit,"
                              : input.contains("keep-shape") ? "line,code,p1,r2,r1,keep-shape,"
                                                             : "line,code,p2,r2,r1,r,";
    QCOMPARE(run.out, Crlf(header + kStressHeader + "\n" + expected));
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.err, QByteArray());
}

void TestCalcProcess::batchDefaultsAndThickness()
{
    const Run run = RunCalc({"batch", "thickness", "--stress-unit", "kgf/mm^2", "--p2-unit", "kgf/mm^2"},
                            "mode,d2,r1,d1,p2,stress,kind,eta,c,p1,p1-unit\n"
                            "thick,100,,,10,30,,,,,\n"
                            "thin,,,1000,,10,sa,0.8,1,1,kgf/mm^2\n"
                            "thick,100,50,,10,30,,,,,\n"
                            "thin,,,1000,,10,sq,,,1,\n");
    QCOMPARE(run.out,
             Crlf("line,mode,d2,r1,d1,p2,stress,kind,eta,c,p1,p1-unit,status,t,d2,d1,verdict,title,text,"
                  "error_number\n"
                  "2,thick,100,,,10,30,,,,,,result,14.64466,100,70.71068,,,,\n"
                  "3,thin,,,1000,,10,sa,0.8,1,1,kgf/mm^2,result,63.5,1127,1000,結果： 厚肉円筒,,,\n"
                  "4,thick,100,50,,10,30,,,,,,error,,,,,,\"give one size: --d2, --r2, --d1 or --r1\",\n"
                  "5,thin,,,1000,,10,sq,,,1,,error,,,,,,\"unknown stress kind 'sq' (s, st, sz or sa)\",\n"));
    QCOMPARE(run.exitCode, 1);

    // A header column that resembles an input's name is the caller's mistake (a column of the
    // user's own, unlike any input, passes through: tst_calc_case_files).
    const Run bad = RunCalc({"batch", "stress"}, "code,p2s\n112,1\n");
    QCOMPARE(bad.exitCode, 2);
    QCOMPARE(bad.out, QByteArray());
    QVERIFY(bad.err.contains("unknown column 'p2s'"));
}

void TestCalcProcess::sweep()
{
    const Run run = RunCalc({"stress", "112", "--p2", "10", "--r2", "100", "--r1", "50", "--r", "50:100:6",
                             "--unit", "kgf/mm^2"});
    QCOMPARE(run.out, Crlf("r," + kStressHeader + "\n" +
                           "50,message,,,,,,,,Operation:,計算位置(r) の値が不適切です。,0\n"
                           "60,result,σt =,-22.59259,kgf/mm^2,,-22.592592,60,,,,\n"
                           "70,result,σt =,-20.13605,kgf/mm^2,,-20.136055,70,,,,\n"
                           "80,result,σt =,-18.54167,kgf/mm^2,,-18.541666,80,,,,\n"
                           "90,result,σt =,-17.44856,kgf/mm^2,,-17.448559,90,,,,\n"
                           "100,question,,,,,,,,確認:,\"外半径(r2) と 計算位置(r) は同等です。⏎r=r2 "
                           "と判断して良いですか？\",0\n"));
    QCOMPARE(run.exitCode, 1);

    const Run decimals = RunCalc({"stress", "124", "--p1", "0.1:0.3:3", "--r2", "100", "--r1", "50"});
    QVERIFY2(decimals.out.contains("\r\n0.2,result,") && decimals.out.contains("\r\n0.3,result,"),
             decimals.out);
    QCOMPARE(decimals.exitCode, 0);
}

// A sweep across the wall follows the Lamé solution (written out in the test) at every row, the
// wall surfaces included: a both-pressure code from r1 to r2, and single-pressure codes up to r2
// with r = r2 accepted. Each row says where its value stands.
void TestCalcProcess::sweepHasNoJump_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("quantity"); // StressQuantity
    QTest::addColumn<double>("p1");
    QTest::addColumn<double>("p2");
    const QStringList wall{"--r2", "100", "--r1", "50", "--unit", "kgf/mm^2", "--E", "21000", "--nu", "0.3"};
    const QStringList typed{"--r-is-r2", "yes"};
    const int st = int(StressQuantity::CircumferentialStress), u = int(StressQuantity::Displacement),
              tau = int(StressQuantity::ShearStress), sr = int(StressQuantity::RadialStress);
    QTest::newRow("132 over the wall")
        << (QStringList{"stress", "132", "--p1", "10", "--p2", "4", "--r", "50:100:51"} + wall) << st << 10.0
        << 4.0;
    QTest::newRow("136 over the wall")
        << (QStringList{"stress", "136", "--p1", "10", "--p2", "4", "--r", "50:100:51"} + wall) << u << 10.0
        << 4.0;
    QTest::newRow("122 up to r2") << (QStringList{"stress", "122", "--p1", "10", "--r", "51:100:50"} + wall +
                                      typed)
                                  << st << 10.0 << 0.0;
    QTest::newRow("121 up to r2") << (QStringList{"stress", "121", "--p1", "10", "--r", "51:100:50"} + wall +
                                      typed)
                                  << sr << 10.0 << 0.0;
    QTest::newRow("125 up to r2") << (QStringList{"stress", "125", "--p1", "10", "--r", "51:100:50"} + wall +
                                      typed)
                                  << tau << 10.0 << 0.0;
    QTest::newRow("126 up to r2") << (QStringList{"stress", "126", "--p1", "10", "--r", "51:100:50"} + wall +
                                      typed)
                                  << u << 10.0 << 0.0;
    QTest::newRow("112 up to r2") << (QStringList{"stress", "112", "--p2", "10", "--r", "51:100:50"} + wall +
                                      typed)
                                  << st << 0.0 << 10.0;
    QTest::newRow("116 up to r2") << (QStringList{"stress", "116", "--p2", "10", "--r", "51:100:50"} + wall +
                                      typed)
                                  << u << 0.0 << 10.0;
}

void TestCalcProcess::sweepHasNoJump()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, quantity);
    QFETCH(double, p1);
    QFETCH(double, p2);
    LameWall wall;
    wall.p1 = p1;
    wall.p2 = p2;
    wall.r1 = 50;
    wall.r2 = 100;
    wall.E = 21000;
    wall.nu = 0.3L;
    const Run run = RunCalc(arguments);
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    QCOMPARE(lines.first().trimmed(), "r," + kStressHeader);
    QVERIFY(lines.size() >= 51);
    for (qsizetype k = 1; k < lines.size(); ++k) {
        const QList<QByteArray> cells = lines[k].trimmed().split(',');
        QCOMPARE(cells.size(), 12);
        QCOMPARE(cells[1], QByteArray("result"));
        const double r = cells[0].toDouble(), value = cells[6].toDouble();
        const double exact = double(LameValue(StressQuantity(quantity), wall, r));
        QVERIFY2(std::fabs(value - exact) <= 4e-7 * std::fabs(exact) + 1e-12,
                 lines[k] + " against " + QByteArray::number(exact, 'g', 12));
        QCOMPARE(cells[7].toDouble(), r);
        QCOMPARE(cells[8], r == 50 ? QByteArray("r1") : r == 100 ? QByteArray("r2") : QByteArray());
    }
    QVERIFY(lines.last().startsWith("100,result,"));
}

// The surface displacement is a product of two fractions: on the terminal the "*" stands in the
// gap between them, and each numerator is centred over its own denominator.
void TestCalcProcess::surfaceDisplacementFormula()
{
    for (const char* code : {"116", "126"}) {
        const Run run = RunCalc({"stress", code, "--p1", "10", "--p2", "10", "--r2", "100", "--r1", "50",
                                 "--E", "21000", "--nu", "0.3", "--formula"});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
        QVERIFY2(lines.size() >= 6, run.out);
        const QString &top = lines[2], &bar = lines[3], &bottom = lines[4];
        const qsizetype star = bar.indexOf(QLatin1Char('*'));
        const QRegularExpression word(QStringLiteral("\\S+( \\S+)?"));
        const QRegularExpressionMatch left = word.match(top), right = word.match(top, left.capturedEnd());
        const QRegularExpressionMatch e = word.match(bottom),
                                      denominator = word.match(bottom, e.capturedEnd());
        QVERIFY2(left.hasMatch() && right.hasMatch() && e.hasMatch() && denominator.hasMatch(), run.out);
        QVERIFY2(left.capturedEnd() < star && star < right.capturedStart(), run.out);
        QVERIFY2(e.capturedEnd() < star && star < denominator.capturedStart(), run.out);
        const auto centre = [](const QRegularExpressionMatch& m) {
            return (m.capturedStart() + m.capturedEnd()) / 2.0;
        };
        QVERIFY2(std::fabs(centre(left) - centre(e)) <= 1, run.out);
        QVERIFY2(std::fabs(centre(right) - centre(denominator)) <= 1, run.out);
    }
}

void TestCalcProcess::endings_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("json");   // the object on stdout with --json
    QTest::addColumn<QString>("stderr"); // a line of the plain run's stderr, empty: nothing
    QTest::newRow("result")
        << QStringList{"stress", "122", "--p1", "10", "--r2", "100", "--r1", "50"} << 0
        << R"J({"code":122,"symbol":"σt =","value":"16.66667","unit":"N/mm^2","note":"","single":16.666668,"r":50,"surface":"r1"})J"
        << "";
    QTest::newRow("refused")
        << QStringList{"stress", "122", "--p1=", "--r2", "100", "--r1", "50"} << 1
        << R"J({"title":"Operation:","text":"内圧(p1) の値が不適切です。","error_number":0})J"
        << "Operation: 内圧(p1) の値が不適切です。";
    QTest::newRow("failed run")
        << QStringList{"thickness", "thick", "--d2", "100", "--p2", "1", "--stress", "1"} << 1
        << R"J({"title":"Error: 11","text":"計算過程に０が入ってしまうか、\nべき乗出来ない数値が発生しています。\n入力が正しいか確認して下さい。","error_number":11})J"
        << "Error: 11 計算過程に０が入ってしまうか、";
    QTest::newRow("unanswered")
        << QStringList{"stress", "112", "--p2", "1", "--r2", "105", "--r1", "100"} << 3
        << R"J({"title":"確認:","text":"入力された数値では、薄肉円筒と判断されます。\n厚肉円筒のまま計算しますか？","error_number":0})J"
        << "tesvali-calc: unanswered; give --keep-shape yes|no";
    QTest::newRow("unknown option")
        << QStringList{"stress", "112", "--p3", "1"} << 2
        << R"J({"title":"tesvali-calc","text":"unknown option --p3 for stress; did you mean --p2?","error_number":0})J"
        << "tesvali-calc: unknown option --p3 for stress; did you mean --p2?";
    QTest::newRow("unknown unit")
        << QStringList{"stress", "112", "--unit", "bar"} << 2
        << R"J({"title":"tesvali-calc","text":"unknown unit 'bar' for --unit (Pa, kgf/mm^2, psi, N/mm^2 or MPa)","error_number":0})J"
        << "tesvali-calc: unknown unit 'bar' for --unit (Pa, kgf/mm^2, psi, N/mm^2 or MPa)";
    QTest::newRow("two ranges")
        << QStringList{"stress", "112", "--r", "1:2:3", "--r2", "1:2:3"} << 2
        << R"J({"title":"tesvali-calc","text":"only one input can be a range","error_number":0})J"
        << "tesvali-calc: only one input can be a range";
    QTest::newRow("missing file")
        << QStringList{"batch", "stress", "/nonexistent/cases.csv"} << 4 << QString()
        << "tesvali-calc: cannot open /nonexistent/cases.csv: No such file or directory";
    QTest::newRow("both radius and diameter")
        << QStringList{"stress", "112", "--r2", "1", "--d2", "2"} << 2
        << R"J({"title":"tesvali-calc","text":"give --r2 or --d2, not both","error_number":0})J"
        << "tesvali-calc: give --r2 or --d2, not both";
}

void TestCalcProcess::endings()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, json);
    QFETCH(QString, stderr);
    const Run plain = RunCalc(arguments);
    QCOMPARE(plain.exitCode, exitCode);
    if (stderr.isEmpty())
        QCOMPARE(plain.err, QByteArray());
    else
        QVERIFY2(QString::fromUtf8(plain.err).split(QLatin1Char('\n')).contains(stderr), plain.err);
    if (json.isEmpty())
        return;
    const Run withJson = RunCalc(arguments + QStringList{"--json"});
    QCOMPARE(withJson.exitCode, exitCode);
    QCOMPARE(QString::fromUtf8(withJson.out), json + "\n");
    QVERIFY(QJsonDocument::fromJson(withJson.out).isObject());
}

// Many rows through a pipe: one output row per input row, in order, whatever each one gives.
void TestCalcProcess::longInputKeepsOrder()
{
    QByteArray input = "code,p1,r2,r1,r\n";
    const int rows = 20000;
    for (int i = 0; i < rows; ++i)
        input += i % 7 == 3 ? "121,1,100,50,\"x\n" : "121," + QByteArray::number(i + 1) + ",100,50,\n";
    const Run run = RunCalc({"batch", "stress", "-"}, input);
    const QList<QByteArray> lines = run.out.split('\n');
    QCOMPARE(lines.size(), rows + 2); // the header, the rows, the empty text after the last break
    for (int i = 0; i < rows; ++i) {
        const QByteArray& line = lines[i + 1];
        QVERIFY2(line.startsWith(QByteArray::number(i + 2) + ","), line);
        if (i % 7 == 3)
            // The quote runs on to the next bad row's quote, and the lines between are read again.
            QVERIFY2(line.contains(",error,,,,,,,,,text after a closing quote,") ||
                         line.contains(",error,,,,,,,,,unterminated quoted field,"),
                     line);
        else
            QVERIFY2(line.contains(",result,σr =,-" + QByteArray::number(i + 1) + ",N/mm^2,"), line);
    }
    QVERIFY(!run.out.contains("inf") && !run.out.contains("nan"));
}

// A range whose span overflows still sweeps finite values, each a number the window reads back;
// the values are checked against the weighted ends computed here in long double.
void TestCalcProcess::sweepNearTheEndsOfTheRange()
{
    const struct {
        QString range;
        long double from, to;
        int count;
    } sweeps[] = {{"1e308:-1e308:3", 1e308L, -1e308L, 3},
                  {"1.7976931348623157e308:-1.7976931348623157e308:5", DBL_MAX, -DBL_MAX, 5},
                  {"-1.7976931348623157e308:1.7976931348623157e308:4", -DBL_MAX, DBL_MAX, 4}};
    for (const auto& sweep : sweeps) {
        const Run run = RunCalc({"stress", "124", "--p1", sweep.range, "--r2", "100", "--r1", "50"});
        QVERIFY2(!run.out.contains("inf") && !run.out.contains("nan"), run.out);
        QVERIFY2(!run.out.contains("半角数値"), run.out);
        const QList<QByteArray> rows = run.out.trimmed().split('\n').mid(1);
        QCOMPARE(rows.size(), sweep.count);
        for (int i = 0; i < sweep.count; ++i) {
            const long double t = static_cast<long double>(i) / (sweep.count - 1);
            const long double expected = sweep.from * (1 - t) + sweep.to * t;
            bool ok = false;
            const double value = rows[i].split(',').first().toDouble(&ok);
            QVERIFY2(ok, rows[i]);
            const long double tolerance = 1e-14L * static_cast<long double>(DBL_MAX);
            QVERIFY2(std::fabs(static_cast<long double>(value) - expected) <= tolerance, rows[i]);
        }
    }
    // The count limit is the one the message states; an end outside the double range is refused.
    for (const QString& range : {QStringLiteral("1:2:1000000000"), QStringLiteral("1e400:2:3"),
                                 QStringLiteral("1:-1e309:3"), QStringLiteral("1:2:0")}) {
        const Run run = RunCalc({"stress", "124", "--p1", range, "--r2", "100", "--r1", "50"});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        QVERIFY2(run.err.contains("from 1 to 999999999"), run.err);
    }
}

// Whatever bytes a value carries into a message, the JSON on stdout is valid UTF-8 for a strict
// reader; a byte that starts no character is shown as U+FFFD, and good characters stay.
void TestCalcProcess::jsonIsValidUtf8_data()
{
    // The arguments as printf formats (octal escapes): a shell hands the program their bytes as
    // they are, where QProcess would make them UTF-8 first.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("quoted"); // what the text must show of the value
    QTest::newRow("stray byte in a code") << QStringList{"stress", "1\\3772"} << QStringLiteral("'1\uFFFD2'");
    QTest::newRow("cut-off character in a unit")
        << QStringList{"stress", "112", "--unit", "\\343\\201"} << QStringLiteral("'\uFFFD\uFFFD'");
    QTest::newRow("overlong slash in an argument")
        << QStringList{"stress", "112", "x\\300\\257", "1"} << QStringLiteral("'x\uFFFD\uFFFD'");
    QTest::newRow("surrogate in a mode")
        << QStringList{"thickness", "\\355\\240\\200"} << QStringLiteral("'\uFFFD\uFFFD\uFFFD'");
    QTest::newRow("good Japanese kept") << QStringList{"thickness", "厚肉"} << QStringLiteral("'厚肉'");
}

void TestCalcProcess::jsonIsValidUtf8()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, quoted);
    QString script = QStringLiteral("exec \"$0\"");
    for (const QString& argument : arguments)
        script += argument.startsWith(QLatin1Char('-')) ? QStringLiteral(" '%1'").arg(argument)
                                                        : QStringLiteral(" \"$(printf '%1')\"").arg(argument);
    QProcess process;
    process.start(QStringLiteral("/bin/sh"), {"-c", script + " --json", QStringLiteral(TESVALI_CALC)});
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 2);
    const QByteArray out = process.readAllStandardOutput();
    nlohmann::json object;
    try {
        object = nlohmann::json::parse(out.toStdString());
    } catch (const nlohmann::json::exception& error) {
        QFAIL(qPrintable(QString::fromLatin1(error.what()) + ": " + out.toHex(' ')));
    }
    const QString text = QString::fromStdString(object.at("text").get<std::string>());
    QVERIFY2(text.contains(quoted), qPrintable(text));
}

// A NUL inside a field and a record past the size limit each give one error row; the rows after
// them come out at their own lines.
void TestCalcProcess::nulAndOverlongRecords()
{
    const QByteArray good = "112,10,100,50\n";
    const QByteArray goodRow = ",result,σt =,-26.66667,N/mm^2,,-26.666668,50,r1,,,\n";
    QByteArray input = "code,p2,r2,r1\n" + good + QByteArray("112,1\0,100,50\n", 14) + good;
    // Quoted, over several lines, longer than the limit of 1 MiB.
    input += "112,\"" + QByteArray(400000, '1') + "\n" + QByteArray(400000, '2') + "\r\n" +
             QByteArray(400000, '3') + "\",100,50\n" + good;
    input += "112," + QByteArray(1100000, '4') + ",100,50\n" + good; // unquoted, on one line
    const Run run = RunCalc({"batch", "stress", "-"}, input);
    QCOMPARE(run.out, Crlf("line,code,p2,r2,r1," + kStressHeader + "\n2,112,10,100,50" + goodRow +
                           "3,,,,,error,,,,,,,,,a NUL byte in a field,\n4,112,10,100,50" + goodRow +
                           "5,,,,,error,,,,,,,,,record too long,\n8,112,10,100,50" + goodRow +
                           "9,,,,,error,,,,,,,,,record too long,\n10,112,10,100,50" + goodRow));
    QCOMPARE(run.exitCode, 1);
}

// The reader takes the plain lines of what it has read without a look at each while no byte
// before them needs one; such a byte deep in a run of plain lines, at any place in a block of
// the reader's scan (the plain rows' lengths vary), still gives its own row's outcome, and the
// plain rows around it their results.
void TestCalcProcess::oddBytesAmongPlainLines_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QByteArray>("outcome");
    QTest::newRow("NUL") << QByteArray("112,1\0,100,50\n", 14)
                         << QByteArray(",error,,,,,,,,,a NUL byte in a field,");
    QTest::newRow("not UTF-8") << QByteArray("112,\xff,100,50\n") << QByteArray(",error,,,,,,,,,not UTF-8,");
    QTest::newRow("stray quote") << QByteArray("112,1\"0,100,50\n")
                                 << QByteArray(",error,,,,,,,,,quote inside an unquoted field,");
    QTest::newRow("full-width digits")
        << QByteArray("112,１０,100,50\n")
        << QByteArray(",message,,,,,,,,Operation:,外圧(p2) に半角数値を入力して下さい。,0\r");
    QTest::newRow("lone CR") << QByteArray("112,10,100\r50\n")
                             << QByteArray(",error,,,,,,,,,3 fields where the header has 4,");
}

void TestCalcProcess::oddBytesAmongPlainLines()
{
    QFETCH(QByteArray, row);
    QFETCH(QByteArray, outcome);
    QByteArray input = "code,p2,r2,r1\n";
    QList<bool> odd;
    for (int i = 0; i < 3000; ++i) {
        odd.append(i % 37 == 36);
        input += odd.back() ? row : "112," + QByteArray::number(1 + i % 1000) + ",100,50\n";
    }
    const Run run = RunCalc({"batch", "stress", "-"}, input);
    const QList<QByteArray> lines = run.out.split('\n');
    int line = 2, oddRows = 0;
    for (int i = 0; i < odd.size(); ++i, ++line) {
        const QByteArray& out = lines[line - 1];
        QVERIFY2(out.startsWith(QByteArray::number(line) + ","), out);
        if (odd[i]) {
            ++oddRows;
            QVERIFY2(out.contains(outcome), out);
            if (row.contains('\r'))
                ++line; // the lone CR ends a record: the rest of the line is a record of its own
        } else {
            QVERIFY2(out.contains(",result,σt =,"), out);
        }
    }
    QCOMPARE(oddRows, 3000 / 37);
}

// Runs of plain lines are handed on whole and cut into rows by the thread that evaluates them;
// blank lines (LF or CRLF), CRLF rows, rows with too few fields and a leading byte order mark
// among them, over many chunks of input, still give every row at its own line, on one thread
// and on several.
void TestCalcProcess::lineNumbersAmongPlainLines_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QString>("jobs");
    QTest::newRow("one job") << QByteArray() << "1";
    QTest::newRow("byte order mark, one job") << QByteArray("\xEF\xBB\xBF") << "1";
    QTest::newRow("byte order mark, three jobs") << QByteArray("\xEF\xBB\xBF") << "3";
    QTest::newRow("eight jobs") << QByteArray() << "8";
}

void TestCalcProcess::lineNumbersAmongPlainLines()
{
    QFETCH(QByteArray, start);
    QFETCH(QString, jobs);
    QByteArray input = start + "code,p2,r2,r1\n";
    QByteArray expected;
    long line = 2;
    for (int i = 0; i < 30000; ++i, ++line) {
        const QByteArray p2 = QByteArray::number(1 + i % 997);
        if (i % 11 == 5) {
            input += "\n";
        } else if (i % 23 == 7) {
            input += "\r\n";
        } else if (i % 53 == 0) {
            input += "112," + p2 + ",100\n";
            expected += QByteArray::number(line) + ",,,,,error,,,,,,,,,3 fields where the header has 4,\r\n";
        } else {
            input += "112," + p2 + ",100,50" + (i % 31 == 3 ? "\r\n" : "\n");
            expected += QByteArray::number(line) + ",112," + p2 + ",100,50,result,\r\n";
        }
    }
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(input);
    file.close();
    const Run run = RunCalc({"batch", "stress", "--jobs", jobs, file.fileName()});
    QCOMPARE(run.exitCode, 1);
    // Each row up to its status, and the status's own row kept apart: the result columns vary.
    QList<QByteArray> rows = run.out.split('\n');
    QCOMPARE(rows.takeFirst(), "line,code,p2,r2,r1," + kStressHeader + "\r");
    QCOMPARE(rows.takeLast(), QByteArray());
    const QList<QByteArray> expectedRows = expected.split('\n');
    QCOMPARE(rows.size(), expectedRows.size() - 1);
    for (qsizetype k = 0; k < rows.size(); ++k) {
        const QByteArray& want = expectedRows[k];
        const QByteArray& row = rows[k];
        if (want.contains(",result,")) {
            QVERIFY2(row.startsWith(want.left(want.indexOf(",result,") + 8)) && row.contains(",σt =,"), row);
        } else {
            QCOMPARE(row, want);
        }
    }
}

// Output that cannot be written is told with its own status, also for the help and the version.
void TestCalcProcess::failedWritesAreTold_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("help") << QStringList{"--help"} << QByteArray();
    QTest::newRow("version") << QStringList{"--version"} << QByteArray();
    QTest::newRow("one case") << QStringList{"stress", "122", "--p1", "10", "--r2", "100", "--r1", "50"}
                              << QByteArray();
    QTest::newRow("sweep") << QStringList{"stress", "122", "--p1", "1:2:3", "--r2", "100", "--r1", "50"}
                           << QByteArray();
    QTest::newRow("verify") << QStringList{"verify"} << QByteArray();
    // Output enough for chunks to be written by the threads that evaluated them.
    QTest::newRow("batch on four jobs") << QStringList{"batch", "stress", "--jobs", "4", "-"}
                                        << "code,p2,r2,r1\n" + QByteArray("112,10,100,50\n").repeated(20000);
}

void TestCalcProcess::failedWritesAreTold()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    const Run run = RunCalc(arguments, input, QStringLiteral("/dev/full"));
    QCOMPARE(run.exitCode, 4);
    QVERIFY2(run.err.contains("No space left on device"), run.err);
    // In Japanese the system's reason comes as text too, never as question marks.
    const Run japanese = RunCalc(arguments, input, QStringLiteral("/dev/full"), {});
    QCOMPARE(japanese.exitCode, 4);
    QVERIFY2(japanese.err.startsWith("tesvali-calc: 出力を書けません: ") && !japanese.err.contains('?'),
             japanese.err);
}

// The help, the usage errors and verify's words follow the environment's language in gettext's
// order, by the variables' names alone (no locale here is installed but C): Japanese by default
// and for C or POSIX, English where asked.
void TestCalcProcess::language_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<bool>("english");
    QTest::newRow("nothing set") << QStringList{} << false;
    QTest::newRow("LANG=C") << QStringList{"LANG=C"} << false;
    QTest::newRow("LC_ALL=POSIX") << QStringList{"LC_ALL=POSIX"} << false;
    QTest::newRow("LC_ALL=C.UTF-8 over LANG=en")
        << QStringList{"LC_ALL=C.UTF-8", "LANG=en_US.UTF-8"} << false;
    QTest::newRow("LANG=ja_JP.UTF-8") << QStringList{"LANG=ja_JP.UTF-8"} << false;
    QTest::newRow("LANG=en_US.UTF-8, not installed") << QStringList{"LANG=en_US.UTF-8"} << true;
    QTest::newRow("LC_MESSAGES before LANG")
        << QStringList{"LC_MESSAGES=en_GB.UTF-8", "LANG=ja_JP.UTF-8"} << true;
    QTest::newRow("LC_ALL before LC_MESSAGES")
        << QStringList{"LC_ALL=ja_JP.UTF-8", "LC_MESSAGES=en_GB"} << false;
    QTest::newRow("LANGUAGE first") << QStringList{"LANGUAGE=en", "LANG=de_DE.UTF-8"} << true;
    QTest::newRow("LANGUAGE list") << QStringList{"LANGUAGE=fr:ja:en", "LANG=en_US.UTF-8"} << false;
    QTest::newRow("LANGUAGE under C") << QStringList{"LANGUAGE=en", "LANG=C"} << false;
}

void TestCalcProcess::language()
{
    QFETCH(QStringList, settings);
    QFETCH(bool, english);
    const Run help = RunCalc({"--help"}, {}, {}, settings);
    QCOMPARE(help.exitCode, 0);
    const QString text = QString::fromUtf8(help.out);
    QVERIFY2(text.startsWith(english ? QStringLiteral("Usage:\n") : QStringLiteral("使い方:\n")), help.out);
    // The case list is the core's in both.
    QVERIFY(text.contains(
        QStringLiteral(": 111 112 114 115 116 121 122 124 125 126 131 132 135 136 222 223 224\n")));
    if (!english)
        for (const char* heading :
             {"One stress case", "Output", "Sweeps", "Batches", "Exit status", "Language"})
            QVERIFY2(!text.contains(QLatin1String("\n") + QLatin1String(heading) + QLatin1String("\n")),
                     heading);

    const Run usage = RunCalc({"stress", "112", "--r2", "1", "--r2", "2"}, {}, {}, settings);
    QCOMPARE(usage.exitCode, 2);
    QCOMPARE(QString::fromUtf8(usage.err),
             english ? QStringLiteral("tesvali-calc: --r2 is given twice\nTry 'tesvali-calc --help'.\n")
                     : QStringLiteral("tesvali-calc: --r2 が 2 回指定されています\n"
                                      "'tesvali-calc --help' で使い方を表示します。\n"));

    // verify's own words follow too, around the same values: the designed worked values are the
    // program's result texts, the same in every language.
    const Run verify = RunCalc({"verify"}, {}, {}, settings);
    QCOMPARE(verify.exitCode, 0);
    const QStringList lines = QString::fromUtf8(verify.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList englishLines =
        QString::fromUtf8(RunCalc({"verify"}).out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), englishLines.size());
    QCOMPARE(lines.first(),
             english ? QStringLiteral("regression: the designed worked values, compared as the text shown")
                     : QStringLiteral("回帰: 設計上の計算例、表示の文字列で比較"));
    QVERIFY2(QRegularExpression(english ? QStringLiteral("^(\\d+) of \\1 reference cases pass$")
                                        : QStringLiteral("^参照ケース (\\d+) 件のうち \\1 件が合格$"))
                 .match(lines.last())
                 .hasMatch(),
             qPrintable(lines.last()));
    const QRegularExpression shownValue(QStringLiteral("^      (?:expected|computed): (.+)$"));
    for (qsizetype i = 0; i < lines.size() && !englishLines[i].startsWith(QLatin1String("truth: ")); ++i)
        if (const auto value = shownValue.match(englishLines[i]); value.hasMatch())
            QVERIFY2(lines[i].endsWith(QLatin1String(": ") + value.captured(1)), qPrintable(lines[i]));
    if (english)
        return;
    // In Japanese no English word of verify's own is left: what stays is the sources' authors and
    // titles as published, the names of the standards, the symbols and units, the column of the
    // command that runs a case, and the program's own result texts (Operation:, Error:).
    const QStringList asPublished{"Design of Machine Elements",
                                  "A proposed standard set of problems to test finite element accuracy",
                                  "Finite Elements in Analysis and Design",
                                  "MacNeal and Harder",
                                  "industrialseparation.com",
                                  "S(test)",
                                  "float32"};
    const QStringList names{
        "Bhandari", "MacNeal", "Harder", "Lamé", "ASME", "UG",     "Appendix",  "JIS",  "MAWP",      "PT",
        "SB",       "CA",      "Di",     "Do",   "Ro",   "pi",     "max",       "ulp",  "mm",        "kgf",
        "Pa",       "MPa",     "psi",    "psig", "in",   "stress", "thickness", "code", "Operation", "Error"};
    const QRegularExpression word(QStringLiteral("[A-Za-zé]{2,}"));
    for (QString line : lines) {
        const QString shown = line;
        for (const QString& kept : asPublished)
            line.remove(kept);
        for (const QRegularExpressionMatch& match : word.globalMatch(line))
            QVERIFY2(names.contains(match.captured()), qPrintable(match.captured() + ": " + shown));
    }
}

// A case without an option it reads is a usage error naming the option (a value given empty is
// the window's empty box); a slip of the keyboard gets the name meant.
void TestCalcProcess::missingOptionsAndSlips_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("told"); // the line on stderr after "tesvali-calc: "
    QTest::newRow("pressure") << QStringList{"stress", "122", "--r2", "100", "--r1", "50"} << 2
                              << "missing --p1";
    QTest::newRow("outer size") << QStringList{"stress", "112", "--p2", "1", "--r1", "50"} << 2
                                << "missing --r2 or --d2";
    QTest::newRow("inner size, swept pressure")
        << QStringList{"stress", "112", "--p2", "1:2:3", "--d2", "50"} << 2 << "missing --r1 or --d1";
    QTest::newRow("position under both pressures")
        << QStringList{"stress", "131", "--p2", "1", "--p1", "2", "--r2", "100", "--r1", "50"} << 2
        << "missing --r or --d";
    QTest::newRow("Poisson's ratio") << QStringList{"stress", "116",  "--p2", "1",   "--r2",
                                                    "100",    "--r1", "50",   "--E", "2e4"}
                                     << 2 << "missing --nu";
    QTest::newRow("thick size") << QStringList{"thickness", "thick", "--p2", "1", "--stress", "10"} << 2
                                << "missing one size: --d2, --r2, --d1 or --r1";
    QTest::newRow("thin corrosion allowance")
        << QStringList{"thickness", "thin", "--d1",     "1000", "--p1",  "1",
                       "--kind",    "sa",   "--stress", "10",   "--eta", "0.8"}
        << 2 << "missing --c";
    QTest::newRow("unknown unit told before a missing option")
        << QStringList{"stress", "112", "--unit", "bar"} << 2
        << "unknown unit 'bar' for --unit (Pa, kgf/mm^2, psi, N/mm^2 or MPa)";
    QTest::newRow("given empty: the window's message")
        << QStringList{"stress", "112", "--p2", "1", "--r2", "", "--r1", "50"} << 1 << "";
    QTest::newRow("option slip") << QStringList{"stress", "112", "--unti", "psi"} << 2
                                 << "unknown option --unti for stress; did you mean --unit?";
    QTest::newRow("swapped letters") << QStringList{"thickness", "thin", "--stresss", "1"} << 2
                                     << "unknown option --stresss for thickness; did you mean --stress?";
    QTest::newRow("command slip") << QStringList{"thicknes", "thin"} << 2
                                  << "unknown command 'thicknes' (stress, thickness, batch or verify); did "
                                     "you mean thickness?";
    QTest::newRow("nothing near") << QStringList{"stress", "112", "--pressure", "1"} << 2
                                  << "unknown option --pressure for stress";
    QTest::newRow("jobs outside a batch")
        << QStringList{"stress", "112", "--jobs", "2"} << 2 << "unknown option --jobs for stress";
}

void TestCalcProcess::missingOptionsAndSlips()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, told);
    const Run run = RunCalc(arguments);
    QCOMPARE(run.exitCode, exitCode);
    if (exitCode == 2)
        QCOMPARE(QString::fromUtf8(run.err).section(QLatin1Char('\n'), 0, 0), "tesvali-calc: " + told);
    else
        QCOMPARE(run.err, QByteArray("Operation: 外半径(r2) の値が不適切です。\n"));
    QCOMPARE(run.out, QByteArray());
}

// The question on a real terminal (a pseudo-terminal from script(1)): y/n, yes/no and
// はい/いいえ answer it; anything else asks again.
void TestCalcProcess::terminalAnswers_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("はい") << QByteArray("はい\n") << 0;
    QTest::newRow("いいえ") << QByteArray("いいえ\n") << 1;
    QTest::newRow("Y") << QByteArray("Y\n") << 0;
    QTest::newRow("no, with blanks") << QByteArray(" no \n") << 1;
    QTest::newRow("asked again") << QByteArray("たぶん\nはい\n") << 0;
}

void TestCalcProcess::terminalAnswers()
{
    QFETCH(QByteArray, typed);
    QFETCH(int, exitCode);
    QProcess process;
    process.setProcessEnvironment(LanguageEnvironment({}));
    process.start(QStringLiteral("script"),
                  {"-qec", QStringLiteral(TESVALI_CALC " stress 112 --p2 1 --r2 105 --r1 100"), "/dev/null"});
    QVERIFY(process.waitForStarted());
    QByteArray shown;
    // Answers are typed once the question is on the screen, as a user would.
    QTRY_VERIFY_WITH_TIMEOUT((shown += process.readAllStandardOutput()).contains("[はい/いいえ, y/n]"),
                             20000);
    process.write(typed);
    QVERIFY(process.waitForFinished(20000));
    shown += process.readAllStandardOutput();
    QCOMPARE(process.exitCode(), exitCode);
    QVERIFY2(shown.contains(exitCode == 0 ? "σt = -21.51219 N/mm^2" : "薄肉円筒を選択して下さい。"), shown);
    QCOMPARE(shown.count("厚肉円筒のまま計算しますか？"), typed.count('\n'));
}

// Rows evaluated on several threads come out as on one, byte for byte: results, refusals,
// failures, questions and every kind of malformed record, over many chunks of rows, from a file
// and from a pipe.
void TestCalcProcess::jobsKeepTheOutput()
{
    const QByteArray kinds[] = {
        "112,10,,100,50,75,\n",            // result
        "222,,10,105.5,100,,\n",           // question, unanswered
        "222,,10,105.5,100,,yes\n",        // answered
        "112,10,,,50,75,\n",               // refusal
        "112,10,,100,50,75e39,\n",         // failed run
        "112,1\"0,,100,50,75,\n",          // stray quote
        "112,\"10\"x,,100,50,75,\n",       // text after a closing quote
        "112,10,,100\n",                   // too few fields
        "112,\xff,,100,50,75,\n",          // not UTF-8
        "\"121\",,\"2\r\n\",100,50,,\r\n", // a quoted line break, CRLF
        "121,,3,100,50,,\r",               // a lone CR ends the record
        "\n",                              // a blank line
    };
    QByteArray input = "code,p2,p1,r2,r1,r,keep-shape\n";
    for (int i = 0; i < 20000; ++i)
        input += i % 97 == 0 ? kinds[(i / 97) % std::size(kinds)] : kinds[0];
    input += "112,\"10,,100,50,75,\n"; // an unterminated quote at the end
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(input);
    file.close();

    const Run one = RunCalc({"batch", "stress", "--jobs", "1", file.fileName()});
    QCOMPARE(one.exitCode, 1);
    for (const QByteArray status : {",result,", ",message,", ",question,", ",error,"})
        QVERIFY2(one.out.count(status) > 0, status);
    for (const QStringList& arguments : {QStringList{"batch", "stress", "--jobs", "4", file.fileName()},
                                         {"batch", "--jobs=4", "stress", "-"}}) {
        const Run four = RunCalc(arguments, arguments.last() == "-" ? input : QByteArray());
        QCOMPARE(four.exitCode, one.exitCode);
        QVERIFY(four.out == one.out); // (QCOMPARE would print a megabyte)
        QCOMPARE(four.err, one.err);
    }
    const Run zero = RunCalc({"batch", "stress", "--jobs", "0", file.fileName()});
    QCOMPARE(zero.exitCode, 2);
    QVERIFY2(zero.err.contains("--jobs takes a number of threads from 1 to 256, not '0'"), zero.err);
}

// Thickness JSON gives its sizes as numbers beside the texts: the thin-wall hoop thickness
// t = p d1 / (2 σ) and the outer diameter d2 = d1 + 2 t, computed here in long double.
void TestCalcProcess::thicknessJsonNumbers()
{
    const Run run = RunCalc({"thickness", "thin", "--d1", "1000", "--p1", "1.5", "--stress", "7", "--json"});
    QCOMPARE(run.exitCode, 0);
    const nlohmann::json object = nlohmann::json::parse(run.out.toStdString());
    const long double t = 1.5L * 1000 / (2 * 7.0L), d2 = 1000 + 2 * t;
    for (const auto& [name, expected] :
         {std::pair{"t_single", t}, {"d2_single", d2}, {"d1_single", 1000.0L}}) {
        QVERIFY2(object.at(name).is_number(), name);
        const long double value = object.at(name).get<double>();
        QVERIFY2(std::fabs(value - expected) <= expected * 1e-6L, name); // single precision
    }
    QCOMPARE(QString::fromStdString(object.at("t").get<std::string>()), QStringLiteral("107.1429"));
}

QTEST_MAIN(TestCalcProcess)
#include "tst_calc_process.moc"
