// SPDX-License-Identifier: GPL-3.0-or-later
// Checked double-precision arithmetic: every operation, power and rounding to single is watched.
#include "common/checked.h"
#include "common/error_number.h"
#include "core_test_support.h"

#include <QTest>

#include <cfloat>
#include <cmath>
#include <limits>

class TestChecked : public QObject {
    Q_OBJECT

private slots:
    void operations_data();
    void operations();
    void toSingle_data();
    void toSingle();
    void squareIsThePowerFunctions_data();
    void squareIsThePowerFunctions();
};

void TestChecked::operations_data()
{
    QTest::addColumn<QByteArray>("operation");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("failure");

    const double inf = std::numeric_limits<double>::infinity();
    const int invalid = int(ErrorNumber::InvalidOperation), overflow = int(ErrorNumber::Overflow),
              byZero = int(ErrorNumber::DivisionByZero);

    QTest::newRow("add") << QByteArray("+") << 1.5 << 2.25 << 3.75 << 0;
    QTest::newRow("subtract") << QByteArray("-") << 1.5 << 2.25 << -0.75 << 0;
    QTest::newRow("multiply") << QByteArray("*") << 1.5 << -2.0 << -3.0 << 0;
    QTest::newRow("divide") << QByteArray("/") << 1.0 << 8.0 << 0.125 << 0;
    QTest::newRow("add overflow") << QByteArray("+") << DBL_MAX << DBL_MAX << 0.0 << overflow;
    QTest::newRow("subtract overflow") << QByteArray("-") << -DBL_MAX << DBL_MAX << 0.0 << overflow;
    QTest::newRow("multiply overflow") << QByteArray("*") << 1e200 << -1e200 << 0.0 << overflow;
    QTest::newRow("divide overflow") << QByteArray("/") << 1e300 << 1e-300 << 0.0 << overflow;
    QTest::newRow("multiply underflow") << QByteArray("*") << 1e-200 << 1e-200 << 0.0 << 0;
    QTest::newRow("divide by zero") << QByteArray("/") << 1.0 << 0.0 << 0.0 << byZero;
    QTest::newRow("divide by negative zero") << QByteArray("/") << -1.0 << -0.0 << 0.0 << byZero;
    // 0 / 0 is invalid as well; it is reported as the division by zero it is.
    QTest::newRow("zero by zero") << QByteArray("/") << 0.0 << 0.0 << 0.0 << byZero;
    QTest::newRow("infinity minus infinity") << QByteArray("-") << inf << inf << 0.0 << invalid;
    QTest::newRow("zero times infinity") << QByteArray("*") << 0.0 << inf << 0.0 << invalid;
    QTest::newRow("square") << QByteArray("pow") << -3.0 << 2.0 << 9.0 << 0;
    QTest::newRow("square root") << QByteArray("pow") << 2.25 << 0.5 << 1.5 << 0;
    QTest::newRow("square root of zero") << QByteArray("pow") << 0.0 << 0.5 << 0.0 << 0;
    QTest::newRow("square root of negative zero") << QByteArray("pow") << -0.0 << 0.5 << 0.0 << 0;
    QTest::newRow("square root of negative") << QByteArray("pow") << -2.0 << 0.5 << 0.0 << invalid;
    QTest::newRow("root of tiny negative") << QByteArray("pow") << -1e-300 << 0.5 << 0.0 << invalid;
    QTest::newRow("square overflow") << QByteArray("pow") << 1e160 << 2.0 << 0.0 << overflow;
    QTest::newRow("square underflow") << QByteArray("pow") << 1e-170 << 2.0 << 0.0 << 0;
}

void TestChecked::operations()
{
    QFETCH(QByteArray, operation);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, expected);
    QFETCH(int, failure);

    double result = 0;
    const int failed = FailureOf([&] {
        const Real x = a, y = b;
        if (operation == "+")
            result = (x + y).value();
        else if (operation == "-")
            result = (x - y).value();
        else if (operation == "*")
            result = (x * y).value();
        else if (operation == "/")
            result = (x / y).value();
        else
            result = Pow(x, b).value();
    });
    QCOMPARE(failed, failure);
    if (failure == 0)
        QCOMPARE(Exact(result), Exact(expected));
}

