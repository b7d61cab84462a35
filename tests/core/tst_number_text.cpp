// SPDX-License-Identifier: GPL-3.0-or-later
// Text to number and number to text.
#include "common/error_number.h"
#include "common/number_text.h"
#include "core_test_support.h"

#include <QTest>

#include <cfloat>
#include <cmath>
#include <string>
#include <string_view>

class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void range_data();
    void range();
    void underflow_data();
    void underflow();
    void readsStraightIntoSingle();
    void isNumber_data();
    void isNumber();
    void toText_data();
    void toText();
    void toTextRefusesNonFinite();
};

void TestNumberText::accepted_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<float>("single");
    QTest::addColumn<double>("wide");

    QTest::newRow("integer") << QByteArray("1") << 1.0f << 1.0;
    QTest::newRow("leading zeros") << QByteArray("007") << 7.0f << 7.0;
    QTest::newRow("fraction") << QByteArray("2.5") << 2.5f << 2.5;
    QTest::newRow("point first") << QByteArray(".5") << 0.5f << 0.5;
    QTest::newRow("minus point first") << QByteArray("-.5") << -0.5f << -0.5;
    QTest::newRow("point last") << QByteArray("3.") << 3.0f << 3.0;
    QTest::newRow("negative") << QByteArray("-13789.74") << -13789.74f << -13789.74;
    QTest::newRow("plus sign") << QByteArray("+3") << 3.0f << 3.0;
    QTest::newRow("blanks around") << QByteArray("  42 ") << 42.0f << 42.0;
    QTest::newRow("blank before zero") << QByteArray(" 0") << 0.0f << 0.0;
    QTest::newRow("tabs around") << QByteArray("\t-1.5\t") << -1.5f << -1.5;
    QTest::newRow("blank then plus") << QByteArray(" +0.25") << 0.25f << 0.25;
    QTest::newRow("exponent") << QByteArray("1e5") << 1e5f << 1e5;
    QTest::newRow("exponent plus") << QByteArray("1e+5") << 1e5f << 1e5;
    QTest::newRow("exponent minus") << QByteArray("25e-1") << 2.5f << 2.5;
    QTest::newRow("point then exponent") << QByteArray("1.e2") << 100.0f << 100.0;
    QTest::newRow("fraction exponent") << QByteArray("-1.5e3") << -1500.0f << -1500.0;
    QTest::newRow("upper-case E") << QByteArray("1.5E+07") << 1.5e7f << 1.5e7;
    QTest::newRow("zero exponent") << QByteArray("7e0") << 7.0f << 7.0;
    QTest::newRow("single max") << QByteArray("3.4028235e38") << FLT_MAX << 3.4028235e38;
    QTest::newRow("tenth") << QByteArray("0.1") << 0.1f << 0.1;
    QTest::newRow("Pa factor") << QByteArray("1.01972e-7") << 1.01971999e-7f << 1.01972e-7;
}

void TestNumberText::accepted()
{
    QFETCH(QByteArray, text);
    QFETCH(float, single);
    QFETCH(double, wide);
    QCOMPARE(Exact(TextToSingle(View(text))), Exact(single));
    QCOMPARE(Exact(TextToDouble(View(text))), Exact(wide));
    // The scanned box gives its text back as typed, blanks and sign included: the runs' empty
    // test (exactly "0") reads it, so " 0" is a number to convert, not an empty box.
    const NumberText box(View(text));
    QVERIFY(box.IsNumber());
    QCOMPARE(box.Text(), View(text));
}

void TestNumberText::refused_data()
{
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("blanks only") << QByteArray("   ");
    QTest::newRow("minus") << QByteArray("-");
    QTest::newRow("plus") << QByteArray("+");
    QTest::newRow("point") << QByteArray(".");
    QTest::newRow("minus point") << QByteArray("-.");
    QTest::newRow("e") << QByteArray("e");
    QTest::newRow("e5") << QByteArray("e5");
    QTest::newRow("1e") << QByteArray("1e");
    QTest::newRow("1e-") << QByteArray("1e-");
    QTest::newRow("1e+") << QByteArray("1e+");
    QTest::newRow("two points") << QByteArray("1.2.3");
    QTest::newRow("two minus") << QByteArray("--1");
    QTest::newRow("plus minus") << QByteArray("+-1");
    QTest::newRow("minus plus") << QByteArray("-+1");
    QTest::newRow("minus inside") << QByteArray("1-2");
    QTest::newRow("fractional exponent") << QByteArray("1e5.5");
    QTest::newRow("two exponents") << QByteArray("1e5e5");
    QTest::newRow("blank after sign") << QByteArray("- 1");
    QTest::newRow("blank inside") << QByteArray("1 000");
    QTest::newRow("blank before exponent") << QByteArray("1 e5");
    QTest::newRow("digit grouping") << QByteArray("1,000");
    QTest::newRow("decimal comma") << QByteArray("1,5");
    QTest::newRow("inf") << QByteArray("inf");
    QTest::newRow("minus infinity") << QByteArray("-infinity");
    QTest::newRow("nan") << QByteArray("nan");
    QTest::newRow("hex") << QByteArray("0x10");
    QTest::newRow("hex float") << QByteArray("0x1p3");
    QTest::newRow("suffix") << QByteArray("1f");
    QTest::newRow("other exponent letter") << QByteArray("1d5");
    QTest::newRow("full-width digit") << QByteArray("\xef\xbc\x91");
    QTest::newRow("embedded nul") << QByteArray("1\0002", 3);
}

