// SPDX-License-Identifier: GPL-3.0-or-later
// 規格による板厚 without a window: per code, both directions and every applicability edge (just
// inside, just outside, the thick-shell switch), the published and constructed cases, and the
// refusals. Expected values were computed separately in 30-digit arithmetic (Python mpmath) from
// the written formulas, or are published; the program's own output is never the reference.
#include "thickness/code_thickness.h"

#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

CodeEntry Asme(std::string p, std::string di, std::string s)
{
    CodeEntry e;
    e.code = DesignCode::Asme;
    e.pressure = std::move(p);
    e.diameter = std::move(di);
    e.allowable = std::move(s);
    e.corrosionAllowance = "0";
    return e;
}

CodeEntry Jis(std::string p, std::string di, std::string sigma)
{
    CodeEntry e = Asme(std::move(p), std::move(di), std::move(sigma));
    e.code = DesignCode::JisB8265;
    return e;
}

bool Near(double a, double b, double relative = 1e-9)
{
    return std::isfinite(a) && std::abs(a - b) <= relative * std::abs(b);
}

CodeResult Result(const CodeOutcome& outcome)
{
    if (!outcome.result)
        qFatal("refused: %s", outcome.refusal.prompt.c_str());
    return *outcome.result;
}

bool CheckOk(const CodeResult& r, std::string_view name)
{
    for (const CodeCheck& c : r.checks)
        if (c.name == name)
            return c.ok;
    qFatal("no check %.*s", int(name.size()), name.data());
}

} // namespace

Q_DECLARE_METATYPE(CodeEntry)

class TestCodeThickness : public QObject {
    Q_OBJECT
private slots:
    // The thickness direction: each formula's t, the one that governs and the source it names.
    void thickness_data()
    {
        QTest::addColumn<CodeEntry>("entry");
        QTest::addColumn<double>("circumferential"); // or JIS's one t
        QTest::addColumn<QString>("circumferentialSource");
        QTest::addColumn<double>("longitudinal"); // 0 for JIS
        QTest::addColumn<QString>("longitudinalSource");
        QTest::addColumn<double>("required"); // with the allowances

        // S = 100, E = 1, R = 100: UG-27(c)(1) reaches t = R/2 at P = 0.3846 S E.
        QTest::newRow("asme circ just inside t = R/2")
            << Asme("38.4", "200", "100") << 49.896049896 << "ASME VIII-1 UG-27(c)(1)" << 0.0 << ""
            << 49.896049896;
        QTest::newRow("asme circ just outside t = R/2: thick shell")
            << Asme("38.47", "200", "100") << 50.014897142
            << "ASME VIII-1 Appendix 1-2(a)(1) (Lamé 内面条件の形)" << 0.0 << "" << 50.014897142;
        QTest::newRow("asme circ beyond 0.385 S E: thick shell")
            << Asme("38.6", "200", "100") << 50.2441010565
            << "ASME VIII-1 Appendix 1-2(a)(1) (Lamé 内面条件の形)" << 0.0 << "" << 50.2441010565;
        QTest::newRow("asme circ just below S E")
            << Asme("99.9", "200", "100") << 4371.01778122
            << "ASME VIII-1 Appendix 1-2(a)(1) (Lamé 内面条件の形)" << 0.0 << "" << 4371.01778122;
        // E of the circumferential joints 0.3: S E = 30, the longitudinal edge P = 1.25 S E = 37.5.
        CodeEntry longIn = Asme("37.4", "200", "100");
        longIn.circumferentialEfficiency = "0.3";
        QTest::newRow("asme long just inside 1.25 S E")
            << longIn << 48.2207323363 << "ASME VIII-1 UG-27(c)(1)" << 49.8932764141
            << "ASME VIII-1 UG-27(c)(2)" << 49.8932764141;
        CodeEntry longOut = longIn;
        longOut.pressure = "37.6";
        QTest::newRow("asme long just outside 1.25 S E: thick shell")
            << longOut << 48.5537190083 << "ASME VIII-1 UG-27(c)(1)" << 50.1110699893
            << "ASME VIII-1 Appendix 1-2(a)(2)" << 50.1110699893;
        // The allowance grows the inside radius (R = 503) and is added; then the undertolerance.
        CodeEntry corroded = Asme("1", "1000", "103");
        corroded.corrosionAllowance = "3";
        corroded.undertolerance = "0.3";
        QTest::newRow("asme corroded, undertolerance mm")
            << corroded << 4.912109375 << "ASME VIII-1 UG-27(c)(1)" << 0.0 << "" << 7.912109375;
        // The outside form of Appendix 1-1 gives the inside form's wall for Do = Di + 2t.
        CodeEntry outside = Asme("1", "1009.765625", "103");
        outside.outsideDiameter = true;
        QTest::newRow("asme outside radius, Appendix 1-1")
            << outside << 4.8828125 << "ASME VIII-1 Appendix 1-1(a)(1)" << 0.0 << "" << 4.8828125;

        QTest::newRow("jis just inside t = Di/4") << Jis("38.4", "200", "100") << 49.896049896
                                                  << "JIS B 8265 胴の計算式" << 0.0 << "" << 49.896049896;
        QTest::newRow("jis constructed SB410 case")
            << Jis("1", "1000", "103") << 4.8828125 << "JIS B 8265 胴の計算式" << 0.0 << "" << 4.8828125;
        CodeEntry jisOutside = Jis("1", "1000", "103");
        jisOutside.outsideDiameter = true;
        jisOutside.code = DesignCode::JisB8267;
        QTest::newRow("jis 8267 outside diameter")
            << jisOutside << 4.83558994197 << "JIS B 8267 胴の計算式" << 0.0 << "" << 4.83558994197;
        // Below the minimum plate the minimum is the net wall.
        QTest::newRow("jis minimum plate, carbon steel")
            << Jis("0.1", "200", "100") << 0.100060036022 << "JIS B 8265 胴の計算式" << 0.0 << "" << 2.5;
        CodeEntry highAlloy = Jis("0.1", "200", "100");
        highAlloy.plateClass = PlateClass::HighAlloyNonFerrous;
        highAlloy.corrosionAllowance = "1";
        QTest::newRow("jis minimum plate, high alloy, plus allowance")
            << highAlloy << 0.101060636382 << "JIS B 8265 胴の計算式" << 0.0 << "" << 2.5;
    }

