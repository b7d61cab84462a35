// SPDX-License-Identifier: GPL-3.0-or-later
// The stress and displacement formulas of the seventeen case codes and their boundary forms.
#include "common/error_number.h"
#include "common/number_text.h"
#include "core_test_support.h"
#include "stress/stress_cases.h"
#include "stress/stress_formulas.h"

#include <QTest>

#include <cfloat>

Q_DECLARE_METATYPE(StressInputs)

namespace {

// The inputs of the worked example; the both-pressure codes (13x) take p2 = 4.
StressInputs Worked(int code)
{
    StressInputs in;
    in.p1 = 10;
    in.p2 = CaseOf(code).loading == StressLoading::Both ? 4 : 10;
    in.r1 = 50;
    in.r2 = 100;
    in.r = 75;
    in.E = 21000;
    in.nu = 0.3f;
    return in;
}

StressInputs OddInputs()
{
    StressInputs in;
    in.p1 = 7.3f;
    in.p2 = 3.9f;
    in.r1 = 37.7f;
    in.r2 = 61.3f;
    in.r = 45.1f;
    in.E = 20500;
    in.nu = 0.27f;
    return in;
}

StressInputs At(StressInputs in, float r)
{
    in.r = r;
    return in;
}

QByteArray Text(float value)
{
    return QByteArray::fromStdString(SingleToText(value));
}

bool HasBoundary(int code)
{
    switch (code) {
    case 111:
    case 112:
    case 115:
    case 116:
    case 121:
    case 122:
    case 125:
    case 126:
        return true;
    }
    return false;
}

// Different groupings of one formula agree to a few units in the last place of the stored single.
constexpr std::int64_t kLastBits = 4;

} // namespace

class TestStressFormulas : public QObject {
    Q_OBJECT

private slots:
    void workedTable_data();
    void workedTable();
    void exactAtOddInputs_data();
    void exactAtOddInputs();
    void boundaryIsGeneralAtSurface_data();
    void boundaryIsGeneralAtSurface();
    void identities_data();
    void identities();
    void exactIdentities_data();
    void exactIdentities();
    void shearIsHalfTheDifference_data();
    void shearIsHalfTheDifference();
    void publishedResults_data();
    void publishedResults();
    void failures_data();
    void failures();
    void wallJudgement_data();
    void wallJudgement();
};

void TestStressFormulas::workedTable_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("general");
    QTest::addColumn<QByteArray>("boundary");
    // And the stored singles to the bit, as evaluated independently with the groupings written.
    QTest::addColumn<QByteArray>("generalExact");
    QTest::addColumn<QByteArray>("boundaryExact");

    QTest::newRow("111") << 111 << QByteArray("-7.407407") << QByteArray("-10") << QByteArray("-7.40740728")
                         << QByteArray("-10");
    QTest::newRow("112") << 112 << QByteArray("-19.25926") << QByteArray("-26.66667")
                         << QByteArray("-19.2592602") << QByteArray("-26.666666");
    QTest::newRow("114") << 114 << QByteArray("-16.66667") << QByteArray() << QByteArray("-16.666666")
                         << QByteArray();
    QTest::newRow("115") << 115 << QByteArray("-5.925926") << QByteArray("-3.333333")
                         << QByteArray("-5.92592573") << QByteArray("-3.33333325");
    QTest::newRow("116") << 116 << QByteArray("-0.06084656") << QByteArray("-0.06507936")
                         << QByteArray("-0.0608465597") << QByteArray("-0.0650793612");
    QTest::newRow("121") << 121 << QByteArray("-2.592592") << QByteArray("-10") << QByteArray("-2.59259248")
                         << QByteArray("-10");
    QTest::newRow("122") << 122 << QByteArray("9.259259") << QByteArray("16.66667")
                         << QByteArray("9.25925922") << QByteArray("16.666666");
    QTest::newRow("124") << 124 << QByteArray("16.66667") << QByteArray() << QByteArray("16.666666")
                         << QByteArray();
    QTest::newRow("125") << 125 << QByteArray("5.925926") << QByteArray("13.33333")
                         << QByteArray("5.92592573") << QByteArray("13.333333");
    QTest::newRow("126") << 126 << QByteArray("0.03584656") << QByteArray("0.0468254")
                         << QByteArray("0.0358465612") << QByteArray("0.0468253978");
    QTest::newRow("131") << 131 << QByteArray("-5.555555") << QByteArray() << QByteArray("-5.55555534")
                         << QByteArray();
    QTest::newRow("132") << 132 << QByteArray("1.555556") << QByteArray() << QByteArray("1.55555558")
                         << QByteArray();
    QTest::newRow("135") << 135 << QByteArray("3.555556") << QByteArray() << QByteArray("3.55555558")
                         << QByteArray();
    QTest::newRow("136") << 136 << QByteArray("0.01150794") << QByteArray() << QByteArray("0.0115079368")
                         << QByteArray();
    QTest::newRow("222") << 222 << QByteArray("10") << QByteArray() << QByteArray("10") << QByteArray();
    QTest::newRow("223") << 223 << QByteArray("5") << QByteArray() << QByteArray("5") << QByteArray();
    QTest::newRow("224") << 224 << QByteArray("10") << QByteArray() << QByteArray("10") << QByteArray();
}

