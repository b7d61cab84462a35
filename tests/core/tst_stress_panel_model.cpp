// SPDX-License-Identifier: GPL-3.0-or-later
// The stress panel without a window: the rows and settings each case code leaves, the notices of
// the position link, and the number and order of the typing warnings through the nested checks.
#include "stress/stress_cases.h"
#include "stress/stress_panel.h"
#include "support/scripted_dialogue.h"

#include <QTest>

namespace {

struct Fixture {
    ScriptedDialogue answers;
    RecordingDialogue dialogue{answers};
    StressPanel panel{dialogue};

    Fixture() { panel.Load(); }
    const StressPanelState& S() const { return panel.State(); }
    void Choose(int code)
    {
        const StressCase& steps = CaseOf(code);
        panel.SelectStep1(steps.step1());
        panel.SelectStep2(steps.step2());
        panel.SelectStep3(steps.step3());
    }
    // "o" open, "l" label open with its box closed, "c" closed.
    QString Rows() const
    {
        QString rows;
        for (int row = 0; row < kStressRowCount; ++row)
            rows += S().boxEnabled[row]     ? QLatin1Char('o')
                    : S().labelEnabled[row] ? QLatin1Char('l')
                                            : QLatin1Char('c');
        return rows;
    }
    QStringList Prompts() const
    {
        QStringList prompts;
        for (const auto& exchange : dialogue.Log())
            prompts << QString::fromStdString(exchange.message.prompt);
        return prompts;
    }
};

const QString kWarningR1 = QStringLiteral("内直径(d1) に半角数値を入力して下さい。");
const QString kWarningNu = QStringLiteral("ポアソン比(ν) に半角数値を入力して下さい。");

} // namespace

class StressPanelModel : public QObject {
    Q_OBJECT
private slots:
    void loaded()
    {
        Fixture f;
        QCOMPARE(f.S().step1, 0);
        QCOMPARE(f.S().step2, 0);
        QCOMPARE(f.S().step3, -1);
        QCOMPARE(f.Rows(), QStringLiteral("ccccccc"));
        QCOMPARE(f.S().caseCode, 0.0f);
        QCOMPARE(f.S().positionLinkFlag, 'y');
        QCOMPARE(QString::fromStdString(f.S().captions[kOuterRadiusRow]), QStringLiteral("外直径(d2)"));
        QVERIFY(f.S().ansEnabled);
        QVERIFY(f.dialogue.Log().empty());
    }