void TestNumberText::refused()
{
    QFETCH(QByteArray, text);
    QCOMPARE(FailureOf([&] { TextToSingle(View(text)); }), int(ErrorNumber::NotANumber));
    QCOMPARE(FailureOf([&] { TextToDouble(View(text)); }), int(ErrorNumber::NotANumber));
    const NumberText box(View(text));
    QVERIFY(!box.IsNumber());
    QCOMPARE(box.Text(), View(text));
}

void TestNumberText::range_data()
{
    // A number beyond the receiving type is 6; only a text that is no number is 13.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("singleFailure");
    QTest::addColumn<int>("doubleFailure");

    const int overflow = int(ErrorNumber::Overflow);
    QTest::newRow("1e39") << QByteArray("1e39") << overflow << 0;
    QTest::newRow("-1e39") << QByteArray("-1e39") << overflow << 0;
    QTest::newRow("just above single max") << QByteArray("3.4028236e38") << overflow << 0;
    QTest::newRow("leading zeros 1e39") << QByteArray("0.000001e45") << overflow << 0;
    QTest::newRow("1e38 by leading zeros") << QByteArray("0.001e41") << 0 << 0;
    QTest::newRow("1e309") << QByteArray("1e309") << overflow << overflow;
    QTest::newRow("long exponent") << QByteArray("1e99999999999999999999") << overflow << overflow;
    QTest::newRow("many digits") << QByteArray(400, '9') << overflow << overflow;
    QTest::newRow("bad text beats overflow")
        << QByteArray("1e999x") << int(ErrorNumber::NotANumber) << int(ErrorNumber::NotANumber);
}

void TestNumberText::range()
{
    QFETCH(QByteArray, text);
    QFETCH(int, singleFailure);
    QFETCH(int, doubleFailure);
    QCOMPARE(FailureOf([&] { TextToSingle(View(text)); }), singleFailure);
    QCOMPARE(FailureOf([&] { TextToDouble(View(text)); }), doubleFailure);
}

void TestNumberText::underflow_data()
{
    // Too small for the type: zero (keeping the sign) or a subnormal, never a failure.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("toSingle");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("subnormal");

    QTest::newRow("1e-50 single") << QByteArray("1e-50") << true << 0.0 << false;
    QTest::newRow("-1e-50 single") << QByteArray("-1e-50") << true << -0.0 << false;
    QTest::newRow("below half the least single") << QByteArray("7e-46") << true << 0.0 << false;
    QTest::newRow("1e-40 single") << QByteArray("1e-40") << true << double(1e-40f) << true;
    QTest::newRow("least single") << QByteArray("1.4e-45") << true << double(FLT_TRUE_MIN) << true;
    QTest::newRow("large mantissa tiny value") << QByteArray("100000e-51") << true << 0.0 << false;
    QTest::newRow("huge negative exponent")
        << QByteArray("123e-99999999999999999999") << true << 0.0 << false;
    QTest::newRow("zero huge exponent") << QByteArray("0e99999999") << true << 0.0 << false;
    QTest::newRow("1e-400 double") << QByteArray("1e-400") << false << 0.0 << false;
    QTest::newRow("1e-310 double") << QByteArray("1e-310") << false << 1e-310 << true;
    QTest::newRow("1e-50 double") << QByteArray("1e-50") << false << 1e-50 << false;
}

void TestNumberText::underflow()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, toSingle);
    QFETCH(double, expected);
    QFETCH(bool, subnormal);
    const double value = toSingle ? double(TextToSingle(View(text))) : TextToDouble(View(text));
    QCOMPARE(Exact(value), Exact(expected)); // the sign of a zero included
    if (toSingle)
        QCOMPARE(std::fpclassify(float(value)) == FP_SUBNORMAL, subnormal);
    else
        QCOMPARE(std::fpclassify(value) == FP_SUBNORMAL, subnormal);
}