void TestStressFormulas::workedTable()
{
    QFETCH(int, code);
    QFETCH(QByteArray, general);
    QFETCH(QByteArray, boundary);
    QFETCH(QByteArray, generalExact);
    QFETCH(QByteArray, boundaryExact);
    QCOMPARE(Text(GeneralFormula(code, Worked(code))), general);
    QCOMPARE(Exact(GeneralFormula(code, Worked(code))), generalExact);
    QCOMPARE(HasBoundary(code), !boundary.isEmpty());
    if (HasBoundary(code)) {
        QCOMPARE(Text(BoundaryFormula(code, Worked(code))), boundary);
        QCOMPARE(Exact(BoundaryFormula(code, Worked(code))), boundaryExact);
    }
}

void TestStressFormulas::exactAtOddInputs_data()
{
    // Inputs with no short binary fractions, so that a wrong term cannot hide behind round
    // numbers. The expected singles were evaluated independently with the groupings as written.
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("boundary");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("F(111)") << 111 << false << QByteArray("-1.88950157");
    QTest::newRow("F(112)") << 112 << false << QByteArray("-10.6554327");
    QTest::newRow("F(114)") << 114 << false << QByteArray("-8.6449337");
    QTest::newRow("F(115)") << 115 << false << QByteArray("-4.38296556");
    QTest::newRow("F(116)") << 116 << false << QByteArray("-0.0223195869");
    QTest::newRow("F(121)") << 121 << false << QByteArray("-3.76324081");
    QTest::newRow("F(122)") << 122 << false << QByteArray("12.644784");
    QTest::newRow("F(124)") << 124 << false << QByteArray("16.1815434");
    QTest::newRow("F(125)") << 125 << false << QByteArray("8.20401192");
    QTest::newRow("F(126)") << 126 << false << QByteArray("0.0300538875");
    QTest::newRow("F(131)") << 131 << false << QByteArray("-5.65274239");
    QTest::newRow("F(132)") << 132 << false << QByteArray("1.98935127");
    QTest::newRow("F(135)") << 135 << false << QByteArray("3.82104683");
    QTest::newRow("F(136)") << 136 << false << QByteArray("0.0077343015");
    QTest::newRow("F(222)") << 222 << false << QByteArray("11.6614418");
    QTest::newRow("F(223)") << 223 << false << QByteArray("5.8307209");
    QTest::newRow("F(224)") << 224 << false << QByteArray("11.6614418");
    QTest::newRow("B(111)") << 111 << true << QByteArray("-3.9000001");
    QTest::newRow("B(112)") << 112 << true << QByteArray("-12.5449343");
    QTest::newRow("B(115)") << 115 << true << QByteArray("-2.37246704");
    QTest::newRow("B(116)") << 116 << true << QByteArray("-0.0227017328");
    QTest::newRow("B(121)") << 121 << true << QByteArray("-7.30000019");
    QTest::newRow("B(122)") << 122 << true << QByteArray("16.1815434");
    QTest::newRow("B(125)") << 125 << true << QByteArray("11.7407713");
    QTest::newRow("B(126)") << 126 << true << QByteArray("0.0333829708");
}

void TestStressFormulas::exactAtOddInputs()
{
    QFETCH(int, code);
    QFETCH(bool, boundary);
    QFETCH(QByteArray, expected);
    const StressInputs in = OddInputs();
    QCOMPARE(Exact(boundary ? BoundaryFormula(code, in) : GeneralFormula(code, in)), expected);
}

