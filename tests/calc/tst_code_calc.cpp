// SPDX-License-Identifier: GPL-3.0-or-later
// tesvali-calc code as a user's script runs it: the published case in plain text and JSON, a
// sweep across the thick-shell switch, the table look-up that will not extrapolate, and each
// ending with its exit status and stream.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <cmath>

namespace {

struct Run {
    int exitCode = -1;
    QByteArray out, err;
};

// The words of the options are English under an English locale, Japanese by default.
Run RunCode(QStringList arguments, const QString& lang = QStringLiteral("en_US.UTF-8"))
{
    arguments.prepend(QStringLiteral("code"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), lang);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TESVALI_CALC), arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        qFatal("tesvali-calc did not finish");
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// The separator maker's worked example (industrialseparation.com, 2018) in mm and psi.
const QStringList kPublished{"asme", "--p",  "100",  "--di", "2438.4", "--S",    "17500", "--E",
                             "0.85", "--Ec", "0.85", "--c",  "3.175",  "--unit", "psi"};

} // namespace

class TestCodeCalc : public QObject {
    Q_OBJECT
private slots:
    void publishedCasePlain()
    {
        const Run run = RunCode(kPublished);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.isEmpty());
        const QString out = QString::fromUtf8(run.out);
        QVERIFY(out.contains(QStringLiteral("R = 1222.375 mm（腐食後の内半径）")));
        QVERIFY(out.contains(QStringLiteral("円周方向応力（長手継手）（支配）  ASME VIII-1 UG-27(c)(1)")));
        QVERIFY(out.contains(QStringLiteral("計算厚さ t = 8.250928 mm（腐れ代を除く）")));
        QVERIFY(out.contains(QStringLiteral("腐れ代込み = 11.42593 mm")));
    }

    void publishedCaseJson()
    {
        const Run run = RunCode(kPublished + QStringList{"--json"});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(json["status"].toString(), QStringLiteral("result"));
        const QJsonObject thickness = json["thickness"].toObject();
        // Published: t = 0.3248 in, with the allowance 0.4498 in.
        QCOMPARE(std::round(thickness["net"].toDouble() / 25.4 * 1e4) / 1e4, 0.3248);
        QCOMPARE(std::round(thickness["with_allowance"].toDouble() / 25.4 * 1e4) / 1e4, 0.4498);
        QCOMPARE(thickness["formulas"].toArray().size(), 2);
        QCOMPARE(json["test_pressure"].toObject()["provided"].toBool(), false);
    }

    // S = 100, E = 1, Di = 200: UG-27(c)(1) holds up to P = 38.46 (t = R/2), Appendix 1-2 beyond.
    void sweepAcrossTheSwitch()
    {
        const Run run = RunCode({"asme", "--p", "38.4:38.5:2", "--di", "200", "--S", "100", "--c", "0"});
        QCOMPARE(run.exitCode, 0);
        const QList<QByteArray> rows = run.out.split('\n');
        QCOMPARE(rows[0].trimmed(),
                 QByteArray("p,status,t_circumferential,t_longitudinal,t_net,t_with_allowance,"
                            "t_nominal,mawp,test_pressure,form,text"));
        QVERIFY(rows[1].startsWith("38.4,result,49.89605,"));
        QVERIFY(rows[1].contains("ASME VIII-1 UG-27(c)(1)"));
        QVERIFY(rows[2].startsWith("38.5,result,"));
        QVERIFY(rows[2].contains("Appendix 1-2(a)(1)"));
    }

    void refusalsAndUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");
        QTest::newRow("P at S E") << QStringList{"asme", "--p", "100", "--di", "200",
                                                 "--S",  "100", "--c", "0"}
                                  << 1 << "お知らせ: P = 100 N/mm^2 が S E = 100 N/mm^2 以上です。";
        QTest::newRow("allowance not stated")
            << QStringList{"jis8265", "--p", "1", "--di", "200", "--S", "100"} << 1
            << "お知らせ: 腐れ代を入力してください（無いときは 0）。";
        QTest::newRow("table not extrapolated")
            << QStringList{"jis8265", "--p",    "1",   "--di", "200", "--material",
                           "SUS316",  "--temp", "850", "--c",  "0"}
            << 1 << "表の外へは延ばしません（850 ℃）。";
        QTest::newRow("both diameters") << QStringList{"asme", "--di", "1", "--do", "2", "--S", "1"} << 2
                                        << "tesvali-calc: give --di or --do, not both";
        QTest::newRow("unknown code") << QStringList{"en13445"} << 2 << "unknown code 'en13445'";
    }

    void refusalsAndUsage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        const Run run = RunCode(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(QString::fromUtf8(run.err).contains(err), run.err.constData());
        QVERIFY(run.out.isEmpty());
    }

    // By default the words are Japanese, like the rest of the program; the help too.
    void japaneseByDefault()
    {
        const Run usage = RunCode({"en13445"}, QStringLiteral("C"));
        QCOMPARE(usage.exitCode, 2);
        QCOMPARE(QString::fromUtf8(usage.err),
                 QStringLiteral("tesvali-calc: 規格 'en13445' はありません (asme、jis8265、jis8267)\n"
                                "'tesvali-calc code --help' を参照してください。\n"));
        const Run help = RunCode({"--help"}, QStringLiteral("C"));
        QCOMPARE(help.exitCode, 0);
        QVERIFY(QString::fromUtf8(help.out).contains(
            QStringLiteral("内圧を受ける円筒胴の板厚を設計規格で求めます")));
        QVERIFY(RunCode({"--help"}).out.contains("The wall of a cylindrical shell under internal pressure"));
    }

    // The shipped table at 150 °C: halfway between 109 (100 °C) and 85 (200 °C), with its source.
    void materialFromTheTable()
    {
        const Run run = RunCode({"jis8265", "--p", "1", "--di", "1000", "--material", "SUS304HP", "--temp",
                                 "150", "--c", "0", "--json"});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        QVERIFY(json["allowable_source"].toString().contains(QStringLiteral("圧力容器構造規格")));
        const QJsonObject formula = json["thickness"].toObject()["formulas"].toArray()[0].toObject();
        QCOMPARE(formula["substituted"].toString(), QStringLiteral("t = 1 × 1000 / (2 × 97 × 1 − 1.2 × 1)"));
        QVERIFY(json["test_pressure"].toObject()["note"].toString().contains(QStringLiteral("表示しません")));
    }
};

QTEST_GUILESS_MAIN(TestCodeCalc)
#include "tst_code_calc.moc"