    void thickness()
    {
        QFETCH(CodeEntry, entry);
        QFETCH(double, circumferential);
        QFETCH(QString, circumferentialSource);
        QFETCH(double, longitudinal);
        QFETCH(QString, longitudinalSource);
        QFETCH(double, required);
        const CodeResult r = Result(RunCodeThickness(entry));
        QVERIFY(r.thickness);
        const CodeThickness& t = *r.thickness;
        QVERIFY2(Near(t.formulas[0].value, circumferential), t.formulas[0].valueText.c_str());
        QCOMPARE(QString::fromStdString(t.formulas[0].source), circumferentialSource);
        if (longitudinal > 0) {
            QCOMPARE(t.formulas.size(), 2u);
            QVERIFY2(Near(t.formulas[1].value, longitudinal), t.formulas[1].valueText.c_str());
            QCOMPARE(QString::fromStdString(t.formulas[1].source), longitudinalSource);
            QCOMPARE(t.governing, longitudinal > circumferential ? 1 : 0);
        }
        QVERIFY2(Near(t.withAllowance, required), t.withAllowanceText.c_str());
        QVERIFY(!t.formulas[0].substituted.empty());
    }

    // The edges seen in the checks: which one failed is what switched the form.
    void checks()
    {
        QVERIFY(CheckOk(Result(RunCodeThickness(Asme("38.4", "200", "100"))), "t ≤ R/2（円周方向）"));
        QVERIFY(CheckOk(Result(RunCodeThickness(Asme("38.4", "200", "100"))), "P ≤ 0.385 S E"));
        // Where the Lamé form is used, the result says how it stands to the current edition's.
        const auto saysLame = [](const CodeResult& r) {
            return std::ranges::any_of(
                r.notes, [](const std::string& n) { return n.find("Lamé") != std::string::npos; });
        };
        QVERIFY(!saysLame(Result(RunCodeThickness(Asme("38.4", "200", "100")))));
        QVERIFY(saysLame(Result(RunCodeThickness(Asme("38.47", "200", "100")))));
        const CodeResult between = Result(RunCodeThickness(Asme("38.47", "200", "100")));
        QVERIFY(CheckOk(between, "P ≤ 0.385 S E"));
        QVERIFY(!CheckOk(between, "t ≤ R/2（円周方向）"));
        QVERIFY(!CheckOk(Result(RunCodeThickness(Asme("38.6", "200", "100"))), "P ≤ 0.385 S E"));
        CodeEntry longOut = Asme("37.6", "200", "100");
        longOut.circumferentialEfficiency = "0.3";
        QVERIFY(!CheckOk(Result(RunCodeThickness(longOut)), "P ≤ 1.25 S E"));
        const CodeResult minimum = Result(RunCodeThickness(Jis("0.1", "200", "100")));
        QVERIFY(!CheckOk(minimum, "最小厚さ（炭素鋼・低合金鋼）"));
        QVERIFY(CheckOk(minimum, "t ≤ Di/4"));
    }

