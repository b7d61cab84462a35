// SPDX-License-Identifier: GPL-3.0-or-later
// "Ans" in the stress window: every case through the window, the questions, the refusals, the
// failure trap and what the result frame shows.
#include "stress/stress_cases.h"
#include "support/lame_closed_form.h"
#include "support/stress_window_driver.h"

#include <cmath>
#include <map>

namespace {

const QString kOperation = QStringLiteral("Operation:");

ShownMessage Unusable(const QString& caption)
{
    return {kOperation, MessageIcon::Exclamation, caption + QStringLiteral(" の値が不適切です。")};
}
ShownMessage Question(const QString& prompt)
{
    return {QStringLiteral("確認:"), MessageIcon::YesNo, prompt};
}
const QString kThinQuestion =
    QStringLiteral("入力された数値では、薄肉円筒と判断されます。\r厚肉円筒のまま計算しますか？");
const QString kThickQuestion =
    QStringLiteral("入力された数値では、厚肉円筒と判断されます。\r薄肉円筒のまま計算しますか？");

bool IsSinglePressureWithPosition(int code)
{
    return CaseOf(code).position == PositionKind::SinglePressure;
}

// The captions of the result frame per case: symbol, heading, numerator, denominator. A
// one-line formula has no denominator.
struct Captions {
    QString symbol, heading, numerator, denominator;
};
const std::map<int, Captions>& GeneralCaptions()
{
    static const std::map<int, Captions> captions{
        {111, {"σr =", "公式: σr =", "-p2 r2^2 ( r^2 - r1^2 )", "( r2^2 - r1^2 ) r^2"}},
        {112, {"σt =", "公式: σt =", "-p2 r2^2 ( r^2 + r1^2 )", "( r2^2 - r1^2 ) r^2"}},
        {114, {"σ =", "公式: σ =", "-p2 ( r2^2 + r1^2 )", "r2^2 - r1^2"}},
        {115, {"τr =", "公式: τr =", "-p2 r1^2 r2^2", "( r2^2 - r1^2 ) r^2"}},
        {116, {"u =", "公式: u =", "-p2 r2^2 ((1 - ν) r^2)+((1 + ν) r1^2)", "E (r2^2 - r1^2) r"}},
        {121, {"σr =", "公式: σr =", "-p1 r1^2 ( r2^2 - r^2 )", "( r2^2 - r1^2 ) r^2"}},
        {122, {"σt =", "公式: σt =", "p1 r1^2 ( r2^2 + r^2 )", "( r2^2 - r1^2 ) r^2"}},
        {124, {"σ =", "公式: σ =", "p1 ( r2^2 + r1^2 )", "r2^2 - r1^2"}},
        {125, {"τr =", "公式: τr =", "p1 r1^2 r2^2", "( r2^2 - r1^2 ) r^2"}},
        {126, {"u =", "公式: u =", "p1 r1^2 ((1 - ν) r^2)+((1 + ν) r2^2)", "E (r2^2 - r1^2) r"}},
        {131, {"σr =", "公式: σr =", "-[p1r1^2(r2^2-r^2)+p2r2^2(r^2-r1^2)]", "( r2^2 - r1^2 ) r^2"}},
        {132, {"σt =", "公式: σt =", "[p1r1^2(r2^2+r^2)-p2r2^2(r^2+r1^2)]", "( r2^2 - r1^2 ) r^2"}},
        {135, {"τr =", "公式: τr =", "( p1 - p2 ) r1^2 r2^2", "( r2^2 - r1^2 ) r^2"}},
        {136, {"u =", "公式: u =", "{p1r1^2[(1-ν)r^2)+((1+ν)r2^2]-p2...}", "E (r2^2 - r1^2) r"}},
        {222, {"σt =", "公式: σt =", "p1 r1", "t"}},
        {223, {"σz =", "公式: σz =", "p1 r1", "2 t"}},
        {224, {"σ =", "公式: σ =", "p1 d1", "2 t"}},
    };
    return captions;
}
const std::map<int, Captions>& SurfaceCaptions()
{
    static const std::map<int, Captions> captions{
        {111, {"σr =", "公式: σr(max) =", " -p2", ""}},
        {112, {"σt =", "公式: σt(max) =", "-2 p2 r2^2", "r2^2- r1^2"}},
        // B(115) is τr at r2, the smallest in the wall: no "(max)".
        {115, {"τr =", "公式: τr =", "-p2 r1^2", "r2^2 - r1^2"}},
        // Each fraction as evaluated: (-p2 r2 / E) (r2^2 + r1^2 - ν (r2^2 - r1^2)) / (r2^2 - r1^2).
        {116,
         {"外周の変位 u =", "公式: u =", "     -p2 r2      r2^2+r1^2-ν(r2^2-r1^2)",
          "E               r2^2-r1^2"}},
        {121, {"σr =", "公式: σr(max) =", " -p1", ""}},
        {122, {"σt =", "公式: σt(max) =", "p1 ( 1 + ( r1 / r2 )^2 )", "1 - ( r1 / r2 )^2"}},
        {125, {"τr =", "公式: τr(max) =", "p1 r2^2", "r2^2 - r1^2"}},
        // B(126) is u at the bore.
        {126,
         {"内周の変位 u =", "公式: u =", "     p1 r1       r2^2+r1^2+ν(r2^2-r1^2)",
          "E                r2^2-r1^2"}},
    };
    return captions;
}

// Checks the whole result frame against one result.
void VerifyResult(const StressWindowDriver& s, const QString& value, const QString& unit,
                  const Captions& captions, bool displacementAtSurface, const QString& note)
{
    QVERIFY(s.ResultBox()->isVisible());
    QCOMPARE(s.ResultBox()->text(), value);
    QCOMPARE(s.ResultBox()->palette().color(QPalette::Base),
             QApplication::palette().color(QPalette::Active, QPalette::Base));
    QVERIFY(s.ResultLabel(2)->isVisible());
    QCOMPARE(s.ResultLabel(2)->text(), unit);
    QVERIFY(s.ResultLabel(1)->isVisible());
    QCOMPARE(s.ResultLabel(1)->text(), captions.symbol);
    QVERIFY(s.ResultLabel(3)->isVisible());
    QCOMPARE(s.ResultLabel(3)->text(), captions.heading);
    const bool oneLine = captions.denominator.isEmpty();
    QCOMPARE(s.ResultLabel(4)->isVisible(), oneLine);
    QCOMPARE(s.ResultLabel(5)->isVisible(), !oneLine);
    QCOMPARE(s.ResultLabel(6)->isVisible(), !oneLine);
    QCOMPARE(s.FractionBar()->isVisible(), !oneLine);
    if (oneLine) {
        QCOMPARE(s.ResultLabel(4)->text(), captions.numerator);
    } else {
        QCOMPARE(s.ResultLabel(5)->text(), captions.numerator);
        QCOMPARE(s.ResultLabel(6)->text(), captions.denominator);
    }
    QCOMPARE(s.ResultLabel(7)->isVisible(), displacementAtSurface);
    QCOMPARE(s.ResultLabel(8)->isVisible(), !note.isEmpty());
    if (!note.isEmpty())
        QCOMPARE(s.ResultLabel(8)->text(), note);
}

// Radius wording in rows 2 to 4, then the worked inputs into every open row. kgf/mm^2 or
// N/mm^2 (the same quantities), chosen as output unit with the inputs following it.
void TypeWorkedInputs(const StressWindowDriver& s, int code, int unit)
{
    const bool both = CaseOf(code).loading == StressLoading::Both;
    const bool newtons = unit == 3;
    const QStringList texts{
        newtons ? (both ? "39.2266" : "98.0665") : (both ? "4" : "10"),
        newtons ? "98.0665" : "10",
        "100",
        "50",
        "75",
        newtons ? "205939.65" : "21000",
        "0.3",
    };
    for (int row = 0; row < 7; ++row)
        if (s.Box(row)->isEnabled())
            s.Type(row, texts[row]);
}

} // namespace

