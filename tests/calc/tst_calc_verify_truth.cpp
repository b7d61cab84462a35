// SPDX-License-Identifier: GPL-3.0-or-later
// verify checks truth, not itself: with a fault planted in the calculation (the sign of ν in the
// displacement, u = r (σt + ν σr) / E instead of r (σt - ν σr) / E) the truth group fails on
// every displacement and on nothing else, and so does every published displacement.
#include "calc/calc.h"

#include <QString>
#include <QStringList>
#include <QTest>

namespace {

// The groups of verify's output, each a list of its case lines ("pass  ..." or "FAIL  ...").
QStringList Group(const QString& out, const QString& heading, const QString& next)
{
    const qsizetype from = out.indexOf(heading);
    const qsizetype to = next.isEmpty() ? out.size() : out.indexOf(next);
    QStringList lines;
    for (const QString& line : out.mid(from, to - from).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("pass  ")) || line.startsWith(QLatin1String("FAIL  ")))
            lines.append(line);
    return lines;
}

} // namespace

class TestCalcVerifyTruth : public QObject {
    Q_OBJECT
private slots:
    void plantedFaultFailsTheTruthGroup()
    {
        // ν negated where the run reads it: the same as the sign of ν turned in the formula.
        const VerifyEvaluator planted = [](Calculator calculator, Values values) {
            if (!values[kNu].empty())
                values[kNu] = "-" + values[kNu];
            return Evaluate(calculator, values);
        };
        std::string text;
        QCOMPARE(RunVerify(text, planted), kExitRefused);
        const QString out = QString::fromStdString(text);
        const QStringList truth = Group(out, QStringLiteral("truth:"), QStringLiteral("published:"));
        QVERIFY(truth.size() >= 20);
        int displacements = 0;
        for (const QString& line : truth) {
            // The displacement cases name u; every other case is blind to ν.
            const bool displacement =
                line.contains(QStringLiteral(" u ")) || line.contains(QStringLiteral("u(a)")) ||
                line.contains(QStringLiteral("u at")) || line.contains(QStringLiteral("136")) ||
                line.contains(QStringLiteral("126")) || line.contains(QStringLiteral("116"));
            displacements += displacement ? 1 : 0;
            QVERIFY2(line.startsWith(displacement ? QLatin1String("FAIL") : QLatin1String("pass")),
                     qPrintable(line));
        }
        QVERIFY(displacements >= 8);
        for (const QString& line : Group(out, QStringLiteral("published:"), QString()))
            if (line.contains(QStringLiteral("MacNeal")))
                QVERIFY2(line.startsWith(QLatin1String("FAIL")), qPrintable(line));

        // Without the fault, every case passes.
        std::string clean;
        QCOMPARE(RunVerify(clean), kExitResult);
        QVERIFY(!QString::fromStdString(clean).contains(QStringLiteral("FAIL")));
    }
};

QTEST_APPLESS_MAIN(TestCalcVerifyTruth)
#include "tst_calc_verify_truth.moc"