    void caseRows_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<char>("flag");
        QTest::addColumn<QString>("step3"); // which Step 3 buttons are offered
        const QString thickSingle = QStringLiteral("110111"), both = QStringLiteral("110011");
        const QString thin = QStringLiteral("011100");
        for (int code : {111, 112, 114, 115})
            QTest::addRow("%d", code) << code << QStringLiteral("ocoolcc") << 'y' << thickSingle;
        QTest::addRow("116") << 116 << QStringLiteral("ocooloo") << 'y' << thickSingle;
        for (int code : {121, 122, 124, 125})
            QTest::addRow("%d", code) << code << QStringLiteral("cooolcc") << 'y' << thickSingle;
        QTest::addRow("126") << 126 << QStringLiteral("coooloo") << 'y' << thickSingle;
        for (int code : {131, 132, 135})
            QTest::addRow("%d", code) << code << QStringLiteral("ooooocc") << 'n' << both;
        QTest::addRow("136") << 136 << QStringLiteral("ooooooo") << 'n' << both;
        for (int code : {222, 223, 224})
            QTest::addRow("%d", code) << code << QStringLiteral("coooccc") << 'y' << thin;
    }
    void caseRows()
    {
        QFETCH(int, code);
        QFETCH(QString, rows);
        QFETCH(char, flag);
        QFETCH(QString, step3);
        Fixture f;
        f.Choose(code);
        QCOMPARE(f.S().caseCode, static_cast<float>(code));
        QCOMPARE(f.Rows(), rows);
        QCOMPARE(f.S().positionLinkFlag, flag);
        QCOMPARE(f.S().positionLinkMark, flag == 'y');
        QString offered;
        for (bool enabled : f.S().step3Enabled)
            offered += enabled ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(offered, step3);
        // With both links on only chk4_1 can be clicked, and no unit button.
        QCOMPARE(f.S().diameterEnabled, (std::array<bool, 3>{rows[2] == QLatin1Char('o'), false, false}));
        QCOMPARE(f.S().inputUnitsEnabled, (std::array<bool, 3>{false, false, false}));
        QVERIFY(f.dialogue.Log().empty());
    }

    void positionLink_data()
    {
        QTest::addColumn<int>("code"); // 0: no Step 3 choice
        QTest::addColumn<QString>("notice");
        QTest::addColumn<char>("flag");
        QTest::newRow("no Step 3") << 0 << QStringLiteral("Step 3 を選択してから設定して下さい。") << 'y';
        QTest::newRow("both pressures")
            << 131 << QStringLiteral("内外圧の場合 計算位置(d) を連動出来ません。") << 'n';
        QTest::newRow("thick external hoop")
            << 114 << QStringLiteral("厚肉/外圧/フープの場合は、計算位置(d) を指定できません。") << 'y';
        QTest::newRow("thick internal hoop")
            << 124 << QStringLiteral("厚肉/内圧/フープの場合は、計算位置(d) を指定できません。") << 'y';
        QTest::newRow("thin") << 223 << QStringLiteral("薄肉の場合は、計算位置(d) を利用及び指定できません。")
                              << 'y';
        QTest::newRow("thick external, unlinked") << 111 << QString() << 'n';
        QTest::newRow("thick internal, unlinked") << 125 << QString() << 'n';
    }
    void positionLink()
    {
        QFETCH(int, code);
        QFETCH(QString, notice);
        QFETCH(char, flag);
        Fixture f;
        if (code)
            f.Choose(code);
        f.panel.SetPositionLink();
        QCOMPARE(f.Prompts(), notice.isEmpty() ? QStringList() : QStringList{notice});
        if (!notice.isEmpty())
            QCOMPARE(QString::fromStdString(f.dialogue.Log()[0].message.title), QStringLiteral("お知らせ:"));
        QCOMPARE(f.S().positionLinkFlag, flag);
        QCOMPARE(f.S().positionLinkMark, flag == 'y');
        if (code)
            QCOMPARE(f.S().boxEnabled[kPositionRow], flag == 'n' && !IsThinCode(code));
    }

    // Linking again copies the radius into the position at once.
    void relinkCopiesRadius()
    {
        Fixture f;
        f.Choose(121);
        f.panel.SetPositionLink(); // off
        f.panel.SetText(kInnerRadiusRow, "40");
        QCOMPARE(f.S().texts[kPositionRow], std::string());
        f.panel.SetPositionLink(); // on
        QCOMPARE(f.S().texts[kPositionRow], std::string("40"));
        QVERIFY(!f.S().boxEnabled[kPositionRow]);
    }

    // The linked position runs the whole check once more, nested: a later row that fails is
    // reported by the nested run and again by the outer one.
    void linkedRadiusWarnsTwice()
    {
        Fixture f;
        f.Choose(111);
        f.panel.SetText(kInnerRadiusRow, "-");
        QCOMPARE(f.Prompts(), QStringList{kWarningR1});
        QVERIFY(!f.S().ansEnabled);
        f.panel.SetText(kOuterRadiusRow, "1");
        QCOMPARE(f.S().texts[kPositionRow], std::string("1"));
        QCOMPARE(f.Prompts(), (QStringList{kWarningR1, kWarningR1, kWarningR1}));
        f.panel.SetText(kOuterRadiusRow, "12");
        QCOMPARE(f.Prompts().size(), 5);
        f.panel.SetText(kInnerRadiusRow, "");
        QCOMPARE(f.Prompts().size(), 5);
        QVERIFY(f.S().ansEnabled);
    }

    // Reset empties the rows one by one; while ν still holds "-" each emptied row warns again.
    void resetWarnsForEveryEmptiedRow()
    {
        Fixture f;
        f.Choose(116);
        f.panel.SetText(kExternalPressureRow, "1");
        f.panel.SetText(kOuterRadiusRow, "100"); // also the linked position
        f.panel.SetText(kInnerRadiusRow, "50");
        f.panel.SetText(kYoungsModulusRow, "2");
        f.panel.SetText(kPoissonsRatioRow, "-");
        QCOMPARE(f.Prompts(), QStringList{kWarningNu});
        f.panel.Reset();
        QCOMPARE(f.Prompts(), QStringList(6, kWarningNu));
        QCOMPARE(QString::fromStdString(f.dialogue.Log()[0].message.title), QStringLiteral("Operation:"));
        QVERIFY(f.S().ansEnabled);
        QCOMPARE(f.S().caseCode, 116.0f); // kept until the next Step 3 choice
        QCOMPARE(f.Rows(), QStringLiteral("ccccccc"));
    }

    void diameterLink()
    {
        Fixture f;
        f.Choose(131);
        f.panel.SetDiameter(0, false);
        QCOMPARE(f.S().diameters, (std::array<bool, 3>{false, false, false}));
        QCOMPARE(QString::fromStdString(f.S().captions[kPositionRow]), QStringLiteral("計算位置(r)"));
        f.panel.SetDiameterLink(); // off: rows 3 and 4 are open, so their boxes become clickable
        QCOMPARE(f.S().diameterEnabled, (std::array<bool, 3>{true, true, true}));
        f.panel.SetDiameter(1, true);
        QCOMPARE(QString::fromStdString(f.S().captions[kInnerRadiusRow]), QStringLiteral("内直径(d1)"));
        QCOMPARE(QString::fromStdString(f.S().captions[kOuterRadiusRow]), QStringLiteral("外半径(r2)"));
        f.panel.SetDiameterLink(); // on: both follow chk4_1 again
        QCOMPARE(f.S().diameters, (std::array<bool, 3>{false, false, false}));
        QCOMPARE(f.S().diameterEnabled, (std::array<bool, 3>{true, false, false}));
    }

    void unitLink()
    {
        Fixture f;
        f.Choose(116);
        f.panel.SelectOutputUnit(2);
        QCOMPARE(f.S().inputUnits, (std::array<int, 3>{2, 2, 2})); // closed rows too
        f.panel.SetUnitLink();                                     // off: the open rows' buttons take clicks
        QCOMPARE(f.S().inputUnitsEnabled, (std::array<bool, 3>{true, false, true}));
        f.panel.SelectInputUnit(0, 1);
        f.panel.SelectInputUnit(1, 1);
        f.panel.SelectOutputUnit(3);
        QCOMPARE(f.S().inputUnits, (std::array<int, 3>{1, 1, 2}));
        f.panel.SetUnitLink(); // on: only the open rows follow
        QCOMPARE(f.S().inputUnits, (std::array<int, 3>{3, 1, 3}));
        const StressEntry entry = f.panel.Entry();
        QCOMPARE(entry.externalPressureUnit, PressureUnit::NPerMm2);
        QCOMPARE(entry.internalPressureUnit, PressureUnit::KgfPerMm2);
        QCOMPARE(entry.outputUnit, PressureUnit::NPerMm2);
    }

    // "Ans" runs the core's run on the entry and keeps its result until the next clearing.
    void runAndClear()
    {
        Fixture f;
        f.Choose(122);
        f.panel.SetText(kInternalPressureRow, "10");
        f.panel.SetText(kOuterRadiusRow, "200");
        f.panel.SetText(kInnerRadiusRow, "100");
        f.panel.RunCalculation();
        QVERIFY(f.S().result);
        QCOMPARE(f.S().result->code, 122);
        const int version = f.S().resultVersion;
        f.panel.ClearInputs();
        QVERIFY(!f.S().result);
        QVERIFY(f.S().resultVersion != version);
        QCOMPARE(f.S().texts, (std::array<std::string, kStressRowCount>{}));
        f.panel.RunCalculation(); // empty radii: refused, no result
        QVERIFY(!f.S().result);
        QVERIFY(!f.Prompts().isEmpty());
    }

