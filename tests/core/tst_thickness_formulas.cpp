// SPDX-License-Identifier: GPL-3.0-or-later
// The plate thickness arithmetic of both modes and the thin/thick verdict.
#include "common/error_number.h"
#include "common/number_text.h"
#include "common/units.h"
#include "core_test_support.h"
#include "thickness/thickness_formulas.h"

#include <QTest>

Q_DECLARE_METATYPE(ThinStressKind)

namespace {
QByteArray Text(float value)
{
    return QByteArray::fromStdString(SingleToText(value));
}
} // namespace

class TestThicknessFormulas : public QObject {
    Q_OBJECT

private slots:
    void thick_data();
    void thick();
    void thickStoresRoundedMembers();
    void thin_data();
    void thin();
    void failures_data();
    void failures();
};

void TestThicknessFormulas::thick_data()
{
    // Sizes as typed; the pressure and the stress in kgf/mm^2.
    QTest::addColumn<bool>("outerGiven");
    QTest::addColumn<QByteArray>("size");
    QTest::addColumn<bool>("asDiameter");
    QTest::addColumn<float>("p");
    QTest::addColumn<float>("sigma");
    QTest::addColumn<QByteArray>("t");
    QTest::addColumn<QByteArray>("d2");
    QTest::addColumn<QByteArray>("d1");
    QTest::addColumn<bool>("thin");

    QTest::newRow("outer diameter 100, p 10, stress 30")
        << true << QByteArray("100") << true << 10.0f << 30.0f << QByteArray("14.64466") << QByteArray("100")
        << QByteArray("70.71068") << false;
    QTest::newRow("inner radius 50, p 10, stress 30")
        << false << QByteArray("50") << false << 10.0f << 30.0f << QByteArray("20.71068")
        << QByteArray("141.4214") << QByteArray("100") << false;
    QTest::newRow("outer diameter 100, p 1, stress 30: thin")
        << true << QByteArray("100") << true << 1.0f << 30.0f << QByteArray("1.639793") << QByteArray("100")
        << QByteArray("96.72041") << true;
    QTest::newRow("outer radius 50 is diameter 100")
        << true << QByteArray("50") << false << 10.0f << 30.0f << QByteArray("14.64466") << QByteArray("100")
        << QByteArray("70.71068") << false;
    QTest::newRow("negative pressure enters with its sign")
        << true << QByteArray("100") << true << -10.0f << 30.0f << QByteArray("-20.71068")
        << QByteArray("100") << QByteArray("141.4214") << true;
}

void TestThicknessFormulas::thick()
{
    QFETCH(bool, outerGiven);
    QFETCH(QByteArray, size);
    QFETCH(bool, asDiameter);
    QFETCH(float, p);
    QFETCH(float, sigma);
    QFETCH(QByteArray, t);
    QFETCH(QByteArray, d2);
    QFETCH(QByteArray, d1);
    QFETCH(bool, thin);
    const float radius = ReadLength(View(size), asDiameter);
    const ThicknessResult result =
        outerGiven ? ThickFromOuterRadius(radius, p, sigma) : ThickFromInnerRadius(radius, p, sigma);
    QCOMPARE(Text(result.thickness), t);
    QCOMPARE(Text(result.outerDiameter), d2);
    QCOMPARE(Text(result.innerDiameter), d1);
    QCOMPARE(IsThinWalled(result), thin);
}

void TestThicknessFormulas::thickStoresRoundedMembers()
{
    // The found radius is a member: the diameter doubles the stored single, and the thickness is
    // half the difference of the stored diameters, so all three agree to the bit.
    const ThicknessResult outer = ThickFromOuterRadius(50, 10, 30);
    QCOMPARE(Exact(outer.innerDiameter), Exact(2 * outer.foundRadius));
    QCOMPARE(Exact(outer.thickness), Exact(float((double(outer.outerDiameter) - outer.innerDiameter) / 2)));
    QCOMPARE(Exact(outer.foundRadius), Exact(float(50 / std::sqrt(2.0))));

    const ThicknessResult inner = ThickFromInnerRadius(50, 10, 30);
    QCOMPARE(Exact(inner.outerDiameter), Exact(2 * inner.foundRadius));
    QCOMPARE(Exact(inner.foundRadius), Exact(float(std::sqrt(2.0) * 50)));
    QCOMPARE(Exact(inner.thickness), Exact(float((double(inner.outerDiameter) - inner.innerDiameter) / 2)));
}

