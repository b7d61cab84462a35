// SPDX-License-Identifier: GPL-3.0-or-later
// The four pressure units, their conversions into and out of kgf/mm^2, and lengths.
#include "common/error_number.h"
#include "common/units.h"
#include "core_test_support.h"

#include <QTest>

#include <cfloat>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

Q_DECLARE_METATYPE(PressureUnit)

class TestUnits : public QObject {
    Q_OBJECT

private slots:
    void unitText_data();
    void unitText();
    void toInternal_data();
    void toInternal();
    void fromInternal_data();
    void fromInternal();
    void fromInternalFailures_data();
    void fromInternalFailures();
    void roundTrip_data();
    void roundTrip();
    void typedIn_data();
    void typedIn();
    void failures_data();
    void failures();
    void readLength_data();
    void readLength();
};

void TestUnits::unitText_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<PressureUnit>("unit");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("0 Pa") << 0 << PressureUnit::Pa << QByteArray("Pa");
    QTest::newRow("1 kgf/mm^2") << 1 << PressureUnit::KgfPerMm2 << QByteArray("kgf/mm^2");
    QTest::newRow("2 psi") << 2 << PressureUnit::Psi << QByteArray("psi");
    QTest::newRow("3 N/mm^2") << 3 << PressureUnit::NPerMm2 << QByteArray("N/mm^2");
}

void TestUnits::unitText()
{
    // The unit is the index of its option button.
    QFETCH(int, index);
    QFETCH(PressureUnit, unit);
    QFETCH(QByteArray, text);
    QCOMPARE(static_cast<PressureUnit>(index), unit);
    QCOMPARE(QByteArray(UnitText(unit)), text);
}

void TestUnits::toInternal_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<PressureUnit>("unit");
    QTest::addColumn<float>("expected");

    QTest::newRow("1 kgf/mm^2") << QByteArray("1") << PressureUnit::KgfPerMm2 << 1.0f;
    QTest::newRow("1 Pa") << QByteArray("1") << PressureUnit::Pa << 1.01971999e-7f;
    QTest::newRow("1 psi") << QByteArray("1") << PressureUnit::Psi << 7.03081023e-4f;
    QTest::newRow("1 N/mm^2") << QByteArray("1") << PressureUnit::NPerMm2 << 0.101971619f;
    QTest::newRow("negative Pa") << QByteArray("-2e6") << PressureUnit::Pa << -0.203944f;
    QTest::newRow("9806650 Pa") << QByteArray("9806650") << PressureUnit::Pa << 1.00000370f;
    QTest::newRow("9.80665 N/mm^2") << QByteArray("9.80665") << PressureUnit::NPerMm2 << 1.0f;
    // Read straight into single precision: through double this would round to 1.
    QTest::newRow("kgf/mm^2 not through double")
        << QByteArray("1.0000000596046448") << PressureUnit::KgfPerMm2 << std::nextafter(1.0f, 2.0f);
    QTest::newRow("Pa underflow") << QByteArray("1e-40") << PressureUnit::Pa << 0.0f;
    QTest::newRow("1e39 Pa fits") << QByteArray("1e39") << PressureUnit::Pa << 1.01972e32f;
}

void TestUnits::toInternal()
{
    QFETCH(QByteArray, text);
    QFETCH(PressureUnit, unit);
    QFETCH(float, expected);
    QCOMPARE(Exact(ToInternalUnit(View(text), unit)), Exact(expected));
}

void TestUnits::fromInternal_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<PressureUnit>("unit");
    QTest::addColumn<float>("expected");

    QTest::newRow("kgf/mm^2 unchanged") << 1.2345678f << PressureUnit::KgfPerMm2 << 1.2345678f;
    QTest::newRow("1 to Pa") << 1.0f << PressureUnit::Pa << 9806650.0f;
    QTest::newRow("1 to psi") << 1.0f << PressureUnit::Psi << 1422.31128f;
    QTest::newRow("1 to N/mm^2") << 1.0f << PressureUnit::NPerMm2 << 9.80665016f;
    QTest::newRow("-1 to Pa") << -1.0f << PressureUnit::Pa << -9806650.0f;
    QTest::newRow("0.1 to Pa") << 0.1f << PressureUnit::Pa << 980665.016f;
}