void TestNumberText::readsStraightIntoSingle()
{
    // Just above the midpoint between 1 and the next single. Through double the text lands on
    // the midpoint itself and then rounds to even (1.0); read straight it rounds up.
    const float above = std::nextafter(1.0f, 2.0f);
    QCOMPARE(Exact(TextToSingle("1.0000000596046448")), Exact(above));
    QCOMPARE(Exact(float(TextToDouble("1.0000000596046448"))), Exact(1.0f));
    // Just below the midpoint: both ways give 1.
    QCOMPARE(Exact(TextToSingle("1.0000000596046446")), Exact(1.0f));
}

void TestNumberText::isNumber_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("number");

    QTest::newRow("plain") << QByteArray("12.5") << true;
    QTest::newRow("beyond single") << QByteArray("1e39") << true;
    QTest::newRow("beyond double") << QByteArray("1e400") << false;
    // Around the end of the double range, where the decimal magnitude alone does not settle it.
    QTest::newRow("below 1e308") << QByteArray("9.99e307") << true;
    QTest::newRow("double max") << QByteArray("1.7976931348623157e308") << true;
    QTest::newRow("rounds to double max") << QByteArray("1.7976931348623158e308") << true;
    QTest::newRow("rounds beyond double max") << QByteArray("-1.7976931348623159e308") << false;
    QTest::newRow("1e308 by its exponent") << QByteArray("0.00001e313") << true;
    QTest::newRow("1e309 by its digits") << QByteArray("1000e306") << false;
    QTest::newRow("1e309") << QByteArray("1e309") << false;
    QTest::newRow("zero beyond double") << QByteArray("0.000e999") << true;
    QTest::newRow("tiny") << QByteArray("1e-400") << true;
    QTest::newRow("1e") << QByteArray("1e") << false;
    QTest::newRow("minus") << QByteArray("-") << false;
    QTest::newRow("empty") << QByteArray("") << false;
}

void TestNumberText::isNumber()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, number);
    QCOMPARE(IsNumber(View(text)), number);
}

void TestNumberText::toText_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("thickness") << 14.64466f << QByteArray("14.64466");
    QTest::newRow("Pa of one") << 9806650.0f << QByteArray("9806650");
    QTest::newRow("negative") << -13789.74f << QByteArray("-13789.74");
    QTest::newRow("small") << 0.06084656f << QByteArray("0.06084656");
    QTest::newRow("psi of one") << 1422.31128f << QByteArray("1422.311");
    QTest::newRow("integer") << 100.0f << QByteArray("100");
    QTest::newRow("one") << 1.0f << QByteArray("1");
    QTest::newRow("zero") << 0.0f << QByteArray("0");
    QTest::newRow("negative zero") << -0.0f << QByteArray("0");
    QTest::newRow("rounded to seven digits") << 1000003.69f << QByteArray("1000004");
    QTest::newRow("rounded below") << 99.9999924f << QByteArray("99.99999");
    QTest::newRow("rounded to integer") << 10.000001f << QByteArray("10");
    QTest::newRow("seven nines") << 9999999.0f << QByteArray("9999999");
    QTest::newRow("ten million") << 1e7f << QByteArray("1E+07");
    QTest::newRow("large") << 1.5e7f << QByteArray("1.5E+07");
    QTest::newRow("eight digits") << 12345678.0f << QByteArray("1.234568E+07");
    QTest::newRow("negative large") << -1e30f << QByteArray("-1E+30");
    QTest::newRow("single max") << FLT_MAX << QByteArray("3.402823E+38");
    QTest::newRow("ten thousandth") << 0.0001f << QByteArray("0.0001");
    QTest::newRow("hundred thousandth") << 0.00001f << QByteArray("1E-05");
    QTest::newRow("small exponent") << -1.234567e-5f << QByteArray("-1.234567E-05");
    QTest::newRow("least subnormal") << FLT_TRUE_MIN << QByteArray("1.401298E-45");
}

void TestNumberText::toText()
{
    QFETCH(float, value);
    QFETCH(QByteArray, text);
    QCOMPARE(QByteArray::fromStdString(SingleToText(value)), text);
    // Written into a text kept from an earlier result, longer or shorter, it is the same text.
    for (std::string kept : {std::string("a longer text kept from an earlier row"), std::string("7")}) {
        SingleToText(value, kept);
        QCOMPARE(QByteArray::fromStdString(kept), text);
    }
    // The shown text reads back as a number (the upper-case exponent included).
    QVERIFY(IsNumber(View(text)));
}

void TestNumberText::toTextRefusesNonFinite()
{
    QCOMPARE(FailureOf([] { SingleToText(INFINITY); }), int(ErrorNumber::Overflow));
    QCOMPARE(FailureOf([] { SingleToText(-INFINITY); }), int(ErrorNumber::Overflow));
    QCOMPARE(FailureOf([] { SingleToText(NAN); }), int(ErrorNumber::InvalidOperation));
}

QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_number_text.moc"