void TestThicknessFormulas::thin_data()
{
    QTest::addColumn<ThinStressKind>("kind");
    QTest::addColumn<QByteArray>("innerDiameter");
    QTest::addColumn<float>("p1");
    QTest::addColumn<float>("sigma");
    QTest::addColumn<float>("eta");
    QTest::addColumn<float>("c");
    QTest::addColumn<QByteArray>("t");
    QTest::addColumn<QByteArray>("d2");
    QTest::addColumn<QByteArray>("d1");
    QTest::addColumn<bool>("thin");

    // A thickness of exactly one twentieth of the inner diameter counts as thin.
    QTest::newRow("circumferential: exactly one twentieth")
        << ThinStressKind::Circumferential << QByteArray("1000") << 1.0f << 10.0f << 0.0f << 0.0f
        << QByteArray("50") << QByteArray("1100") << QByteArray("1000") << true;
    QTest::newRow("hoop: exactly one twentieth")
        << ThinStressKind::Hoop << QByteArray("1000") << 1.0f << 10.0f << 0.0f << 0.0f << QByteArray("50")
        << QByteArray("1100") << QByteArray("1000") << true;
    QTest::newRow("axial") << ThinStressKind::Axial << QByteArray("1000") << 1.0f << 10.0f << 0.0f << 0.0f
                           << QByteArray("25") << QByteArray("1050") << QByteArray("1000") << true;
    QTest::newRow("allowable, efficiency 0.8, allowance 1")
        << ThinStressKind::Allowable << QByteArray("1000") << 1.0f << 10.0f << 0.8f << 1.0f
        << QByteArray("63.5") << QByteArray("1127") << QByteArray("1000") << false;
    QTest::newRow("allowable, allowance 0.0 adds nothing")
        << ThinStressKind::Allowable << QByteArray("1000") << 1.0f << 10.0f << 0.8f << 0.0f
        << QByteArray("62.5") << QByteArray("1125") << QByteArray("1000") << false;
    QTest::newRow("allowance counts in the verdict")
        << ThinStressKind::Allowable << QByteArray("1000") << 0.995f << 10.0f << 1.0f << 0.5f
        << QByteArray("50.25") << QByteArray("1100.5") << QByteArray("1000") << false;
    QTest::newRow("hoop: just over one twentieth")
        << ThinStressKind::Hoop << QByteArray("1000") << 1.0001f << 10.0f << 0.0f << 0.0f
        << QByteArray("50.005") << QByteArray("1100.01") << QByteArray("1000") << false;
    QTest::newRow("negative pressure")
        << ThinStressKind::Circumferential << QByteArray("1000") << -1.0f << 10.0f << 0.0f << 0.0f
        << QByteArray("-50") << QByteArray("900") << QByteArray("1000") << true;
}

void TestThicknessFormulas::thin()
{
    QFETCH(ThinStressKind, kind);
    QFETCH(QByteArray, innerDiameter);
    QFETCH(float, p1);
    QFETCH(float, sigma);
    QFETCH(float, eta);
    QFETCH(float, c);
    QFETCH(QByteArray, t);
    QFETCH(QByteArray, d2);
    QFETCH(QByteArray, d1);
    QFETCH(bool, thin);
    const ThicknessResult result = ThinWall(kind, ReadLength(View(innerDiameter), true), p1, sigma, eta, c);
    QCOMPARE(Text(result.thickness), t);
    QCOMPARE(Text(result.outerDiameter), d2);
    QCOMPARE(Text(result.innerDiameter), d1);
    QCOMPARE(IsThinWalled(result), thin);
}

void TestThicknessFormulas::failures_data()
{
    QTest::addColumn<int>("mode"); // 0 thick from outer, 1 thick from inner, else ThinStressKind + 2
    QTest::addColumn<float>("radius");
    QTest::addColumn<float>("p");
    QTest::addColumn<float>("sigma");
    QTest::addColumn<float>("eta");
    QTest::addColumn<int>("failure");

    const int byZero = int(ErrorNumber::DivisionByZero), invalid = int(ErrorNumber::InvalidOperation),
              overflow = int(ErrorNumber::Overflow);
    QTest::newRow("outer: stress equals pressure") << 0 << 50.0f << 10.0f << 10.0f << 0.0f << byZero;
    QTest::newRow("inner: stress equals pressure") << 1 << 50.0f << 10.0f << 10.0f << 0.0f << byZero;
    QTest::newRow("outer: stress below pressure") << 0 << 50.0f << 10.0f << 5.0f << 0.0f << invalid;
    QTest::newRow("inner: stress below pressure") << 1 << 50.0f << 10.0f << 5.0f << 0.0f << invalid;
    QTest::newRow("outer: pressure minus stress, root 0") << 0 << 50.0f << -10.0f << 10.0f << 0.0f << byZero;
    QTest::newRow("inner: found radius beyond single") << 1 << 3e38f << 10.0f << 30.0f << 0.0f << overflow;
    QTest::newRow("outer: inner diameter beyond single") << 0 << 3e38f << 10.0f << 30.0f << 0.0f << overflow;
    QTest::newRow("thin hoop: stress 0.0") << 2 << 500.0f << 1.0f << 0.0f << 0.0f << byZero;
    QTest::newRow("thin circumferential: stress 0.0") << 3 << 500.0f << 1.0f << 0.0f << 0.0f << byZero;
    QTest::newRow("thin axial: stress 0.0") << 4 << 500.0f << 1.0f << 0.0f << 0.0f << byZero;
    QTest::newRow("allowable: efficiency 0.0") << 5 << 500.0f << 1.0f << 10.0f << 0.0f << byZero;
    QTest::newRow("allowable: tiny efficiency overflows")
        << 5 << 500.0f << 1.0f << 10.0f << 1e-37f << overflow;
    QTest::newRow("thin: outer diameter beyond single") << 3 << 1e38f << 1.0f << 1.0f << 0.0f << overflow;
}

void TestThicknessFormulas::failures()
{
    QFETCH(int, mode);
    QFETCH(float, radius);
    QFETCH(float, p);
    QFETCH(float, sigma);
    QFETCH(float, eta);
    QFETCH(int, failure);
    const int failed = FailureOf([&] {
        if (mode == 0)
            ThickFromOuterRadius(radius, p, sigma);
        else if (mode == 1)
            ThickFromInnerRadius(radius, p, sigma);
        else
            ThinWall(static_cast<ThinStressKind>(mode - 2), radius, p, sigma, eta, 1);
    });
    QCOMPARE(failed, failure);
}

QTEST_APPLESS_MAIN(TestThicknessFormulas)
#include "tst_thickness_formulas.moc"