void TestStressFormulas::boundaryIsGeneralAtSurface_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("atOuter");

    QTest::newRow("111 at r2") << 111 << true;
    QTest::newRow("112 at r1") << 112 << false;
    QTest::newRow("115 at r2") << 115 << true;
    QTest::newRow("116 at r2") << 116 << true;
    QTest::newRow("121 at r1") << 121 << false;
    QTest::newRow("122 at r1") << 122 << false;
    QTest::newRow("125 at r1") << 125 << false;
    QTest::newRow("126 at r1") << 126 << false;
}

void TestStressFormulas::boundaryIsGeneralAtSurface()
{
    QFETCH(int, code);
    QFETCH(bool, atOuter);
    const StressInputs in = At(OddInputs(), atOuter ? OddInputs().r2 : OddInputs().r1);
    const float boundary = BoundaryFormula(code, in);
    const float general = GeneralFormula(code, in);
    QVERIFY2(UlpDistance(boundary, general) <= kLastBits, Exact(boundary) + " vs " + Exact(general));
}

void TestStressFormulas::identities_data()
{
    // Two formulas that must agree to the last bits.
    QTest::addColumn<int>("code");
    QTest::addColumn<StressInputs>("in");
    QTest::addColumn<int>("otherCode");
    QTest::addColumn<StressInputs>("other");

    for (const float r : {50.0f, 61.7f, 100.0f}) {
        StressInputs in = At(Worked(130), r);
        const QByteArray at = " at r " + Exact(r);
        StressInputs p2Zero = in;
        p2Zero.p2 = 0;
        QTest::newRow("114 is 112 at r2, position" + at) << 114 << in << 112 << At(in, in.r2);
        QTest::newRow("124 is 122 at r1, position" + at) << 124 << in << 122 << At(in, in.r1);
        QTest::newRow("132 with p2 = 0 is 122" + at) << 132 << p2Zero << 122 << p2Zero;
        QTest::newRow("136 with p2 = 0 is 126" + at) << 136 << p2Zero << 126 << p2Zero;
    }
    const StressInputs odd = OddInputs();
    StressInputs oddP2Zero = odd;
    oddP2Zero.p2 = 0;
    QTest::newRow("114 is 112 at r2, odd inputs") << 114 << odd << 112 << At(odd, odd.r2);
    QTest::newRow("124 is 122 at r1, odd inputs") << 124 << odd << 122 << At(odd, odd.r1);
    QTest::newRow("132 with p2 = 0 is 122, odd inputs") << 132 << oddP2Zero << 122 << oddP2Zero;
    QTest::newRow("136 with p2 = 0 is 126, odd inputs") << 136 << oddP2Zero << 126 << oddP2Zero;
    QTest::newRow("111 at r2 is its boundary, odd inputs") << 111 << At(odd, odd.r2) << -111 << odd;
}

void TestStressFormulas::identities()
{
    QFETCH(int, code);
    QFETCH(StressInputs, in);
    QFETCH(int, otherCode);
    QFETCH(StressInputs, other);
    const float value = GeneralFormula(code, in);
    // A negative code names the boundary formula.
    const float expected =
        otherCode < 0 ? BoundaryFormula(-otherCode, other) : GeneralFormula(otherCode, other);
    QVERIFY2(UlpDistance(value, expected) <= kLastBits, Exact(value) + " vs " + Exact(expected));
}

void TestStressFormulas::exactIdentities_data()
{
    QTest::addColumn<StressInputs>("in");

    QTest::newRow("worked") << Worked(130);
    StressInputs odd = OddInputs();
    odd.p2 = odd.p1;
    QTest::newRow("odd") << odd;
    StressInputs negative = odd;
    negative.p1 = negative.p2 = -0.37f;
    negative.r1 = -20;
    negative.r2 = 3.3f;
    negative.r = -19.5f;
    QTest::newRow("negative inputs") << negative;
    StressInputs huge = odd;
    huge.p1 = huge.p2 = 1e30f;
    huge.r1 = 1.1e-3f;
    huge.r2 = 2.9e-3f;
    huge.r = 2e-3f;
    QTest::newRow("huge pressures") << huge;
}