class TestStressRun : public QObject {
    Q_OBJECT
private slots:
    void everyCase_data();
    void everyCase();
    void positionAtOuterRadius_data();
    void positionAtOuterRadius();
    void surfaceValuesAgainstLame_data();
    void surfaceValuesAgainstLame();
    void wallRatioQuestions_data();
    void wallRatioQuestions();
    void emptyRadius_data();
    void emptyRadius();
    void radiiInWrongOrder_data();
    void radiiInWrongOrder();
    void positionRange_data();
    void positionRange();
    void emptyPressure();
    void failureTrap_data();
    void failureTrap();
    void typedPressureBypass_data();
    void typedPressureBypass();
    void resultStaysUntilCleared();
};

void TestStressRun::everyCase_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("surface");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("value");

    struct Worked {
        int code;
        const char* kgf;
        const char* newtons;
    };
    // Inputs p1 = 10, p2 = 10 (4 under both pressures), r1 = 50, r2 = 100, r = 75, E = 21000,
    // ν = 0.3 in kgf/mm^2; the same quantities typed and shown in N/mm^2. u is in mm either way.
    const Worked general[] = {
        {111, "-7.407407", "-72.64185"},
        {112, "-19.25926", "-188.8688"},
        {114, "-16.66667", "-163.4442"},
        {115, "-5.925926", "-58.11348"},
        {116, "-0.06084656", "-0.06084656"},
        {121, "-2.592592", "-25.42465"},
        {122, "9.259259", "90.80231"},
        {124, "16.66667", "163.4442"},
        {125, "5.925926", "58.11348"},
        {126, "0.03584656", "0.03584656"},
        {131, "-5.555555", "-54.48139"},
        {132, "1.555556", "15.25479"},
        {135, "3.555556", "34.86809"},
        {136, "0.01150794", "0.01150794"},
        {222, "10", "98.0665"},
        {223, "5", "49.03325"},
        {224, "10", "98.0665"},
    };
    const Worked surface[] = {
        {111, "-10", "-98.0665"},        {112, "-26.66667", "-261.5107"},
        {115, "-3.333333", "-32.68883"}, {116, "-0.06507936", "-0.06507936"},
        {121, "-10", "-98.0665"},        {122, "16.66667", "163.4442"},
        {125, "13.33333", "130.7553"},   {126, "0.0468254", "0.0468254"},
    };
    for (const Worked& row : general) {
        QTest::addRow("%d kgf/mm^2", row.code) << row.code << false << 1 << QString::fromLatin1(row.kgf);
        QTest::addRow("%d N/mm^2", row.code) << row.code << false << 3 << QString::fromLatin1(row.newtons);
    }
    for (const Worked& row : surface) {
        QTest::addRow("%d at the surface, kgf/mm^2", row.code)
            << row.code << true << 1 << QString::fromLatin1(row.kgf);
        QTest::addRow("%d at the surface, N/mm^2", row.code)
            << row.code << true << 3 << QString::fromLatin1(row.newtons);
    }
}

