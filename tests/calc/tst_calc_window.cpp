// SPDX-License-Identifier: GPL-3.0-or-later
// One table of cases, entered into the real windows as a user enters them and given to
// tesvali-calc as options: the result frame and the messages must show the same texts as the
// program's JSON output, and the program must stop where the window stops.
#include "common/number_text.h"
#include "stress/stress_cases.h"
#include "support/stress_window_driver.h"
#include "support/thickness_window_driver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>

namespace {

struct CalcRun {
    int exitCode = -1;
    QJsonObject json;
};

CalcRun RunCalc(const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice()); // not a terminal: nothing is asked
    process.start(QStringLiteral(TESVALI_CALC), arguments + QStringList{"--json", "--formula"});
    if (!process.waitForFinished(30000))
        qFatal("tesvali-calc did not finish");
    CalcRun run;
    run.exitCode = process.exitCode();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(process.readAllStandardOutput(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qFatal("tesvali-calc did not write one JSON object");
    run.json = document.object();
    return run;
}

QString WindowText(const QString& prompt)
{
    QString text = prompt;
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

const QStringList kUnits{"Pa", "kgf/mm^2", "psi", "N/mm^2"};

// A stress case: the rows' texts (p2, p1, r2, r1, r, E, ν; empty rows are not typed), the
// diameter marks of r2, r1 and r, whether the position is typed, the units of p2, p1, E and the
// output, and the answers to the questions that will be asked, in order.
struct StressCaseRow {
    int code;
    QStringList texts;
    QList<bool> diameters;
    bool typedPosition;
    QList<int> units;
    QList<int> answers; // kAnswerYes / kAnswerNo; the shape question comes before "r = r2?"
};

QStringList StressArguments(const StressCaseRow& c)
{
    QStringList args{"stress", QString::number(c.code)};
    const auto option = [&args](const QString& name, const QString& value) {
        if (!value.isEmpty())
            args << QStringLiteral("--") + name << value;
    };
    // Every box's text, empty ones too: an option given empty is the empty box.
    const auto text = [&args](const QString& name, const QString& value) {
        args << QStringLiteral("--") + name << value;
    };
    text("p2", c.texts[0]);
    text("p1", c.texts[1]);
    text(c.diameters[0] ? "d2" : "r2", c.texts[2]);
    text(c.diameters[1] ? "d1" : "r1", c.texts[3]);
    // Under both pressures the window's position box is open whatever the link.
    if (c.typedPosition || CaseOf(c.code).loading == StressLoading::Both)
        text(c.diameters[2] ? "d" : "r", c.texts[4]);
    text("E", c.texts[5]);
    text("nu", c.texts[6]);
    option("p2-unit", kUnits[c.units[0]]);
    option("p1-unit", kUnits[c.units[1]]);
    option("E-unit", kUnits[c.units[2]]);
    option("unit", kUnits[c.units[3]]);
    // The answers by question: a wall ratio that disagrees is asked first.
    const bool thin = CaseOf(c.code).thin;
    QList<int> answers = c.answers;
    const float r1 = c.texts[3].toFloat() / (c.diameters[1] ? 2 : 1);
    const float r2 = c.texts[2].toFloat() / (c.diameters[0] ? 2 : 1);
    const bool judgedThin = r2 - r1 <= float(double(r1) * 0.05);
    if (judgedThin != thin && !answers.isEmpty())
        option("keep-shape", answers.takeFirst() == kAnswerYes ? "yes" : "no");
    if (!answers.isEmpty())
        option("r-is-r2", answers.takeFirst() == kAnswerYes ? "yes" : "no");
    return args;
}

void EnterIntoStressWindow(StressWindowDriver& s, const StressCaseRow& c)
{
    s.ChooseCase(c.code);
    const bool single = CaseOf(c.code).position == PositionKind::SinglePressure;
    if (single && c.typedPosition)
        s.Choose("men31"); // the position is typed
    s.Choose("men32");     // each size its own diameter mark
    for (int k = 0; k < 3; ++k) {
        QCheckBox* mark = s.Diameter(k + 1);
        if (mark->isEnabled() && mark->isChecked() != c.diameters[k])
            s.Click(mark);
    }
    s.Choose("men33"); // input units chosen freely
    s.Click(QStringLiteral("opt5_%1").arg(c.units[3]));
    const char* unitGroups[] = {"opt4_1_%1", "opt4_2_%1", "opt4_3_%1"};
    for (int k = 0; k < 3; ++k) {
        QRadioButton* button = s.Option(QString::fromLatin1(unitGroups[k]).arg(c.units[k]));
        if (button->isEnabled())
            s.Click(button);
    }
    for (int row = 0; row < 7; ++row)
        if (s.Box(row)->isEnabled() && !c.texts[row].isEmpty())
            s.Type(row, c.texts[row]);
    for (const int answer : c.answers)
        s.messages.QueueAnswer(answer);
}

// A thickness case: thick (size box, pressure box, stress box) or thin; the boxes' texts.
struct ThicknessCaseRow {
    bool thin;
    QString size;      // d2, r2, d1 or r1
    QString pressure;  // p2 or p1
    QStringList texts; // size, pressure, stress, η, c
    int pressureUnit, stressUnit;
    int kind; // thin: 0 σ, 1 σt, 2 σz, 3 σa
};

} // namespace

Q_DECLARE_METATYPE(StressCaseRow)
Q_DECLARE_METATYPE(ThicknessCaseRow)

class TestCalcWindow : public QObject {
    Q_OBJECT
private slots:
    void stress_data();
    void stress();
    void thickness_data();
    void thickness();
    void closedRowRefusedAlike();
};

void TestCalcWindow::stress_data()
{
    QTest::addColumn<StressCaseRow>("c");
    const QStringList worked{"10", "10", "100", "50", "75", "21000", "0.3"};
    const QStringList both{"4", "10", "100", "50", "75", "21000", "0.3"};
    const QList<bool> radii{false, false, false};
    const QList<bool> diameters{true, true, true};
    const QList<int> kgf{1, 1, 1, 1};
    const QList<int> newtons{3, 3, 3, 3};
    for (const StressCase& steps : StressCases()) {
        const int code = steps.code;
        const QList<int> answers = steps.thin ? QList<int>{kAnswerYes} : QList<int>{};
        const QStringList& texts = steps.loading == StressLoading::Both ? both : worked;
        QTest::addRow("%d at r, kgf/mm^2", code) << StressCaseRow{code, texts, radii, true, kgf, answers};
        QTest::addRow("%d at r, N/mm^2", code) << StressCaseRow{code, texts, radii, true, newtons, answers};
        QTest::addRow("%d linked, diameters, Pa in psi", code)
            << StressCaseRow{code,         {"98066.5", "98066.5", "200", "100", "", "2.06e11", "0.3"},
                             diameters,    false,
                             {0, 0, 0, 2}, answers};
    }
    QTest::newRow("111 linked, psi in and out")
        << StressCaseRow{111, {"2", "", "200", "100", "", "", ""}, diameters, false, {2, 0, 0, 2}, {}};
    QTest::newRow("111 linked, psi in, Pa out")
        << StressCaseRow{111, {"2", "", "200", "100", "", "", ""}, diameters, false, {2, 0, 0, 0}, {}};
    QTest::newRow("121 linked, typed pressure bypass")
        << StressCaseRow{121, {"", "3.3", "200", "100", "", "", ""}, diameters, false, {0, 3, 0, 3}, {}};
    QTest::newRow("112 r = r2, yes") << StressCaseRow{
        112, {"10", "", "100", "50", "100", "", ""}, radii, true, kgf, {kAnswerYes}};
    QTest::newRow("125 r = r2, no") << StressCaseRow{
        125, {"", "10", "100", "50", "100", "", ""}, radii, true, kgf, {kAnswerNo}};
    QTest::newRow("111 d = d2, unanswered")
        << StressCaseRow{111, {"10", "", "200", "100", "200", "", ""}, diameters, true, kgf, {}};
    QTest::newRow("112 thin judged, no")
        << StressCaseRow{112, {"10", "", "105", "100", "", "", ""}, radii, false, kgf, {kAnswerNo}};
    QTest::newRow("112 thin judged, yes")
        << StressCaseRow{112, {"10", "", "105", "100", "", "", ""}, radii, false, kgf, {kAnswerYes}};
    QTest::newRow("223 thick judged, no")
        << StressCaseRow{223, {"", "10", "105.5", "100", "", "", ""}, radii, false, kgf, {kAnswerNo}};
    QTest::newRow("222 thick judged, unanswered")
        << StressCaseRow{222, {"", "10", "105.5", "100", "", "", ""}, radii, false, kgf, {}};
    QTest::newRow("empty outer diameter")
        << StressCaseRow{112, {"10", "", "", "", "", "", ""}, diameters, false, kgf, {}};
    QTest::newRow("outer radius 0.0")
        << StressCaseRow{112, {"10", "", "0.0", "50", "", "", ""}, radii, false, kgf, {}};
    QTest::newRow("equal radii") << StressCaseRow{112, {"10", "", "50", "50", "", "", ""}, radii, false, kgf,
                                                  {}};
    QTest::newRow("empty pressure") << StressCaseRow{
        121, {"", "", "100", "50", "", "", ""}, radii, false, kgf, {}};
    QTest::newRow("131 position at r1")
        << StressCaseRow{131, {"4", "10", "100", "50", "50", "", ""}, radii, true, kgf, {}};
    QTest::newRow("111 position at r1")
        << StressCaseRow{111, {"10", "", "100", "50", "50", "", ""}, radii, true, kgf, {}};
    QTest::newRow("135 position outside")
        << StressCaseRow{135, {"4", "10", "200", "100", "250", "", ""}, diameters, true, kgf, {}};
    QTest::newRow("empty position") << StressCaseRow{
        132, {"4", "10", "100", "50", "", "", ""}, radii, true, kgf, {}};
    QTest::newRow("116 empty ν, failure trap")
        << StressCaseRow{116, {"10", "", "100", "50", "", "21000", ""}, radii, false, kgf, {}};
    QTest::newRow("not a number while typing")
        << StressCaseRow{122, {"", "1..5", "100", "50", "75", "", ""}, radii, true, kgf, {}};
    QTest::newRow("overflow into Pa")
        << StressCaseRow{124, {"", "3e38", "100", "50", "", "", ""}, radii, false, {1, 1, 1, 0}, {}};
    QTest::newRow("exponent and sign") << StressCaseRow{
        132, {"-4e-1", "1.5e2", "1e2", "5e1", "6.25e1", "", ""}, radii, true, {2, 2, 2, 1}, {}};
}

void TestCalcWindow::stress()
{
    QFETCH(StressCaseRow, c);
    const CalcRun calc = RunCalc(StressArguments(c));
    StressWindowDriver s;
    EnterIntoStressWindow(s, c);
    s.Ans();

    if (calc.exitCode == 0) {
        QVERIFY(s.ResultBox()->isVisible());
        QCOMPARE(s.ResultBox()->text(), calc.json["value"].toString());
        QCOMPARE(s.ResultLabel(2)->text(), calc.json["unit"].toString());
        QCOMPARE(s.ResultLabel(1)->text(), calc.json["symbol"].toString());
        QCOMPARE(s.ResultLabel(3)->text(), calc.json["heading"].toString());
        const QString term = calc.json["term"].toString();
        QCOMPARE(s.ResultLabel(4)->isVisible(), !term.isEmpty());
        if (!term.isEmpty()) {
            QCOMPARE(s.ResultLabel(4)->text(), term);
        } else {
            QCOMPARE(s.ResultLabel(5)->text(), calc.json["numerator"].toString());
            QCOMPARE(s.ResultLabel(6)->text(), calc.json["denominator"].toString());
        }
        QCOMPARE(s.ResultLabel(7)->isVisible(), calc.json["star"].toBool());
        const QString note = calc.json["note"].toString();
        QCOMPARE(s.ResultLabel(8)->isVisible(), !note.isEmpty());
        if (!note.isEmpty())
            QCOMPARE(s.ResultLabel(8)->text(), note);
        // The stored single value is the one the window's text shows.
        QCOMPARE(QString::fromStdString(SingleToText(float(calc.json["single"].toDouble()))),
                 s.ResultBox()->text());
        return;
    }
    QVERIFY(!s.messages.Shown().isEmpty());
    if (calc.exitCode == 3) {
        // Unanswered: the window asked the same question (the script then answered it).
        const ShownMessage& question = s.messages.Shown().last().icon == MessageIcon::YesNo
                                           ? s.messages.Shown().last()
                                           : s.messages.Shown().first();
        QCOMPARE(question.icon, MessageIcon::YesNo);
        QCOMPARE(calc.json["title"].toString(), question.title);
        QCOMPARE(calc.json["text"].toString(), WindowText(question.prompt));
        return;
    }
    // The program stopped where the window stopped, with the same message.
    QCOMPARE(calc.exitCode, 1);
    QVERIFY(!s.ResultShown());
    const ShownMessage& last = s.messages.Shown().last();
    QCOMPARE(calc.json["title"].toString(), last.title);
    QCOMPARE(calc.json["text"].toString(), WindowText(last.prompt));
}

void TestCalcWindow::thickness_data()
{
    QTest::addColumn<ThicknessCaseRow>("c");
    QTest::newRow("thick d2") << ThicknessCaseRow{false, "d2", "p2", {"100", "10", "30", "", ""}, 1, 1, 0};
    QTest::newRow("thick r1, p1") << ThicknessCaseRow{false, "r1", "p1", {"50", "10", "30", "", ""}, 1, 1, 0};
    QTest::newRow("thick r2, thin verdict")
        << ThicknessCaseRow{false, "r2", "p2", {"50", "1", "30", "", ""}, 1, 1, 0};
    QTest::newRow("thick d1, Pa and psi")
        << ThicknessCaseRow{false, "d1", "p1", {"80", "9806650", "20000", "", ""}, 0, 2, 0};
    QTest::newRow("thick stress = pressure")
        << ThicknessCaseRow{false, "d2", "p2", {"100", "10", "10", "", ""}, 1, 1, 0};
    QTest::newRow("thick stress < pressure")
        << ThicknessCaseRow{false, "d2", "p2", {"100", "10", "5", "", ""}, 1, 1, 0};
    QTest::newRow("thick empty size")
        << ThicknessCaseRow{false, "d2", "p2", {"", "10", "30", "", ""}, 1, 1, 0};
    QTest::newRow("thick pressure 0")
        << ThicknessCaseRow{false, "d2", "p1", {"100", "0", "30", "", ""}, 1, 1, 0};
    QTest::newRow("thick lone e") << ThicknessCaseRow{false, "d2", "p2", {"100", "e", "30", "", ""}, 3, 3, 0};
    QTest::newRow("thin σ") << ThicknessCaseRow{true, "d1", "p1", {"1000", "1", "10", "", ""}, 1, 1, 0};
    QTest::newRow("thin σt, radius") << ThicknessCaseRow{true, "r1", "p1", {"500", "1", "10", "", ""},
                                                         1,    1,    1};
    QTest::newRow("thin σz, N/mm^2") << ThicknessCaseRow{true, "d1", "p1", {"1000", "1", "10", "", ""},
                                                         3,    3,    2};
    QTest::newRow("thin σa") << ThicknessCaseRow{true, "d1", "p1", {"1000", "1", "10", "0.8", "1"}, 1, 1, 3};
    QTest::newRow("thin σa, c 0") << ThicknessCaseRow{true, "d1", "p1", {"1000", "1", "10", "0.8", "0"},
                                                      1,    1,    3};
    QTest::newRow("thin σa, η 0.0") << ThicknessCaseRow{true, "d1", "p1", {"1000", "1", "10", "0.0", "1"},
                                                        1,    1,    3};
    QTest::newRow("thin empty stress")
        << ThicknessCaseRow{true, "d1", "p1", {"1000", "1", "", "", ""}, 1, 1, 0};
    QTest::newRow("thin stress 0.0") << ThicknessCaseRow{true, "d1", "p1", {"1000", "1", "0.0", "", ""},
                                                         1,    1,    1};
}

void TestCalcWindow::thickness()
{
    QFETCH(ThicknessCaseRow, c);
    QStringList args{"thickness", c.thin ? "thin" : "thick"};
    const auto option = [&args](const QString& name, const QString& value) {
        if (!value.isEmpty())
            args << QStringLiteral("--") + name << value;
    };
    // The texts of the boxes the window types into, empty ones too: an option given empty is
    // the empty box.
    const auto text = [&args](const QString& name, const QString& value) {
        args << QStringLiteral("--") + name << value;
    };
    text(c.size, c.texts[0]);
    text(c.pressure, c.texts[1]);
    text("stress", c.texts[2]);
    option(c.pressure + "-unit", kUnits[c.pressureUnit]);
    option("stress-unit", kUnits[c.stressUnit]);
    if (c.thin) {
        option("kind", QStringList{"s", "st", "sz", "sa"}[c.kind]);
        if (c.kind == 3) {
            text("eta", c.texts[3]);
            text("c", c.texts[4]);
        }
    }
    const CalcRun calc = RunCalc(args);

    ThicknessWindowDriver d;
    const bool diameter = c.size.startsWith(QLatin1Char('d'));
    if (!c.thin) {
        d.Click("opt1_0");
        d.Click(c.size.endsWith(QLatin1Char('2')) ? "opt2_0" : "opt2_1");
        if (!diameter)
            d.Click("chk1");
        d.Click(c.pressure == "p2" ? "opt3_0" : "opt3_1");
        d.Click(QStringLiteral("opt4_%1").arg(c.pressureUnit));
        d.Click(QStringLiteral("opt5_%1").arg(c.stressUnit));
        for (int k = 0; k < 3; ++k)
            d.Type(k, c.texts[k]);
    } else {
        d.Click("opt1_1");
        if (!diameter)
            d.Click("chk2");
        d.Click(QStringLiteral("opt6_%1").arg(c.pressureUnit));
        d.Click(QStringLiteral("opt7_%1").arg(c.kind));
        d.Click(QStringLiteral("opt8_%1").arg(c.stressUnit));
        for (int k = 0; k < 3; ++k)
            d.Type(3 + k, c.texts[k]);
        if (c.kind == 3) {
            d.Type(6, c.texts[3]);
            d.Type(7, c.texts[4]);
        }
    }
    d.Ans();

    const auto result = [&d](int k) { return d.ResultBox(k); };
    QLabel* verdict = d.Verdict();
    if (calc.exitCode == 0) {
        QVERIFY(d.messages.Shown().isEmpty());
        QVERIFY(result(0)->isVisible());
        QCOMPARE(result(0)->text(), calc.json["t"].toString());
        QCOMPARE(result(1)->text(), calc.json["d2"].toString());
        QCOMPARE(result(2)->text(), calc.json["d1"].toString());
        const QString expected = calc.json["verdict"].toString();
        QCOMPARE(verdict->isVisible(), !expected.isEmpty());
        if (!expected.isEmpty())
            QCOMPARE(verdict->text(), expected);
        return;
    }
    QCOMPARE(calc.exitCode, 1);
    QVERIFY(!result(0)->isVisible());
    QCOMPARE(d.messages.Shown().size(), 1);
    QCOMPARE(calc.json["title"].toString(), d.messages.Shown().first().title);
    QCOMPARE(calc.json["text"].toString(), WindowText(d.messages.Shown().first().prompt));
}

// A text typed while another case had its row open still counts: case 116 with E = "-", then case
// 111. The window keeps "Ans" and both ツール items from running, with the E message; tesvali-calc,
// given the same texts, stops with the same message.
void TestCalcWindow::closedRowRefusedAlike()
{
    const CalcRun calc = RunCalc({"stress", "111", "--r2", "100", "--r1", "50", "--p2", "10", "--E", "-"});
    QCOMPARE(calc.exitCode, 1);
    QCOMPARE(calc.json["text"].toString(), QStringLiteral("ヤング率(E) に半角数値を入力して下さい。"));

    StressWindowDriver s;
    s.ChooseCase(116);
    s.Type(5, QStringLiteral("-"));
    s.ChooseCase(111);
    QVERIFY(!s.Box(5)->isEnabled());
    if (s.Diameter(1)->isChecked())
        s.Click(s.Diameter(1)); // radii, as --r2 and --r1
    s.Type(0, QStringLiteral("10"));
    s.Type(2, QStringLiteral("100"));
    s.Type(3, QStringLiteral("50"));
    s.Ans();
    QVERIFY(!s.ResultShown());
    QVERIFY(!s.Button("cmd1")->isEnabled());
    const ShownMessage& last = s.messages.Shown().last();
    QCOMPARE(last.title, calc.json["title"].toString());
    QCOMPARE(WindowText(last.prompt), calc.json["text"].toString());

    auto* tools = s.window.findChild<QMenu*>(QStringLiteral("men60"));
    emit tools->aboutToShow();
    QVERIFY(!s.Item("men61")->isEnabled());
    QVERIFY(!s.Item("men62")->isEnabled());
    s.ChooseCase(116); // the E box opens again and is mended
    s.Type(5, QString());
    s.ChooseCase(111);
    emit tools->aboutToShow();
    QVERIFY(s.Item("men61")->isEnabled());
    QVERIFY(s.Item("men62")->isEnabled());
}

QTEST_MAIN(TestCalcWindow)
#include "tst_calc_window.moc"