private:
    static bool IsThinCode(int code) { return code >= 200; }

    // E and ν from the table go in only where the case reads them, as typed texts in the unit E's
    // row shows; a value that unit cannot hold is told and changes nothing.
    void elasticFill()
    {
        for (const StressCase& steps : StressCases()) {
            Fixture f;
            f.Choose(steps.code);
            QCOMPARE(f.panel.CanFillElastic(), steps.readsModulus);
            f.panel.FillElastic(207000, 0.32);
            const bool filled = f.S().texts[kYoungsModulusRow] ==
                                "2.069992E+11"; // Pa, as loaded: 207000 / 9.80665 / 1.01972e-7
            QVERIFY2(filled == steps.readsModulus, f.S().texts[kYoungsModulusRow].c_str());
            QCOMPARE(f.S().texts[kPoissonsRatioRow] == "0.32", steps.readsModulus);
            QVERIFY(f.Prompts().isEmpty());
        }
        Fixture f;
        f.Choose(126);
        f.panel.FillElastic(1e35, 0.3);
        QCOMPARE(f.Prompts(), QStringList{QString::fromStdString(TableValueBeyondUnitNotice().prompt)});
        QCOMPARE(f.S().texts[kYoungsModulusRow], std::string());
        QCOMPARE(f.S().texts[kPoissonsRatioRow], std::string());
    }
};

QTEST_APPLESS_MAIN(StressPanelModel)
#include "tst_stress_panel_model.moc"