void TestStressRun::everyCase()
{
    QFETCH(int, code);
    QFETCH(bool, surface);
    QFETCH(int, unit);
    QFETCH(QString, value);
    StressWindowDriver s;
    s.ChooseCase(code);
    s.Click(s.Diameter(1));
    s.Click(QStringLiteral("opt5_%1").arg(unit));
    if (IsSinglePressureWithPosition(code) && !surface)
        s.Choose("men31"); // the position is typed
    TypeWorkedInputs(s, code, unit);
    s.Ans();

    const bool thin = CaseOf(code).thin;
    QCOMPARE(s.messages.Shown(),
             thin ? QList<ShownMessage>{Question(kThickQuestion)} : QList<ShownMessage>{});
    const bool displacement = CaseOf(code).displacement();
    const QString unitCaption = displacement ? QStringLiteral("mm")
                                : unit == 1  ? QStringLiteral("kgf/mm^2")
                                             : QStringLiteral("N/mm^2");
    VerifyResult(s, value, unitCaption, (surface ? SurfaceCaptions() : GeneralCaptions()).at(code),
                 surface && displacement, thin ? QStringLiteral("本当は厚肉円筒") : QString());
}

void TestStressRun::positionAtOuterRadius_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("diameters");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("value"); // empty: refused
    // σt at r2 = -p2 (r2^2 + r1^2) / (r2^2 - r1^2) = -10 x 12500 / 7500, not B(112) at the bore.
    QTest::newRow("112 yes") << 112 << false << kAnswerYes << "-16.66667";
    QTest::newRow("111 yes, diameters") << 111 << true << kAnswerYes << "-10";
    // u at r2 = p1 r1^2 2 r2 / (E (r2^2 - r1^2)) = 10 x 2500 x 200 / (21000 x 7500), not B(126).
    QTest::newRow("126 yes") << 126 << false << kAnswerYes << "0.03174603";
    QTest::newRow("125 no") << 125 << false << kAnswerNo << "";
}