void TestUnits::fromInternal()
{
    QFETCH(float, value);
    QFETCH(PressureUnit, unit);
    QFETCH(float, expected);
    QCOMPARE(Exact(FromInternalUnit(value, unit)), Exact(expected));
}

void TestUnits::roundTrip_data()
{
    // Typed in a unit and shown again in it. The Pa pair is not reciprocal (1.0000037).
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<PressureUnit>("unit");
    QTest::addColumn<float>("expected");

    QTest::newRow("1000000 Pa") << QByteArray("1000000") << PressureUnit::Pa << 1000003.69f;
    QTest::newRow("100 psi") << QByteArray("100") << PressureUnit::Psi << 99.9999924f;
    QTest::newRow("10 N/mm^2") << QByteArray("10") << PressureUnit::NPerMm2 << 10.000001f;
    QTest::newRow("1.5 kgf/mm^2") << QByteArray("1.5") << PressureUnit::KgfPerMm2 << 1.5f;
}

void TestUnits::roundTrip()
{
    QFETCH(QByteArray, text);
    QFETCH(PressureUnit, unit);
    QFETCH(float, expected);
    QCOMPARE(Exact(FromInternalUnit(ToInternalUnit(View(text), unit), unit)), Exact(expected));
}

void TestUnits::typedIn_data()
{
    // A value given in one unit, to be typed in another: worked out here from the reading factors
    // (Pa x 1.01972e-7, psi x 0.000703081, N/mm^2 / 9.80665 into kgf/mm^2), so that the typed text
    // reads what the given value reads, whatever the factors of the display direction.
    QTest::addColumn<double>("value");
    QTest::addColumn<PressureUnit>("from");
    QTest::addColumn<PressureUnit>("to");
    QTest::addColumn<double>("expected"); // 0: no text fits single precision
    const long double n = 9.80665L, pa = 1.01972e-7L, psi = 0.000703081L;
    QTest::newRow("207000 N/mm^2 in Pa")
        << 207000.0 << PressureUnit::NPerMm2 << PressureUnit::Pa << double(207000 / n / pa);
    QTest::newRow("72000 N/mm^2 in kgf/mm^2")
        << 72000.0 << PressureUnit::NPerMm2 << PressureUnit::KgfPerMm2 << double(72000 / n);
    QTest::newRow("120000 N/mm^2 in psi")
        << 120000.0 << PressureUnit::NPerMm2 << PressureUnit::Psi << double(120000 / n / psi);
    QTest::newRow("100.4 N/mm^2 in N/mm^2")
        << 100.4 << PressureUnit::NPerMm2 << PressureUnit::NPerMm2 << 100.4;
    QTest::newRow("1 Pa in psi") << 1.0 << PressureUnit::Pa << PressureUnit::Psi << double(pa / psi);
    QTest::newRow("1e35 N/mm^2 in Pa, beyond single")
        << 1e35 << PressureUnit::NPerMm2 << PressureUnit::Pa << 0.0;
}

void TestUnits::typedIn()
{
    QFETCH(double, value);
    QFETCH(PressureUnit, from);
    QFETCH(PressureUnit, to);
    QFETCH(double, expected);
    const std::optional<std::string> text = TypedTextIn(value, from, to);
    if (expected == 0) {
        QVERIFY(!text);
        return;
    }
    QVERIFY(std::fabs(TypedValueIn(value, from, to) - expected) <= 1e-14 * expected);
    QVERIFY(text);
    // Read back, the text is the given value to the display's seven digits (half a unit of the
    // seventh is at most 5e-7 of the value), and a rounding to single precision.
    const float read = ToInternalUnit(*text, to);
    const float given = ToInternalUnit(std::to_string(value), from);
    QVERIFY2(std::fabs(read - given) <= 5e-7 * given + (std::nextafter(given, FLT_MAX) - given),
             text->c_str());
}