void TestChecked::toSingle_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<float>("expected");
    QTest::addColumn<int>("failure");

    // Half-way between the largest single and 2^128 rounds to infinity (ties to even).
    const double halfway = 0x1.ffffffp127;
    const int overflow = int(ErrorNumber::Overflow);
    QTest::newRow("tenth") << 0.1 << 0.1f << 0;
    QTest::newRow("single max") << double(FLT_MAX) << FLT_MAX << 0;
    QTest::newRow("just below halfway") << std::nextafter(halfway, 0.0) << FLT_MAX << 0;
    QTest::newRow("halfway") << halfway << 0.0f << overflow;
    QTest::newRow("negative halfway") << -halfway << 0.0f << overflow;
    QTest::newRow("3.5e38") << 3.5e38 << 0.0f << overflow;
    QTest::newRow("double max") << DBL_MAX << 0.0f << overflow;
    QTest::newRow("underflow to zero") << 1e-50 << 0.0f << 0;
    QTest::newRow("underflow keeps sign") << -1e-50 << -0.0f << 0;
    QTest::newRow("subnormal") << 1e-40 << 1e-40f << 0;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 0.0f << overflow;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0.0f
                         << int(ErrorNumber::InvalidOperation);
}

void TestChecked::toSingle()
{
    QFETCH(double, value);
    QFETCH(float, expected);
    QFETCH(int, failure);
    float result = 0;
    QCOMPARE(FailureOf([&] { result = ToSingle(value); }), failure);
    if (failure == 0)
        QCOMPARE(Exact(result), Exact(expected));
}

void TestChecked::squareIsThePowerFunctions_data()
{
    QTest::addColumn<double>("x");

    // Singles, whose square is formed as a product, and doubles that are not singles, whose
    // square stays the power function's.
    QTest::newRow("single max") << double(FLT_MAX);
    QTest::newRow("negative single max") << -double(FLT_MAX);
    QTest::newRow("least subnormal single") << double(FLT_TRUE_MIN);
    QTest::newRow("least normal single") << double(FLT_MIN);
    QTest::newRow("negative zero") << -0.0;
    QTest::newRow("a radius") << double(103.0525f);
    QTest::newRow("all mantissa bits") << double(std::nextafter(2.0f, 1.0f));
    QTest::newRow("a third") << 1.0 / 3;
    QTest::newRow("a ratio of radii") << double(50.5f) / double(61.61f);
    QTest::newRow("just beyond single max") << std::nextafter(double(FLT_MAX), DBL_MAX);
    QTest::newRow("beyond single range") << 1e100;
    QTest::newRow("below single range") << 1e-100;
    QTest::newRow("square overflows") << 1e160;
}

void TestChecked::squareIsThePowerFunctions()
{
    QFETCH(double, x);
    const double reference = std::pow(x, 2.0);
    double square = 0;
    const int failed = FailureOf([&] { square = Sq(x).value(); });
    if (std::isinf(reference)) {
        QCOMPARE(failed, int(ErrorNumber::Overflow));
        return;
    }
    QCOMPARE(failed, 0);
    QCOMPARE(Exact(square), Exact(reference));

    // The singles of a few binades around x, each compared bit for bit.
    if (!(std::fabs(x) <= FLT_MAX) || x == 0)
        return;
    float f = static_cast<float>(x);
    for (int i = 0; i < 100000 && std::isfinite(f); ++i, f = std::nextafter(f, 2 * f)) {
        const double v = f;
        if (Exact(Sq(v).value()) != Exact(std::pow(v, 2.0)))
            QFAIL(qPrintable(QStringLiteral("Sq(%1) is not the power function's square").arg(v, 0, 'a')));
    }
}

QTEST_APPLESS_MAIN(TestChecked)
#include "tst_checked.moc"