void TestStressRun::positionAtOuterRadius()
{
    QFETCH(int, code);
    QFETCH(bool, diameters);
    QFETCH(int, answer);
    QFETCH(QString, value);
    StressWindowDriver s;
    s.ChooseCase(code);
    s.Choose("men31"); // the position is typed
    if (!diameters)
        s.Click(s.Diameter(1));
    s.Click(QStringLiteral("opt5_1"));
    TypeWorkedInputs(s, code, 1);
    const int scale = diameters ? 2 : 1;
    s.Type(2, QString::number(100 * scale));
    s.Type(3, QString::number(50 * scale));
    s.Type(4, QString::number(100 * scale));
    s.messages.QueueAnswer(answer);
    s.Ans();

    const QString prompt =
        diameters ? QStringLiteral("外直径(d2) と 計算位置(d) は同等です。\rr=r2 と判断して良いですか？")
                  : QStringLiteral("外半径(r2) と 計算位置(r) は同等です。\rr=r2 と判断して良いですか？");
    QList<ShownMessage> expected{Question(prompt)};
    if (value.isEmpty()) {
        expected.append({kOperation, MessageIcon::Information, QStringLiteral("入力を正しく行って下さい。")});
        QCOMPARE(s.messages.Shown(), expected);
        QVERIFY(!s.ResultShown());
        return;
    }
    QCOMPARE(s.messages.Shown(), expected);
    // The value at r2: the surface result where that is taken at r2, else the general formula.
    const StressCase& steps = CaseOf(code);
    const bool outer = steps.surface == WallSurface::Outer;
    VerifyResult(s, value, steps.displacement() ? QStringLiteral("mm") : QStringLiteral("kgf/mm^2"),
                 (outer ? SurfaceCaptions() : GeneralCaptions()).at(code), outer && steps.displacement(),
                 QString());
}

// Per single-pressure code, against the Lamé solution written out in the test: linked, the value
// at the surface its result is taken at, with the surface captions; typed r = r2 and Yes, the
// value at r2, with the surface captions only where the surface result is itself taken at r2.
void TestStressRun::surfaceValuesAgainstLame_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("linkedAt"); // mm
    QTest::addColumn<bool>("yesKeepsSurfaceCaptions");
    QTest::newRow("111") << 111 << 100.0 << true;
    QTest::newRow("112") << 112 << 50.0 << false;
    QTest::newRow("115") << 115 << 100.0 << true;
    QTest::newRow("116") << 116 << 100.0 << true;
    QTest::newRow("121") << 121 << 50.0 << false;
    QTest::newRow("122") << 122 << 50.0 << false;
    QTest::newRow("125") << 125 << 50.0 << false;
    QTest::newRow("126") << 126 << 50.0 << false;
}

void TestStressRun::surfaceValuesAgainstLame()
{
    QFETCH(int, code);
    QFETCH(double, linkedAt);
    QFETCH(bool, yesKeepsSurfaceCaptions);
    const StressCase& steps = CaseOf(code);
    LameWall wall;
    (steps.loading == StressLoading::External ? wall.p2 : wall.p1) = 10;
    wall.r1 = 50;
    wall.r2 = 100;
    wall.E = 21000;
    wall.nu = 0.3L;
    const auto exact = [&](long double r) { return double(LameValue(steps.quantity, wall, r)); };
    const auto shown = [](const StressWindowDriver& s) { return s.ResultBox()->text().toDouble(); };
    const auto close = [](double value, double expected) {
        return std::fabs(value - expected) <= 1e-6 * std::fabs(expected);
    };

    for (const bool typed : {false, true}) {
        StressWindowDriver s;
        s.ChooseCase(code);
        if (typed)
            s.Choose("men31"); // the position is typed
        s.Click(s.Diameter(1));
        s.Click(QStringLiteral("opt5_1"));
        TypeWorkedInputs(s, code, 1);
        if (typed) {
            s.Type(kPositionRow, QStringLiteral("100"));
            s.messages.QueueAnswer(kAnswerYes);
        }
        s.Ans();
        QVERIFY(s.ResultBox()->isVisible());
        const double expected = typed ? exact(100) : exact(linkedAt);
        QVERIFY2(close(shown(s), expected), qPrintable(s.ResultBox()->text() + QStringLiteral(" against ") +
                                                       QString::number(expected, 'g', 10)));
        const bool surfaceCaptions = !typed || yesKeepsSurfaceCaptions;
        const Captions& captions = (surfaceCaptions ? SurfaceCaptions() : GeneralCaptions()).at(code);
        QCOMPARE(s.ResultLabel(1)->text(), captions.symbol);
        QCOMPARE(s.ResultLabel(3)->text(), captions.heading);
        if (!captions.denominator.isEmpty())
            QCOMPARE(s.ResultLabel(5)->text(), captions.numerator);
    }
}