    // The undertolerance in % divides: the plate less 6 % still holds t + c.
    void undertolerancePercent()
    {
        CodeEntry e = Asme("1", "1000", "103");
        e.corrosionAllowance = "3";
        e.undertolerance = "6";
        e.undertolerancePercent = true;
        const CodeResult r = Result(RunCodeThickness(e));
        QVERIFY(Near(r.thickness->nominal, 8.41713763298));
    }

    // The MAWP direction: the lesser pressure governs; the edge t = R/2 switches to Appendix 1-2.
    void mawp_data()
    {
        QTest::addColumn<CodeEntry>("entry");
        QTest::addColumn<double>("circumferential");
        QTest::addColumn<double>("longitudinal");
        QTest::addColumn<QString>("source");
        CodeEntry atEdge = Asme("", "200", "100");
        atEdge.nominalThickness = "50";
        QTest::newRow("asme t = R/2: UG-27") << atEdge << 38.4615384615 << 125.0 << "ASME VIII-1 UG-27(c)(1)";
        CodeEntry beyond = atEdge;
        beyond.nominalThickness = "50.1";
        QTest::newRow("asme t just over R/2: thick shell")
            << beyond << 38.5183097085 << 125.3001 << "ASME VIII-1 Appendix 1-2(a)(1) (Lamé 内面条件の形)";
        CodeEntry test = Asme("", "1000", "103");
        test.nominalThickness = "10";
        QTest::newRow("asme nominal 10 mm")
            << test << 2.03557312253 << 4.15322580645 << "ASME VIII-1 UG-27(c)(1)";
        // Nominal 4.8828125 + 0.5 mm undertolerance + 1 mm allowance leaves the constructed wall
        // on Di + 2 mm; the inverted formula gives back P for that diameter.
        CodeEntry jis = Jis("", "998", "103");
        jis.nominalThickness = "6.3828125";
        jis.corrosionAllowance = "1";
        jis.undertolerance = "0.5";
        QTest::newRow("jis inverted") << jis << 1.0 << 0.0 << "JIS B 8265 胴の計算式";
    }

    void mawp()
    {
        QFETCH(CodeEntry, entry);
        QFETCH(double, circumferential);
        QFETCH(double, longitudinal);
        QFETCH(QString, source);
        const CodeResult r = Result(RunCodeThickness(entry));
        QVERIFY(r.mawp);
        QVERIFY(!r.thickness);
        QVERIFY2(Near(r.mawp->formulas[0].value, circumferential), r.mawp->formulas[0].valueText.c_str());
        QCOMPARE(QString::fromStdString(r.mawp->formulas[0].source), source);
        if (longitudinal > 0)
            QVERIFY2(Near(r.mawp->formulas[1].value, longitudinal), r.mawp->formulas[1].valueText.c_str());
        QVERIFY(Near(r.mawp->value, circumferential));
    }

    // UG-99(b): 1.3 × MAWP × S(test) / S(design); JIS says it has none.
    void testPressure()
    {
        CodeEntry e = Asme("", "1000", "103");
        e.nominalThickness = "10";
        e.testAllowable = "120";
        const CodeResult r = Result(RunCodeThickness(e));
        QVERIFY(r.test.provided);
        QVERIFY(std::abs(r.test.formula->value - 3.08300395257) < 1e-6); // stored in single precision
        QCOMPARE(QString::fromStdString(r.test.formula->source), QStringLiteral("ASME VIII-1 UG-99(b)"));
        CodeEntry j = Jis("", "1000", "103");
        j.nominalThickness = "10";
        j.testAllowable = "120";
        const CodeResult jr = Result(RunCodeThickness(j));
        QVERIFY(!jr.test.provided);
        QVERIFY(jr.test.note.find("表示しません") != std::string::npos);
    }

    // The cases of the reference table, in mm (1 in = 25.4 mm), with their published digits.
    void published()
    {
        // Separator maker's worked example (industrialseparation.com, 2018): D 96 in, P 100 psig,
        // S 17,500 psi, spot RT E 0.85, CA 0.125 in; t = 0.3248 in, with CA 0.4498 in.
        CodeEntry e = Asme("100", "2438.4", "17500");
        e.pressureUnit = e.stressUnit = PressureUnit::Psi;
        e.longitudinalEfficiency = e.circumferentialEfficiency = "0.85";
        e.corrosionAllowance = "3.175";
        const CodeResult r = Result(RunCodeThickness(e));
        QCOMPARE(std::round(r.thickness->net / 25.4 * 1e4) / 1e4, 0.3248);
        QCOMPARE(std::round(r.thickness->withAllowance / 25.4 * 1e4) / 1e4, 0.4498);
        QVERIFY(r.radiusText.find("1222.375") != std::string::npos); // corroded ID 96.250 in

        // JIS constructed check: σa 103, η 1, P 1, Di 1000 gives 4.883 mm, as UG-27 with R 500.
        const double jis = Result(RunCodeThickness(Jis("1", "1000", "103"))).thickness->net;
        const double asme = Result(RunCodeThickness(Asme("1", "1000", "103"))).thickness->formulas[0].value;
        QCOMPARE(std::round(jis * 1e3) / 1e3, 4.883);
        QVERIFY(Near(jis, asme));
    }

