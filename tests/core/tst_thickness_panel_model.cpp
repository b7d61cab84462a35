// SPDX-License-Identifier: GPL-3.0-or-later
// The thickness panel without a window: the modes and their input sets, the efficiency inputs of
// each stress kind, the entries kept across a switch, both Clear operations, Reset and the run.
#include "support/scripted_dialogue.h"
#include "thickness/thickness_panel.h"

#include <QTest>

namespace {

struct Fixture {
    ScriptedDialogue answers;
    RecordingDialogue dialogue{answers};
    ThicknessPanel panel{dialogue};

    Fixture() { panel.Load(); }
    const ThicknessPanelState& S() const { return panel.State(); }
    // Thick set, thin set, efficiency set: "1" open, "0" closed.
    QString Sets() const
    {
        QString sets;
        for (bool open : {S().thickSetEnabled, S().thinSetEnabled, S().efficiencySetEnabled})
            sets += open ? QLatin1Char('1') : QLatin1Char('0');
        return sets;
    }
    void Fill()
    {
        for (int box = 0; box < kThicknessBoxCount; ++box)
            panel.SetText(box, std::to_string(box + 1));
    }
};

} // namespace

class ThicknessPanelModel : public QObject {
    Q_OBJECT
private slots:
    void loaded()
    {
        Fixture f;
        QCOMPARE(f.S().mode, 0);
        QCOMPARE(f.Sets(), QStringLiteral("100"));
        QCOMPARE(f.S().sizeCaptions[0], std::string("外直径(d2)"));
        QVERIFY(f.S().thickDiameter && f.S().thinDiameter);
        QCOMPARE(f.S().kind, 0);
        QCOMPARE(f.S().units, (std::array<int, 4>{0, 0, 0, 0}));
        QVERIFY(!f.S().result);
    }

    void efficiencyByKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("sets");
        QTest::newRow("σ") << 0 << QStringLiteral("010");
        QTest::newRow("σt") << 1 << QStringLiteral("010");
        QTest::newRow("σz") << 2 << QStringLiteral("010");
        QTest::newRow("σa") << 3 << QStringLiteral("011");
    }
    void efficiencyByKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, sets);
        Fixture f;
        f.panel.SelectMode(1);
        f.panel.SelectKind(kind);
        QCOMPARE(f.Sets(), sets);
        f.panel.SelectMode(0); // thick mode closes the efficiency inputs whatever the kind
        QCOMPARE(f.Sets(), QStringLiteral("100"));
        f.panel.SelectMode(1); // and thin mode opens them again for σa
        QCOMPARE(f.Sets(), sets);
    }

    void switchKeepsEntries()
    {
        Fixture f;
        f.Fill();
        f.panel.SelectMode(1);
        f.panel.SelectMode(0);
        QCOMPARE(f.S().texts[kThickSizeBox], std::string("1"));
        QCOMPARE(f.S().texts[kCorrosionAllowanceBox], std::string("8"));
    }

    void clearOfEachMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("texts"); // which boxes keep their text
        QTest::newRow("thick") << 0 << QStringLiteral("00011111");
        QTest::newRow("thin") << 1 << QStringLiteral("11100000");
    }
    void clearOfEachMode()
    {
        QFETCH(int, mode);
        QFETCH(QString, texts);
        Fixture f;
        f.Fill();
        f.panel.SelectMode(1);
        f.panel.SelectKind(3);
        f.panel.SetThickDiameter(false);
        f.panel.SelectMode(mode);
        f.panel.ClearInputs();
        QString kept;
        for (const std::string& text : f.S().texts)
            kept += text.empty() ? QLatin1Char('0') : QLatin1Char('1');
        QCOMPARE(kept, texts);
        QCOMPARE(f.S().mode, mode);
        // Each Clear restores its own set's choices only.
        QCOMPARE(f.S().thickDiameter, mode == 0);
        QCOMPARE(f.S().sizeCaptions[0], std::string(mode == 0 ? "外直径(d2)" : "外半径(r2)"));
        QCOMPARE(f.S().kind, mode == 1 ? 0 : 3);
        QCOMPARE(f.Sets(), mode == 0 ? QStringLiteral("100") : QStringLiteral("010"));
    }

    void resetAndRun()
    {
        Fixture f;
        f.panel.SetText(kThickSizeBox, "100");
        f.panel.SetText(kThickPressureBox, "1");
        f.panel.SetText(kThickStressBox, "10");
        f.panel.SelectUnit(kThickPressureUnits, 1);
        f.panel.SelectUnit(kThickStressUnits, 1);
        f.panel.RunCalculation();
        QVERIFY(f.S().result);
        const int version = f.S().resultVersion;
        f.panel.SetText(kThickStressBox, "");
        f.panel.RunCalculation(); // refused: the results stay
        QVERIFY(f.S().result);
        QCOMPARE(f.S().resultVersion, version);
        QVERIFY(!f.dialogue.Log().empty());
        f.panel.SelectMode(1);
        f.panel.Reset();
        QCOMPARE(f.S().mode, 0);
        QCOMPARE(f.Sets(), QStringLiteral("100"));
        QVERIFY(!f.S().result);
        QCOMPARE(f.S().units, (std::array<int, 4>{0, 0, 0, 0}));
    }

    // An allowable of the table fills the stress that is one: the thick mode's, or the thin
    // mode's of the kind σa, as typed in its unit; what that unit cannot hold is told, unchanged.
    void allowableFill_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("box"); // -1: none
        QTest::newRow("thick") << 0 << 0 << int(kThickStressBox);
        QTest::newRow("thin σ") << 1 << 0 << -1;
        QTest::newRow("thin σt") << 1 << 1 << -1;
        QTest::newRow("thin σz") << 1 << 2 << -1;
        QTest::newRow("thin σa") << 1 << 3 << int(kThinStressBox);
    }
    void allowableFill()
    {
        QFETCH(int, mode);
        QFETCH(int, kind);
        QFETCH(int, box);
        Fixture f;
        f.panel.SelectMode(mode);
        f.panel.SelectKind(kind);
        QCOMPARE(f.panel.AllowableBox(), box);
        f.panel.SelectUnit(mode == 0 ? kThickStressUnits : kThinStressUnits, 3); // N/mm^2
        QCOMPARE(f.panel.FillAllowable(100.4), box >= 0);
        for (int b : {int(kThickStressBox), int(kThinStressBox)})
            QCOMPARE(f.S().texts[b], b == box ? std::string("100.4") : std::string());
        QVERIFY(f.dialogue.Log().empty());
        if (box < 0)
            return;
        f.panel.SelectUnit(mode == 0 ? kThickStressUnits : kThinStressUnits, 0); // Pa
        QVERIFY(!f.panel.FillAllowable(1e35));
        QCOMPARE(f.dialogue.Log().size(), std::size_t(1));
        QCOMPARE(f.dialogue.Log()[0].message, TableValueBeyondUnitNotice());
        QCOMPARE(f.S().texts[box], std::string("100.4"));
    }
};

QTEST_APPLESS_MAIN(ThicknessPanelModel)
#include "tst_thickness_panel_model.moc"