void TestStressFormulas::exactIdentities()
{
    QFETCH(StressInputs, in);
    // Thin: 224 is 222 to the bit, and 223 exactly half of it.
    const float hoop = GeneralFormula(222, in);
    QCOMPARE(Exact(GeneralFormula(224, in)), Exact(hoop));
    QCOMPARE(Exact(GeneralFormula(223, in)), Exact(hoop / 2));

    // 131 at the walls gives minus the pressure there.
    QVERIFY2(UlpDistance(GeneralFormula(131, At(in, in.r1)), -in.p1) <= kLastBits, "131 at r1");
    QVERIFY2(UlpDistance(GeneralFormula(131, At(in, in.r2)), -in.p2) <= kLastBits, "131 at r2");

    // 135 with equal pressures is zero at every position.
    StressInputs equal = in;
    equal.p2 = equal.p1;
    for (const float r : {in.r1, in.r, in.r2})
        QVERIFY2(GeneralFormula(135, At(equal, r)) == 0.0f, Exact(r)); // either sign of zero
}

void TestStressFormulas::shearIsHalfTheDifference_data()
{
    QTest::addColumn<int>("shear");
    QTest::addColumn<int>("circumferential");
    QTest::addColumn<int>("radial");

    QTest::newRow("115 external") << 115 << 112 << 111;
    QTest::newRow("125 internal") << 125 << 122 << 121;
    QTest::newRow("135 both") << 135 << 132 << 131;
}

void TestStressFormulas::shearIsHalfTheDifference()
{
    QFETCH(int, shear);
    QFETCH(int, circumferential);
    QFETCH(int, radial);
    for (const float r : {52.0f, 75.0f, 99.0f}) {
        const StressInputs in = At(Worked(shear), r);
        const double expected =
            (double(GeneralFormula(circumferential, in)) - GeneralFormula(radial, in)) / 2;
        QVERIFY2(std::fabs(GeneralFormula(shear, in) - expected) <= 1e-6 * std::fabs(expected), Exact(r));
    }
}

void TestStressFormulas::publishedResults_data()
{
    // The Lamé results for a thick cylinder, hoop stresses sigma = p (r2^2 + r1^2) / (r2^2 - r1^2)
    // at the bore and 2 p r1^2 / (r2^2 - r1^2) at the outside, radial stresses -p and 0.
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("boundary");
    QTest::addColumn<float>("p1");
    QTest::addColumn<float>("r1");
    QTest::addColumn<float>("r2");
    QTest::addColumn<float>("r");
    QTest::addColumn<double>("expected");

    QTest::newRow("p 60, 100/200: bore 100") << 122 << false << 60.0f << 100.0f << 200.0f << 100.0f << 100.0;
    QTest::newRow("p 60, 100/200: outside 40") << 122 << false << 60.0f << 100.0f << 200.0f << 200.0f << 40.0;
    QTest::newRow("p 60, 100/200: hoop 100") << 124 << false << 60.0f << 100.0f << 200.0f << 0.0f << 100.0;
    QTest::newRow("p 60, 100/200: boundary 100") << 122 << true << 60.0f << 100.0f << 200.0f << 0.0f << 100.0;
    QTest::newRow("p 60, 100/200: radial at bore")
        << 121 << false << 60.0f << 100.0f << 200.0f << 100.0f << -60.0;
    QTest::newRow("p 60, 100/200: radial outside")
        << 121 << false << 60.0f << 100.0f << 200.0f << 200.0f << 0.0;
    QTest::newRow("p 100, 10/20: bore 166.7")
        << 122 << false << 100.0f << 10.0f << 20.0f << 10.0f << 500.0 / 3;
    QTest::newRow("p 100, 10/20: outside 66.7")
        << 122 << false << 100.0f << 10.0f << 20.0f << 20.0f << 200.0 / 3;
    QTest::newRow("p 100, 10/20: hoop 166.7")
        << 124 << false << 100.0f << 10.0f << 20.0f << 0.0f << 500.0 / 3;
    QTest::newRow("p 100, 10/20: boundary 166.7")
        << 122 << true << 100.0f << 10.0f << 20.0f << 0.0f << 500.0 / 3;
    // Largest shear at the bore: p r2^2 / (r2^2 - r1^2).
    QTest::newRow("p 100, 10/20: shear at bore")
        << 125 << true << 100.0f << 10.0f << 20.0f << 0.0f << 400.0 / 3;
}

void TestStressFormulas::publishedResults()
{
    QFETCH(int, code);
    QFETCH(bool, boundary);
    QFETCH(float, p1);
    QFETCH(float, r1);
    QFETCH(float, r2);
    QFETCH(float, r);
    QFETCH(double, expected);
    StressInputs in;
    in.p1 = p1;
    in.r1 = r1;
    in.r2 = r2;
    in.r = r;
    const float value = boundary ? BoundaryFormula(code, in) : GeneralFormula(code, in);
    QVERIFY2(std::fabs(value - expected) <= 1e-6 * std::fmax(1.0, std::fabs(expected)), Exact(value));
}