    // Appendix 1-2 in its Lamé form: at its t the Lamé hoop stress at the bore equals S E.
    void thickShellIsLameBoreCondition_data()
    {
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("se");
        QTest::newRow("published invariant case") << 60.0 << 100.0 << 137.9;
        QTest::newRow("just above the switch") << 38.6 << 100.0 << 100.0;
        QTest::newRow("near S E") << 95.0 << 250.0 << 100.0;
    }

    void thickShellIsLameBoreCondition()
    {
        QFETCH(double, p);
        QFETCH(double, r);
        QFETCH(double, se);
        const double t = *code_formulas::AsmeThickCircumferential(p, r, se);
        const long double ro = r + static_cast<long double>(t), ri = r;
        const long double hoop = p * (ro * ro + ri * ri) / (ro * ro - ri * ri);
        QVERIFY2(std::abs(double(hoop) - se) <= 1e-9 * se, QByteArray::number(double(hoop), 'g', 17));
        // The current edition's exponential form never asks for more wall: the Lamé one is safe.
        QVERIFY(r * (std::exp(p / se) - 1) <= t);
        if (p == 60.0)
            QCOMPARE(std::round(t * 100) / 100, 59.39);
    }

    // Every refusal is a message; no inf or NaN ever comes out.
    void refusals_data()
    {
        QTest::addColumn<CodeEntry>("entry");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("P at S E") << Asme("100", "200", "100")
                                  << "P = 100 N/mm^2 が S E = 100 N/mm^2 以上です。円周方向応力を S E "
                                     "以内に収める肉厚はありません（Appendix 1-2）。";
        QTest::newRow("jis just outside t = Di/4")
            << Jis("38.5", "200", "100")
            << "JIS の胴の式は t ≤ Di/4 の範囲で使います（t = 50.06502 mm、Di/4 = 50 "
               "mm）。この範囲を超える厚肉の胴の式はありません。";
        QTest::newRow("jis denominator")
            << Jis("200", "200", "100")
            << "2 σa η − 1.2 P = -40 N/mm^2 が 0 以下です。この圧力に耐える肉厚は JIS "
               "の胴の式では求まりません。";
        CodeEntry noAllowance = Asme("1", "200", "100");
        noAllowance.corrosionAllowance = "";
        QTest::newRow("allowance not stated") << noAllowance << "腐れ代を入力してください（無いときは 0）。";
        QTest::newRow("nothing asked")
            << Asme("", "200", "100")
            << "設計圧力 P（必要板厚を求める）か呼び厚さ（MAWP を求める）を入力してください。";
        QTest::newRow("not a number") << Asme("1x", "200", "100") << "設計圧力 P の値が数値ではありません。";
        QTest::newRow("negative size")
            << Asme("1", "-200", "100") << "内径 Di には正の値を入力してください。";
        CodeEntry efficiency = Asme("1", "200", "100");
        efficiency.longitudinalEfficiency = "1.05";
        QTest::newRow("efficiency above 1")
            << efficiency << "長手継手の継手効率 E は 0 を超え 1 以下の値です。";
        CodeEntry percent = Asme("1", "200", "100");
        percent.undertolerance = "100";
        percent.undertolerancePercent = true;
        QTest::newRow("undertolerance 100 %") << percent << "負の公差 は 0 以上 100 未満の % です。";
        CodeEntry eaten = Asme("", "200", "100");
        eaten.nominalThickness = "3";
        eaten.corrosionAllowance = "3";
        QTest::newRow("nominal eaten by the allowance")
            << eaten << "呼び厚さから負の公差と腐れ代を除くと肉厚が残りません（0 mm）。";
        QTest::newRow("too large to show") << Asme("1e300", "1e300", "1e300")
                                           << "この入力では計算できません（値が大きすぎるか小さすぎます）。";
    }

    void refusals()
    {
        QFETCH(CodeEntry, entry);
        QFETCH(QString, prompt);
        const CodeOutcome outcome = RunCodeThickness(entry);
        QVERIFY(!outcome.result);
        QCOMPARE(QString::fromStdString(outcome.refusal.prompt), prompt);
    }
};

QTEST_APPLESS_MAIN(TestCodeThickness)
#include "tst_code_thickness.moc"
