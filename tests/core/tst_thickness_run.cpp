// SPDX-License-Identifier: GPL-3.0-or-later
// The thickness run without a window: results with their verdict in both modes, and the one
// message of each refused box, through a recording dialogue.
#include "support/scripted_dialogue.h"
#include "thickness/thickness_run.h"

#include <QTest>

namespace {

// Thick: d2 = 100, p = 10, σ = 30; thin: d1 = 1000, p1 = 1, σ = 10, with η = 0.8 and c = 1 for σa.
// Every unit kgf/mm^2.
ThicknessEntry Worked(ThicknessMode mode)
{
    ThicknessEntry entry;
    entry.mode = mode;
    entry.texts = {"100", "10", "30", "1000", "1", "10", "0.8", "1"};
    entry.thickPressureUnit = entry.thickStressUnit = PressureUnit::KgfPerMm2;
    entry.thinPressureUnit = entry.thinStressUnit = PressureUnit::KgfPerMm2;
    return entry;
}

} // namespace

Q_DECLARE_METATYPE(ThicknessEntry)

class TestThicknessRun : public QObject {
    Q_OBJECT
private slots:
    void results_data()
    {
        QTest::addColumn<ThicknessEntry>("entry");
        QTest::addColumn<QStringList>("texts"); // t, d2, d1
        QTest::addColumn<QString>("verdict");
        ThicknessEntry thick = Worked(ThicknessMode::Thick);
        QTest::newRow("thick outer diameter") << thick << QStringList{"14.64466", "100", "70.71068"} << "";
        thick.outerGiven = false;
        thick.thickDiameter = false;
        thick.texts[kThickSizeBox] = "50";
        QTest::newRow("thick inner radius") << thick << QStringList{"20.71068", "141.4214", "100"} << "";
        ThicknessEntry thinWalled = Worked(ThicknessMode::Thick);
        thinWalled.texts[kThickPressureBox] = "1";
        QTest::newRow("thick, thin-walled verdict")
            << thinWalled << QStringList{"1.639793", "100", "96.72041"} << QStringLiteral("結果： 薄肉円筒");
        QTest::newRow("thin hoop at one twentieth")
            << Worked(ThicknessMode::Thin) << QStringList{"50", "1100", "1000"} << "";
        ThicknessEntry allowable = Worked(ThicknessMode::Thin);
        allowable.kind = ThinStressKind::Allowable;
        QTest::newRow("thin allowable, thick-walled verdict")
            << allowable << QStringList{"63.5", "1127", "1000"} << QStringLiteral("結果： 厚肉円筒");
    }

    void results()
    {
        QFETCH(ThicknessEntry, entry);
        ScriptedDialogue silent;
        RecordingDialogue recording(silent);
        const std::optional<ThicknessRunResult> result = RunThickness(entry, recording);
        QVERIFY(result);
        QVERIFY(recording.Log().empty());
        const QStringList shown{QString::fromStdString(result->thicknessText),
                                QString::fromStdString(result->outerDiameterText),
                                QString::fromStdString(result->innerDiameterText)};
        QFETCH(QStringList, texts);
        QCOMPARE(shown, texts);
        QFETCH(QString, verdict);
        QCOMPARE(QString::fromStdString(result->verdict), verdict);
    }

    void refusals_data()
    {
        QTest::addColumn<ThicknessEntry>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("prompt");
        const auto with = [](ThicknessMode mode, std::initializer_list<std::pair<int, const char*>> texts) {
            ThicknessEntry entry = Worked(mode);
            entry.kind = ThinStressKind::Allowable;
            for (const auto& [box, text] : texts)
                entry.texts[box] = text;
            return entry;
        };
        const QString operation = QStringLiteral("Operation:");
        QTest::newRow("thick: first empty box only")
            << with(ThicknessMode::Thick, {{kThickPressureBox, ""}, {kThickStressBox, ""}}) << operation
            << QStringLiteral("圧力値を確認して下さい。");
        QTest::newRow("thin size 0") << with(ThicknessMode::Thin, {{kThinSizeBox, "0"}}) << operation
                                     << QStringLiteral("内径入力を確認して下さい。");
        QTest::newRow("thin allowance empty") << with(ThicknessMode::Thin, {{kCorrosionAllowanceBox, ""}})
                                              << operation << QStringLiteral("腐食定数を確認して下さい。");
        QTest::newRow("thin efficiency not a number")
            << with(ThicknessMode::Thin, {{kJointEfficiencyBox, "-"}}) << QStringLiteral("Error: 13")
            << QStringLiteral("計算過程に０が入ってしまうか、\rべき乗出来ない数値が発生しています。\r"
                              "入力が正しいか確認して下さい。");
        QTest::newRow("thick root of a negative number")
            << with(ThicknessMode::Thick, {{kThickPressureBox, "40"}}) << QStringLiteral("Error: 5")
            << QStringLiteral("計算過程に０が入ってしまうか、\rべき乗出来ない数値が発生しています。\r"
                              "入力が正しいか確認して下さい。");
    }

    void refusals()
    {
        QFETCH(ThicknessEntry, entry);
        ScriptedDialogue silent;
        RecordingDialogue recording(silent);
        QVERIFY(!RunThickness(entry, recording));
        QCOMPARE(recording.Log().size(), std::size_t(1));
        QFETCH(QString, title);
        QCOMPARE(QString::fromStdString(recording.Log()[0].message.title), title);
        QFETCH(QString, prompt);
        QCOMPARE(QString::fromStdString(recording.Log()[0].message.prompt), prompt);
    }
};

QTEST_APPLESS_MAIN(TestThicknessRun)
#include "tst_thickness_run.moc"