void TestStressRun::wallRatioQuestions_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("outer");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question"); // empty: none asked
    QTest::addColumn<QString>("refusal");  // empty: the result is shown
    QTest::addColumn<QString>("note");
    const QString none;
    const QString actuallyThin = QStringLiteral("本当は薄肉円筒"),
                  actuallyThick = QStringLiteral("本当は厚肉円筒");
    // r1 = 100: a wall of 5 is five per cent of r1 and counts as thin.
    QTest::newRow("thick, wall 5, yes")
        << 124 << "105" << kAnswerYes << kThinQuestion << none << actuallyThin;
    QTest::newRow("thick, wall 5, no")
        << 124 << "105" << kAnswerNo << kThinQuestion << QStringLiteral("薄肉円筒を選択して下さい。") << none;
    QTest::newRow("thick, wall 5.5") << 124 << "105.5" << kAnswerYes << none << none << none;
    QTest::newRow("thin, wall 5") << 222 << "105" << kAnswerYes << none << none << none;
    QTest::newRow("thin, wall 5.5, yes")
        << 222 << "105.5" << kAnswerYes << kThickQuestion << none << actuallyThick;
    QTest::newRow("thin, wall 5.5, no") << 223 << "105.5" << kAnswerNo << kThickQuestion
                                        << QStringLiteral("厚肉円筒を選択して下さい。") << none;
}

void TestStressRun::wallRatioQuestions()
{
    QFETCH(int, code);
    QFETCH(QString, outer);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(QString, refusal);
    QFETCH(QString, note);
    StressWindowDriver s;
    s.ChooseCase(code);
    s.Click(s.Diameter(1));
    s.Type(1, QStringLiteral("10"));
    s.Type(2, outer);
    s.Type(3, QStringLiteral("100"));
    s.messages.QueueAnswer(answer);
    s.Ans();

    QList<ShownMessage> expected;
    if (!question.isEmpty())
        expected.append(Question(question));
    if (!refusal.isEmpty())
        expected.append({kOperation, MessageIcon::Information, refusal});
    QCOMPARE(s.messages.Shown(), expected);
    QCOMPARE(s.ResultShown(), refusal.isEmpty());
    if (refusal.isEmpty()) {
        QCOMPARE(s.ResultLabel(8)->isVisible(), !note.isEmpty());
        QCOMPARE(s.ResultLabel(8)->text(), note);
    }
}

void TestStressRun::emptyRadius_data()
{
    QTest::addColumn<QString>("outer");
    QTest::addColumn<QString>("inner");
    QTest::addColumn<QString>("caption");
    QTest::newRow("both empty") << ""
                                << ""
                                << "外直径(d2)";
    QTest::newRow("outer 0") << "0"
                             << "50"
                             << "外直径(d2)";
    QTest::newRow("inner empty") << "100"
                                 << ""
                                 << "内直径(d1)";
    QTest::newRow("inner 0") << "100"
                             << "0"
                             << "内直径(d1)";
}

void TestStressRun::emptyRadius()
{
    QFETCH(QString, outer);
    QFETCH(QString, inner);
    QFETCH(QString, caption);
    StressWindowDriver s;
    s.ChooseCase(131);
    s.Type(2, outer);
    s.Type(3, inner);
    s.Ans();
    QCOMPARE(s.messages.Shown(), QList<ShownMessage>{Unusable(caption)});
    QVERIFY(!s.ResultShown());
}

void TestStressRun::radiiInWrongOrder_data()
{
    QTest::addColumn<QString>("outer");
    QTest::addColumn<QString>("inner");
    QTest::newRow("equal") << "100"
                           << "100";
    QTest::newRow("outer 0.0 passes the empty test") << "0.0"
                                                     << "50";
    QTest::newRow("outer smaller") << "50"
                                   << "100";
}