void TestStressFormulas::failures_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("boundary");
    QTest::addColumn<StressInputs>("in");
    QTest::addColumn<int>("failure");

    const int byZero = int(ErrorNumber::DivisionByZero), overflow = int(ErrorNumber::Overflow);
    for (const int code : {116, 126, 136}) {
        StressInputs in = Worked(code);
        in.E = 0;
        QTest::newRow(QByteArray::number(code) + " E = 0") << code << false << in << byZero;
        if (code != 136)
            QTest::newRow(QByteArray::number(code) + " boundary E = 0") << code << true << in << byZero;
    }
    for (const int code : {111, 112, 115, 116, 121, 122, 125, 126, 131, 132, 135, 136}) {
        StressInputs in = Worked(code);
        in.r1 = -50;
        in.r = 0;
        QTest::newRow(QByteArray::number(code) + " r = 0") << code << false << in << byZero;
    }
    StressInputs sameRadii = Worked(0);
    sameRadii.r2 = sameRadii.r1;
    QTest::newRow("124 r1 = r2") << 124 << false << sameRadii << byZero;
    QTest::newRow("122 boundary r1 = r2") << 122 << true << sameRadii << byZero;
    QTest::newRow("222 r1 = r2") << 222 << false << sameRadii << byZero;
    StressInputs zeroRadius = Worked(0);
    zeroRadius.r2 = 0;
    QTest::newRow("122 boundary r2 = 0") << 122 << true << zeroRadius << byZero;
    StressInputs zeroOverZero = sameRadii;
    zeroOverZero.p1 = 0;
    QTest::newRow("223 0 / 0") << 223 << false << zeroOverZero << byZero;

    // Beyond single precision when the result is stored.
    StressInputs large = Worked(0);
    large.p1 = 3e38f;
    large.r2 = 50.5f;
    QTest::newRow("222 stored overflow") << 222 << false << large << overflow;
    QTest::newRow("124 stored overflow") << 124 << false << large << overflow;
    StressInputs huge = Worked(0);
    huge.p2 = 3e38f;
    huge.r1 = 1e30f;
    huge.r2 = 3e38f;
    QTest::newRow("112 boundary stored overflow") << 112 << true << huge << overflow;
    StressInputs nearWalls = Worked(0);
    nearWalls.p1 = 1e33f;
    nearWalls.r1 = 1;
    nearWalls.r2 = 1.000001f;
    QTest::newRow("125 boundary stored overflow") << 125 << true << nearWalls << overflow;
    // Tiny results underflow quietly.
    StressInputs tiny = Worked(0);
    tiny.p1 = 1e-30f;
    tiny.r1 = 1e-20f;
    tiny.r2 = 1;
    QTest::newRow("222 underflow is no failure") << 222 << false << tiny << 0;
}

void TestStressFormulas::failures()
{
    QFETCH(int, code);
    QFETCH(bool, boundary);
    QFETCH(StressInputs, in);
    QFETCH(int, failure);
    QCOMPARE(FailureOf([&] { boundary ? BoundaryFormula(code, in) : GeneralFormula(code, in); }), failure);
}

void TestStressFormulas::wallJudgement_data()
{
    QTest::addColumn<float>("r1");
    QTest::addColumn<float>("r2");
    QTest::addColumn<float>("wall");
    QTest::addColumn<bool>("thin");

    QTest::newRow("thick 50/100") << 50.0f << 100.0f << 50.0f << false;
    QTest::newRow("exactly five per cent is thin") << 1000.0f << 1050.0f << 50.0f << true;
    QTest::newRow("just over five per cent") << 1000.0f << 1050.001f << 50.0009765625f << false;
    QTest::newRow("thin 100/101") << 100.0f << 101.0f << 1.0f << true;
}

void TestStressFormulas::wallJudgement()
{
    QFETCH(float, r1);
    QFETCH(float, r2);
    QFETCH(float, wall);
    QFETCH(bool, thin);
    const WallJudgement judgement = JudgeWall(r1, r2);
    QCOMPARE(Exact(judgement.wallThickness), Exact(wall));
    QCOMPARE(judgement.thin, thin);
}

QTEST_APPLESS_MAIN(TestStressFormulas)
#include "tst_stress_formulas.moc"