void TestUnits::failures_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<PressureUnit>("unit");
    QTest::addColumn<int>("failure");

    const int overflow = int(ErrorNumber::Overflow), notANumber = int(ErrorNumber::NotANumber);
    QTest::newRow("1e39 kgf/mm^2") << QByteArray("1e39") << PressureUnit::KgfPerMm2 << overflow;
    QTest::newRow("1e42 psi") << QByteArray("1e42") << PressureUnit::Psi << overflow;
    QTest::newRow("1e38 N/mm^2 fits") << QByteArray("1e38") << PressureUnit::NPerMm2 << 0;
    QTest::newRow("-1e46 Pa") << QByteArray("-1e46") << PressureUnit::Pa << overflow;
    QTest::newRow("1e309 Pa") << QByteArray("1e309") << PressureUnit::Pa << overflow;
    QTest::newRow("empty Pa") << QByteArray("") << PressureUnit::Pa << notANumber;
    QTest::newRow("minus kgf/mm^2") << QByteArray("-") << PressureUnit::KgfPerMm2 << notANumber;
    QTest::newRow("1e psi") << QByteArray("1e") << PressureUnit::Psi << notANumber;
}

void TestUnits::failures()
{
    QFETCH(QByteArray, text);
    QFETCH(PressureUnit, unit);
    QFETCH(int, failure);
    QCOMPARE(FailureOf([&] { ToInternalUnit(View(text), unit); }), failure);
}

void TestUnits::fromInternalFailures_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<PressureUnit>("unit");
    QTest::addColumn<int>("failure");

    const int overflow = int(ErrorNumber::Overflow);
    QTest::newRow("1e32 to Pa") << 1e32f << PressureUnit::Pa << overflow;
    QTest::newRow("-3e38 to Pa") << -3e38f << PressureUnit::Pa << overflow;
    QTest::newRow("3e38 to psi") << 3e38f << PressureUnit::Psi << overflow;
    QTest::newRow("3.5e37 to N/mm^2") << 3.5e37f << PressureUnit::NPerMm2 << overflow;
    QTest::newRow("3.4e37 to N/mm^2 fits") << 3.4e37f << PressureUnit::NPerMm2 << 0;
    QTest::newRow("largest kgf/mm^2 unchanged") << FLT_MAX << PressureUnit::KgfPerMm2 << 0;
}

void TestUnits::fromInternalFailures()
{
    QFETCH(float, value);
    QFETCH(PressureUnit, unit);
    QFETCH(int, failure);
    QCOMPARE(FailureOf([&] { FromInternalUnit(value, unit); }), failure);
}

void TestUnits::readLength_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("asDiameter");
    QTest::addColumn<float>("expected");
    QTest::addColumn<int>("failure");

    QTest::newRow("radius 25") << QByteArray("25") << false << 25.0f << 0;
    QTest::newRow("diameter 25") << QByteArray("25") << true << 12.5f << 0;
    QTest::newRow("diameter 100") << QByteArray("100") << true << 50.0f << 0;
    QTest::newRow("negative diameter") << QByteArray("-3") << true << -1.5f << 0;
    QTest::newRow("radius straight to single")
        << QByteArray("1.0000000596046448") << false << std::nextafter(1.0f, 2.0f) << 0;
    // Halved in double precision: a diameter beyond single precision still gives a radius.
    QTest::newRow("diameter 6e38") << QByteArray("6e38") << true << 3e38f << 0;
    QTest::newRow("radius 6e38") << QByteArray("6e38") << false << 0.0f << int(ErrorNumber::Overflow);
    QTest::newRow("diameter 1e39") << QByteArray("1e39") << true << 0.0f << int(ErrorNumber::Overflow);
    QTest::newRow("diameter e") << QByteArray("e") << true << 0.0f << int(ErrorNumber::NotANumber);
}

void TestUnits::readLength()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, asDiameter);
    QFETCH(float, expected);
    QFETCH(int, failure);
    float radius = 0;
    QCOMPARE(FailureOf([&] { radius = ReadLength(View(text), asDiameter); }), failure);
    if (failure == 0)
        QCOMPARE(Exact(radius), Exact(expected));
}

QTEST_APPLESS_MAIN(TestUnits)
#include "tst_units.moc"