void TestStressRun::radiiInWrongOrder()
{
    QFETCH(QString, outer);
    QFETCH(QString, inner);
    StressWindowDriver s;
    s.ChooseCase(111);
    s.Click(s.Diameter(1));
    s.Type(2, outer);
    s.Type(3, inner);
    s.Ans();
    const QString prompt = QStringLiteral(
        "外半径(r2) が 内半径(r1) と同等か小さい値になっています。\rご確認の上、再度入力して下さい。");
    const ShownMessage notice{QStringLiteral("お知らせ:"), MessageIcon::Information, prompt};
    QCOMPARE(s.messages.Shown(), QList<ShownMessage>{notice});
    QVERIFY(!s.ResultShown());
}

void TestStressRun::positionRange_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("value"); // empty: refused
    QTest::newRow("111 at r1") << 111 << "50"
                               << "";
    QTest::newRow("111 beyond r2") << 111 << "100.5"
                                   << "";
    QTest::newRow("111 empty") << 111 << ""
                               << "";
    QTest::newRow("111 inside") << 111 << "75"
                                << "-7.407407";
    QTest::newRow("131 at r1") << 131 << "50"
                               << "-10";
    QTest::newRow("131 at r2") << 131 << "100"
                               << "-4";
    QTest::newRow("131 below r1") << 131 << "49.9"
                                  << "";
}

void TestStressRun::positionRange()
{
    QFETCH(int, code);
    QFETCH(QString, position);
    QFETCH(QString, value);
    StressWindowDriver s;
    s.ChooseCase(code);
    if (code == 111)
        s.Choose("men31");
    s.Click(s.Diameter(1));
    s.Click(QStringLiteral("opt5_1"));
    TypeWorkedInputs(s, code, 1);
    s.Type(4, position);
    s.Ans();
    if (value.isEmpty()) {
        QCOMPARE(s.messages.Shown(), QList<ShownMessage>{Unusable(QStringLiteral("計算位置(r)"))});
        QVERIFY(!s.ResultShown());
    } else {
        QVERIFY(s.messages.Shown().isEmpty());
        QCOMPARE(s.ResultBox()->text(), value);
    }
}

void TestStressRun::emptyPressure()
{
    StressWindowDriver s;
    s.ChooseCase(136);
    s.Type(2, QStringLiteral("200"));
    s.Type(3, QStringLiteral("100"));
    s.Type(1, QStringLiteral("10"));
    s.Ans(); // p2 is read first
    QCOMPARE(s.messages.Shown(), QList<ShownMessage>{Unusable(QStringLiteral("外圧(p2)"))});
    s.messages.Clear();
    s.Type(0, QStringLiteral("4"));
    s.Type(1, QStringLiteral("0"));
    s.Ans();
    QCOMPARE(s.messages.Shown(), QList<ShownMessage>{Unusable(QStringLiteral("内圧(p1)"))});
    s.messages.Clear();
    s.Type(1, QStringLiteral("10"));
    s.Ans();
    QCOMPARE(s.messages.Shown(), QList<ShownMessage>{Unusable(QStringLiteral("ヤング率(E)"))});
    QVERIFY(!s.ResultShown());
}

void TestStressRun::failureTrap_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("pressure");
    QTest::addColumn<QString>("modulus");
    QTest::addColumn<QString>("poisson");
    QTest::addColumn<QString>("title");
    QTest::newRow("empty Poisson's ratio") << 116 << "10"
                                           << "21000"
                                           << ""
                                           << "Error: 13";
    QTest::newRow("E of 0.0") << 116 << "10"
                              << "0.0"
                              << "0.3"
                              << "Error: 11";
    QTest::newRow("E of 0.0, inside the wall") << 126 << "10"
                                               << "0.0"
                                               << "0.3"
                                               << "Error: 11";
    QTest::newRow("result beyond single precision") << 114 << "3e38"
                                                    << ""
                                                    << ""
                                                    << "Error: 6";
}

void TestStressRun::failureTrap()
{
    QFETCH(int, code);
    QFETCH(QString, pressure);
    QFETCH(QString, modulus);
    QFETCH(QString, poisson);
    QFETCH(QString, title);
    StressWindowDriver s;
    s.ChooseCase(code);
    s.Click(QStringLiteral("opt5_1"));
    if (code == 126)
        s.Choose("men31");
    s.Type(code == 126 ? 1 : 0, pressure);
    s.Type(2, QStringLiteral("200"));
    s.Type(3, QStringLiteral("100"));
    if (code == 126)
        s.Type(4, QStringLiteral("150"));
    if (code != 114) {
        s.Type(5, modulus);
        s.Type(6, poisson);
    }
    s.messages.Clear(); // "3e" on the way to "3e38" is refused while typing
    s.Ans();
    const ShownMessage report{title, MessageIcon::Exclamation,
                              QStringLiteral("不条理な操作により処理が中断されました。")};
    QCOMPARE(s.messages.Shown(), QList<ShownMessage>{report});
    QVERIFY(!s.ResultShown());
    // The window goes on: the next run works.
    s.messages.Clear();
    s.Type(0, QStringLiteral("1"));
    s.Type(1, QStringLiteral("1"));
    s.Type(5, QStringLiteral("21000"));
    s.Type(6, QStringLiteral("0.3"));
    s.Ans();
    QVERIFY(s.messages.Shown().isEmpty());
    QVERIFY(s.ResultShown());
}

void TestStressRun::typedPressureBypass_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("inputUnit");
    QTest::addColumn<int>("outputUnit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("unit");
    QTest::newRow("111 psi shown in psi") << 111 << 2 << 2 << "2"
                                          << "-2"
                                          << "psi";
    QTest::newRow("111 psi shown in Pa") << 111 << 2 << 0 << "2"
                                         << "-13789.74"
                                         << "Pa";
    // Through kgf/mm^2 the Pa pair would give -3.300012.
    QTest::newRow("121 Pa shown in Pa") << 121 << 0 << 0 << "3.3"
                                        << "-3.3"
                                        << "Pa";
    QTest::newRow("121 N/mm^2 shown in N/mm^2") << 121 << 3 << 3 << "0.7"
                                                << "-0.7"
                                                << "N/mm^2";
}

void TestStressRun::typedPressureBypass()
{
    QFETCH(int, code);
    QFETCH(int, inputUnit);
    QFETCH(int, outputUnit);
    QFETCH(QString, typed);
    QFETCH(QString, value);
    QFETCH(QString, unit);
    StressWindowDriver s;
    s.ChooseCase(code);
    s.Choose("men33"); // input units chosen freely
    const bool external = code == 111;
    s.Click(QStringLiteral("opt4_%1_%2").arg(external ? 1 : 2).arg(inputUnit));
    s.Click(QStringLiteral("opt5_%1").arg(outputUnit));
    s.Type(external ? 0 : 1, typed);
    s.Type(2, QStringLiteral("200"));
    s.Type(3, QStringLiteral("100"));
    s.Ans();
    QVERIFY(s.messages.Shown().isEmpty());
    VerifyResult(s, value, unit, SurfaceCaptions().at(code), false, QString());
}

void TestStressRun::resultStaysUntilCleared()
{
    StressWindowDriver s;
    s.ChooseCase(224);
    s.Type(1, QStringLiteral("10"));
    s.Type(2, QStringLiteral("210"));
    s.Type(3, QStringLiteral("200"));
    s.Ans();
    QCOMPARE(s.ResultBox()->text(), QStringLiteral("200.0007")); // Pa in, Pa out
    // Another output unit or input leaves the shown result alone until the next run.
    s.Click(QStringLiteral("opt5_1"));
    s.Type(1, QStringLiteral("20"));
    QCOMPARE(s.ResultBox()->text(), QStringLiteral("200.0007"));
    QCOMPARE(s.ResultLabel(2)->text(), QStringLiteral("Pa"));
    s.Ans();
    QCOMPARE(s.ResultBox()->text(), QStringLiteral("400"));
    QCOMPARE(s.ResultLabel(2)->text(), QStringLiteral("kgf/mm^2"));

    s.Click(s.Button("cmd4"));
    QVERIFY(!s.ResultShown());
    QVERIFY(s.Find<QGroupBox>(QStringLiteral("fra7"))->isVisible());
    QVERIFY(s.Button("cmd4")->isVisible());
    QCOMPARE(s.ResultBox()->text(), QString());
    QCOMPARE(s.ResultLabel(1)->text(), QString());
}

QTEST_MAIN(TestStressRun)
#include "tst_stress_window_run.moc"
