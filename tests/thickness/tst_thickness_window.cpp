// SPDX-License-Identifier: GPL-3.0-or-later
// The plate thickness window driven as a user drives it: clicks on the option buttons, check
// boxes and buttons, keys typed into the boxes, message boxes answered by the scripted seam.
#include "common/window_look.h"
#include "support/thickness_window_driver.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

const QString kFailurePrompt = QStringLiteral("計算過程に０が入ってしまうか、\r"
                                              "べき乗出来ない数値が発生しています。\r"
                                              "入力が正しいか確認して下さい。");
const QString kThinVerdict = QStringLiteral("結果： 薄肉円筒");
const QString kThickVerdict = QStringLiteral("結果： 厚肉円筒");

// Complete entries of each mode, all in kgf/mm^2; a row changes what it tests after these.
const WindowSteps kThickEntries = {Click("opt4_1"), Click("opt5_1"), Type("txt1_0", "100"),
                                   Type("txt1_1", "10"), Type("txt1_2", "30")};
const WindowSteps kThinEntries = {Click("opt1_1"),        Click("opt6_1"),     Click("opt8_1"),
                                  Type("txt1_3", "1000"), Type("txt1_4", "1"), Type("txt1_5", "10")};
const WindowSteps kAllowableEntries =
    kThinEntries + WindowSteps{Click("opt7_3"), Type("txt1_6", "0.8"), Type("txt1_7", "1")};

} // namespace

class TestThicknessWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<ThicknessWindowDriver> d;

    template <class T> T* Get(const QString& name) { return d->Find<T>(name); }
    QLineEdit* Box(int index) { return d->Box(index); }
    QRadioButton* Opt(const QString& name) { return d->Option(name); }

    QColor BoxColour(QLineEdit* box) { return box->palette().color(QPalette::Base); }
    QColor WindowColour(QLineEdit* box) { return QApplication::palette(box).color(QPalette::Base); }
    QColor ButtonFace(QLineEdit* box) { return QApplication::palette(box).color(QPalette::Button); }

    // An open box takes keys and shows the window colour; a closed one neither.
    void VerifyBoxOpen(int index, bool open)
    {
        QLineEdit* box = Box(index);
        QVERIFY2(box->isEnabled() == open, qPrintable(box->objectName()));
        QCOMPARE(BoxColour(box), open ? WindowColour(box) : ButtonFace(box));
    }

    void VerifyLoadState()
    {
        QVERIFY(Opt("opt1_0")->isChecked());
        QCOMPARE(Opt("opt2_0")->text(), QStringLiteral("外直径(d2)"));
        QCOMPARE(Opt("opt2_1")->text(), QStringLiteral("内直径(d1)"));
        for (const char* name : {"opt2_0", "opt3_0", "opt4_0", "opt5_0", "opt6_0", "opt7_0", "opt8_0"})
            QVERIFY2(Opt(name)->isChecked(), name);
        QVERIFY(Get<QCheckBox>("chk1")->isChecked());
        QVERIFY(Get<QCheckBox>("chk2")->isChecked());
        for (int i = 0; i < 8; ++i)
            QVERIFY2(Box(i)->text().isEmpty(), qPrintable(Box(i)->objectName()));
        for (int i = 0; i < 8; ++i)
            VerifyBoxOpen(i, i <= 2);
        for (const char* name : {"fra1_1_1", "fra1_1_2", "fra1_1_3"})
            QVERIFY2(Get<QGroupBox>(name)->isEnabled(), name);
        for (const char* name : {"fra1_2_1", "fra1_2_2", "fra1_2_3", "fra1_2_4"})
            QVERIFY2(!Get<QGroupBox>(name)->isEnabled(), name);
        QVERIFY(!Opt("opt7_3")->isEnabled());
        QVERIFY(!Get<QCheckBox>("chk2")->isEnabled());
        QVERIFY(Get<QGroupBox>("fra2")->isVisible());
        QVERIFY(d->ResultsHidden());
    }

private slots:
    void init()
    {
        d = std::make_unique<ThicknessWindowDriver>();
        QVERIFY(QTest::qWaitForWindowExposed(&d->window));
        // The colour tests below mean something only while the two system colours differ.
        QVERIFY(ButtonFace(Box(0)) != WindowColour(Box(0)));
    }

    void cleanup() { d.reset(); }

    void loadState()
    {
        QCOMPARE(d->window.windowTitle(), QStringLiteral("板厚計算"));
        QCOMPARE(d->window.ClientArea()->size(), QSize(Twips(7335), Twips(8670)));
        VerifyLoadState();
        QVERIFY(d->messages.Shown().isEmpty());
    }

    void designedControls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QRect>("twips");
        QTest::newRow("result frame") << "fra2"
                                      << "clientArea" << QRect(120, 7200, 7095, 1335);
        QTest::newRow("thin group") << "fra1_2"
                                    << "fra1" << QRect(3600, 240, 3375, 6015);
        QTest::newRow("Ans") << "cmd1"
                             << "fra1" << QRect(5880, 6360, 975, 255);
        QTest::newRow("joint efficiency") << "txt1_6"
                                          << "fra1_2_4" << QRect(1200, 240, 1455, 270);
        QTest::newRow("thin stress unit N/mm^2") << "opt8_3"
                                                 << "Frame13" << QRect(960, 480, 855, 255);
        QTest::newRow("thick stress unit N/mm^2") << "opt5_3"
                                                  << "Frame8" << QRect(960, 480, 975, 255);
        QTest::newRow("verdict") << "lbla2"
                                 << "fra2" << QRect(5400, 240, 1575, 255);
        QTest::newRow("result Clear") << "cmd4"
                                      << "fra2" << QRect(6000, 960, 975, 255);
    }
    void designedControls()
    {
        QFETCH(QString, name);
        QFETCH(QString, container);
        QFETCH(QRect, twips);
        QWidget* control = Get<QWidget>(name);
        QCOMPARE(control->parentWidget()->objectName(), container);
        QCOMPARE(control->geometry(), TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    }

    void menuTooltipsAndNames()
    {
        const auto action = [this](const char* name) { return Get<QAction>(QLatin1String(name))->text(); };
        QCOMPARE(action("men10"), QStringLiteral("終了(&X)"));
        QCOMPARE(action("men20"), QStringLiteral("印刷(&P)"));
        QCOMPARE(Get<QMenu>("men30")->title(), QStringLiteral("ヘルプ(&H)"));
        QCOMPARE(action("men31"), QStringLiteral("公式(&F)"));

        const QStringList tips = {"フープ応力", "円周応力", "軸応力", "許容引張応力"};
        const QStringList kinds = {"σ", "σt", "σz", "σa"};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(Opt(QStringLiteral("opt7_%1").arg(i))->text(), kinds[i]);
            QCOMPARE(Opt(QStringLiteral("opt7_%1").arg(i))->toolTip(), tips[i]);
        }

        // Screen readers tell every box and every unit group apart.
        QSet<QString> boxNames;
        for (int i = 0; i < 8; ++i)
            boxNames.insert(Box(i)->accessibleName());
        QCOMPARE(boxNames.size(), 8);
        QVERIFY(!boxNames.contains(QString()));
        QCOMPARE(Box(0)->accessibleName(), QStringLiteral("径入力"));
        QCOMPARE(Box(6)->accessibleName(), QStringLiteral("継手効率"));
        QSet<QString> unitNames;
        for (const char* name : {"Frame6", "Frame8", "Frame11", "Frame13"})
            unitNames.insert(Get<QGroupBox>(name)->accessibleName());
        QCOMPARE(unitNames.size(), 4);
        QVERIFY(!unitNames.contains(QString()));
    }

    void modeSwitchKeepsEntries()
    {
        d->Do(WindowSteps{Click("opt2_1"), Click("opt3_1"), Click("opt4_2"), Click("opt5_3"),
                          Type("txt1_0", "50"), Type("txt1_1", "2"), Type("txt1_2", "7")});
        d->Click(Opt("opt1_1"));
        for (int i = 0; i < 8; ++i)
            VerifyBoxOpen(i, i >= 3 && i <= 5);
        QVERIFY(Opt("opt7_0")->isChecked());
        d->Do(WindowSteps{Click("chk2"), Click("opt6_3"), Click("opt8_2"), Type("txt1_3", "40"),
                          Type("txt1_4", "3"), Type("txt1_5", "9"), Click("opt7_3"), Type("txt1_6", "0.7"),
                          Type("txt1_7", "2")});

        d->Click(Opt("opt1_0"));
        for (int i = 0; i < 8; ++i)
            VerifyBoxOpen(i, i <= 2);
        QCOMPARE((QStringList{Box(0)->text(), Box(1)->text(), Box(2)->text()}),
                 (QStringList{"50", "2", "7"}));
        for (const char* name : {"opt2_1", "opt3_1", "opt4_2", "opt5_3"})
            QVERIFY2(Opt(name)->isChecked(), name);

        // Back in thin mode "σa" is still chosen, so its two boxes open again with their texts.
        d->Click(Opt("opt1_1"));
        for (int i = 0; i < 8; ++i)
            VerifyBoxOpen(i, i >= 3);
        QCOMPARE(
            (QStringList{Box(3)->text(), Box(4)->text(), Box(5)->text(), Box(6)->text(), Box(7)->text()}),
            (QStringList{"40", "3", "9", "0.7", "2"}));
        QVERIFY(!Get<QCheckBox>("chk2")->isChecked());
        for (const char* name : {"opt6_3", "opt8_2", "opt7_3"})
            QVERIFY2(Opt(name)->isChecked(), name);
        QVERIFY(d->messages.Shown().isEmpty());
    }

    void efficiencyInputsFollowStressKind()
    {
        d->Click(Opt("opt1_1"));
        VerifyBoxOpen(6, false);
        VerifyBoxOpen(7, false);
        d->Click(Opt("opt7_3"));
        VerifyBoxOpen(6, true);
        VerifyBoxOpen(7, true);
        QVERIFY(Get<QLabel>("lbl1_2")->isEnabled());
        d->Do(WindowSteps{Type("txt1_6", "0.8"), Type("txt1_7", "1")});
        d->Click(Opt("opt7_1"));
        VerifyBoxOpen(6, false);
        VerifyBoxOpen(7, false);
        QVERIFY(!Get<QLabel>("lbl1_3")->isEnabled());
        QCOMPARE(Box(6)->text(), QStringLiteral("0.8"));
        QCOMPARE(Box(7)->text(), QStringLiteral("1"));
        // A closed box takes no keys.
        QTest::keyClicks(Box(6), "5");
        QCOMPARE(Box(6)->text(), QStringLiteral("0.8"));
    }

    void diameterCheckSwitchesCaptions()
    {
        d->Do(WindowSteps{Type("txt1_0", "25"), Click("chk1")});
        QCOMPARE(Opt("opt2_0")->text(), QStringLiteral("外半径(r2)"));
        QCOMPARE(Opt("opt2_1")->text(), QStringLiteral("内半径(r1)"));
        QCOMPARE(Box(0)->text(), QStringLiteral("25"));
        d->Click(Get<QCheckBox>("chk1"));
        QCOMPARE(Opt("opt2_0")->text(), QStringLiteral("外直径(d2)"));
        QCOMPARE(Opt("opt2_1")->text(), QStringLiteral("内直径(d1)"));
        // chk2 changes no caption.
        d->Do(WindowSteps{Click("opt1_1"), Click("chk2")});
        QCOMPARE(Opt("opt2_0")->text(), QStringLiteral("外直径(d2)"));
    }

    void clearEmptiesOnlyTheCurrentMode()
    {
        d->Do(kAllowableEntries +
              WindowSteps{Click("chk2"), Click("opt1_0"), Click("opt2_1"), Click("opt3_1"), Click("chk1")} +
              kThickEntries);
        d->Ans();
        const QStringList results = d->ResultTexts();

        d->Click(Get<QPushButton>("cmd3")); // thick mode
        for (int i = 0; i < 3; ++i)
            QVERIFY(Box(i)->text().isEmpty());
        for (const char* name : {"opt2_0", "opt3_0", "opt4_0", "opt5_0"})
            QVERIFY2(Opt(name)->isChecked(), name);
        QVERIFY(Get<QCheckBox>("chk1")->isChecked());
        QCOMPARE(Opt("opt2_0")->text(), QStringLiteral("外直径(d2)"));
        QCOMPARE(
            (QStringList{Box(3)->text(), Box(4)->text(), Box(5)->text(), Box(6)->text(), Box(7)->text()}),
            (QStringList{"1000", "1", "10", "0.8", "1"}));
        QVERIFY(d->ResultsShown());
        QCOMPARE(d->ResultTexts(), results);

        d->Do(WindowSteps{Type("txt1_0", "80"), Click("opt1_1")});
        d->Click(Get<QPushButton>("cmd3")); // thin mode
        QVERIFY(Opt("opt1_1")->isChecked());
        for (int i = 3; i < 8; ++i)
            QVERIFY(Box(i)->text().isEmpty());
        for (const char* name : {"opt6_0", "opt7_0", "opt8_0"})
            QVERIFY2(Opt(name)->isChecked(), name);
        QVERIFY(Get<QCheckBox>("chk2")->isChecked());
        for (int i = 0; i < 8; ++i)
            VerifyBoxOpen(i, i >= 3 && i <= 5);
        QCOMPARE(Box(0)->text(), QStringLiteral("80"));
        QCOMPARE(d->ResultTexts(), results);

        // After "Clear", "σa" opens the efficiency boxes for typing.
        d->Do(WindowSteps{Click("opt7_3"), Type("txt1_6", "0.9"), Type("txt1_7", "2")});
        QCOMPARE(Box(6)->text(), QStringLiteral("0.9"));
        QCOMPARE(Box(7)->text(), QStringLiteral("2"));
    }

    void resetRestoresLoadState()
    {
        d->Do(kThickEntries + WindowSteps{Click("opt2_1"), Click("chk1"), Click("opt3_1")});
        d->Ans();
        QVERIFY(d->ResultsShown());
        d->Do(kAllowableEntries + WindowSteps{Click("chk2"), Click("opt6_2")});
        d->Click(Get<QPushButton>("cmd2"));
        VerifyLoadState();
    }

    void run_data()
    {
        QTest::addColumn<WindowSteps>("steps");
        QTest::addColumn<QStringList>("results"); // t, d2, d1 in mm
        QTest::addColumn<QString>("verdict");

        const WindowSteps thick = kThickEntries;
        QTest::newRow("thick outer diameter") << thick << QStringList{"14.64466", "100", "70.71068"} << "";
        QTest::newRow("thick outer diameter, internal pressure")
            << thick + WindowSteps{Click("opt3_1")} << QStringList{"14.64466", "100", "70.71068"} << "";
        QTest::newRow("thick inner radius")
            << thick + WindowSteps{Click("opt2_1"), Click("chk1"), Type("txt1_0", "50")}
            << QStringList{"20.71068", "141.4214", "100"} << "";
        QTest::newRow("thick thin-walled verdict")
            << thick + WindowSteps{Type("txt1_1", "1")} << QStringList{"1.639793", "100", "96.72041"}
            << kThinVerdict;
        QTest::newRow("thick pressure 00 passes the check")
            << thick + WindowSteps{Type("txt1_1", "00")} << QStringList{"0", "100", "100"} << kThinVerdict;
        QTest::newRow("thick outer diameter, 0.0 passes the check")
            << thick + WindowSteps{Type("txt1_0", "0.0")} << QStringList{"0", "0", "0"} << kThinVerdict;
        QTest::newRow("thick negative diameter")
            << thick + WindowSteps{Type("txt1_0", "-100")} << QStringList{"-14.64466", "-100", "-70.71068"}
            << kThinVerdict;
        QTest::newRow("thick N/mm^2 pressure, psi stress")
            << thick + WindowSteps{Click("opt4_3"), Click("opt5_2"), Type("txt1_1", "98.0665"),
                                   Type("txt1_2", "42670")}
            << QStringList{"14.64445", "100", "70.71109"} << "";
        QTest::newRow("thick inner radius, Pa pressure, N/mm^2 stress")
            << thick + WindowSteps{Click("opt2_1"),           Click("chk1"),
                                   Click("opt4_0"),           Click("opt5_3"),
                                   Type("txt1_0", "50"),      Type("txt1_1", "98066500"),
                                   Type("txt1_2", "294.1995")}
            << QStringList{"20.71078", "141.4216", "100"} << "";
        QTest::newRow("thick inner diameter, psi pressure, Pa stress")
            << thick + WindowSteps{Click("opt2_1"),         Click("opt4_2"),
                                   Click("opt5_0"),         Type("txt1_0", "120"),
                                   Type("txt1_1", "14223"), Type("txt1_2", "294199500")}
            << QStringList{"24.85245", "169.7049", "120"} << "";

        const WindowSteps thin = kThinEntries;
        QTest::newRow("thin hoop at exactly one twentieth")
            << thin << QStringList{"50", "1100", "1000"} << "";
        QTest::newRow("thin circumferential")
            << thin + WindowSteps{Click("opt7_1")} << QStringList{"50", "1100", "1000"} << "";
        QTest::newRow("thin axial") << thin + WindowSteps{Click("opt7_2")}
                                    << QStringList{"25", "1050", "1000"} << "";
        QTest::newRow("thin allowable with efficiency and allowance")
            << kAllowableEntries << QStringList{"63.5", "1127", "1000"} << kThickVerdict;
        QTest::newRow("thin allowable, allowance 0.0 adds nothing")
            << kAllowableEntries + WindowSteps{Type("txt1_7", "0.0")} << QStringList{"62.5", "1125", "1000"}
            << kThickVerdict;
        QTest::newRow("thin circumferential radius, N/mm^2 pressure, psi stress")
            << thin + WindowSteps{Click("opt7_1"),        Click("chk2"),         Click("opt6_3"),
                                  Click("opt8_2"),        Type("txt1_3", "500"), Type("txt1_4", "9.80665"),
                                  Type("txt1_5", "14223")}
            << QStringList{"50.0004", "1100.001", "1000"} << kThickVerdict;
        QTest::newRow("thin allowable radius, Pa pressure, N/mm^2 stress")
            << kAllowableEntries +
                   WindowSteps{Click("chk2"),         Click("opt6_0"),           Click("opt8_3"),
                               Type("txt1_3", "500"), Type("txt1_4", "9806650"), Type("txt1_5", "98.0665")}
            << QStringList{"63.50023", "1127", "1000"} << kThickVerdict;
        QTest::newRow("thin axial, psi pressure, Pa stress")
            << thin + WindowSteps{Click("opt7_2"),       Click("opt6_2"),          Click("opt8_0"),
                                  Type("txt1_3", "600"), Type("txt1_4", "1422.3"), Type("txt1_5", "98066500")}
            << QStringList{"14.99983", "629.9996", "600"} << "";
        QTest::newRow("thin hoop, psi pressure, Pa stress")
            << thin + WindowSteps{Click("opt6_2"), Click("opt8_0"), Type("txt1_3", "600"),
                                  Type("txt1_4", "1422.3"), Type("txt1_5", "98066500")}
            << QStringList{"29.99965", "659.9993", "600"} << "";
    }
    void run()
    {
        QFETCH(WindowSteps, steps);
        QFETCH(QStringList, results);
        QFETCH(QString, verdict);
        d->Do(steps);
        d->Ans();
        QCOMPARE(d->messages.Shown(), QList<ShownMessage>());
        QVERIFY(d->ResultsShown());
        QCOMPARE(d->ResultTexts(), results);
        QCOMPARE(d->VerdictShown(), verdict);
    }

    void checkMessages_data()
    {
        QTest::addColumn<WindowSteps>("steps");
        QTest::addColumn<QString>("message");
        const QString size = QStringLiteral("径入力を確認して下さい。");
        const QString pressure = QStringLiteral("圧力値を確認して下さい。");
        const QString stress = QStringLiteral("応力値を確認して下さい。");
        const QString innerSize = QStringLiteral("内径入力を確認して下さい。");
        const QString internalPressure = QStringLiteral("内圧値を確認して下さい。");
        const QString efficiency = QStringLiteral("継手効率を確認して下さい。");
        const QString allowance = QStringLiteral("腐食定数を確認して下さい。");

        QTest::newRow("thick, all empty: first box only") << WindowSteps{} << size;
        QTest::newRow("thick size empty") << kThickEntries + WindowSteps{Type("txt1_0", "")} << size;
        QTest::newRow("thick size 0") << kThickEntries + WindowSteps{Type("txt1_0", "0")} << size;
        QTest::newRow("thick pressure empty") << kThickEntries + WindowSteps{Type("txt1_1", "")} << pressure;
        QTest::newRow("thick pressure 0, stress empty")
            << kThickEntries + WindowSteps{Type("txt1_1", "0"), Type("txt1_2", "")} << pressure;
        QTest::newRow("thick stress empty") << kThickEntries + WindowSteps{Type("txt1_2", "")} << stress;
        QTest::newRow("thick stress 0") << kThickEntries + WindowSteps{Type("txt1_2", "0")} << stress;
        QTest::newRow("thin, all empty: first box only") << WindowSteps{Click("opt1_1")} << innerSize;
        QTest::newRow("thin inner size 0") << kThinEntries + WindowSteps{Type("txt1_3", "0")} << innerSize;
        QTest::newRow("thin internal pressure empty")
            << kThinEntries + WindowSteps{Type("txt1_4", "")} << internalPressure;
        QTest::newRow("thin internal pressure 0")
            << kThinEntries + WindowSteps{Type("txt1_4", "0")} << internalPressure;
        QTest::newRow("thin stress empty") << kThinEntries + WindowSteps{Type("txt1_5", "")} << stress;
        QTest::newRow("thin stress 0") << kThinEntries + WindowSteps{Type("txt1_5", "0")} << stress;
        QTest::newRow("allowable efficiency empty")
            << kAllowableEntries + WindowSteps{Type("txt1_6", "")} << efficiency;
        QTest::newRow("allowable efficiency 0, allowance 0")
            << kAllowableEntries + WindowSteps{Type("txt1_6", "0"), Type("txt1_7", "0")} << efficiency;
        QTest::newRow("allowable allowance empty")
            << kAllowableEntries + WindowSteps{Type("txt1_7", "")} << allowance;
        QTest::newRow("allowable allowance 0")
            << kAllowableEntries + WindowSteps{Type("txt1_7", "0")} << allowance;
    }
    void checkMessages()
    {
        QFETCH(WindowSteps, steps);
        QFETCH(QString, message);
        d->Do(steps);
        d->Ans();
        const QList<ShownMessage> expected{{QStringLiteral("Operation:"), MessageIcon::Information, message}};
        QCOMPARE(d->messages.Shown(), expected);
        QVERIFY(d->ResultsHidden());
    }

    void failures_data()
    {
        QTest::addColumn<WindowSteps>("steps");
        QTest::addColumn<int>("number");
        QTest::newRow("thick stress equal to pressure")
            << kThickEntries + WindowSteps{Type("txt1_2", "10")} << 11;
        QTest::newRow("thick stress below pressure") << kThickEntries + WindowSteps{Type("txt1_2", "5")} << 5;
        QTest::newRow("thick stress 0.0 passes the check")
            << kThickEntries + WindowSteps{Type("txt1_2", "0.0")} << 5;
        QTest::newRow("thick size a lone e") << kThickEntries + WindowSteps{Type("txt1_0", "e")} << 13;
        QTest::newRow("thick pressure a lone minus")
            << kThickEntries + WindowSteps{Type("txt1_1", "-")} << 13;
        QTest::newRow("thick stress 1.2.3") << kThickEntries + WindowSteps{Type("txt1_2", "1.2.3")} << 13;
        QTest::newRow("thick pressure beyond single range")
            << kThickEntries + WindowSteps{Type("txt1_1", "1e39")} << 6;
        QTest::newRow("thin stress 0.0 passes the check")
            << kThinEntries + WindowSteps{Type("txt1_5", "0.0")} << 11;
        QTest::newRow("thin inner size 1e") << kThinEntries + WindowSteps{Type("txt1_3", "1e")} << 13;
        QTest::newRow("thin thickness beyond single range")
            << kThinEntries + WindowSteps{Type("txt1_4", "1e30"), Type("txt1_5", "1e-10")} << 6;
        QTest::newRow("allowable efficiency 0.0")
            << kAllowableEntries + WindowSteps{Type("txt1_6", "0.0")} << 11;
        QTest::newRow("allowable allowance a lone minus")
            << kAllowableEntries + WindowSteps{Type("txt1_7", "-")} << 13;
    }
    void failures()
    {
        QFETCH(WindowSteps, steps);
        QFETCH(int, number);
        d->Do(steps);
        d->Ans();
        const QList<ShownMessage> expected{
            {QStringLiteral("Error: %1").arg(number), MessageIcon::Exclamation, kFailurePrompt}};
        QCOMPARE(d->messages.Shown(), expected);
        QVERIFY(d->ResultsHidden());
        QVERIFY(d->window.isVisible());
    }

    void stoppedRunKeepsResultsAndVerdict()
    {
        d->Do(kThickEntries + WindowSteps{Type("txt1_1", "1")});
        d->Ans();
        const QStringList thin = {"1.639793", "100", "96.72041"};
        QCOMPARE(d->ResultTexts(), thin);
        QCOMPARE(d->VerdictShown(), kThinVerdict);

        d->Do(WindowSteps{Type("txt1_2", "")}); // stopped at a check
        d->Ans();
        d->Do(WindowSteps{Type("txt1_2", "0.5")}); // failure 5
        d->Ans();
        QCOMPARE(d->messages.Shown().size(), 2);
        QCOMPARE(d->messages.Shown().at(1).title, QStringLiteral("Error: 5"));
        QVERIFY(d->ResultsShown());
        QCOMPARE(d->ResultTexts(), thin);
        QCOMPARE(d->VerdictShown(), kThinVerdict);

        // The thin mode's failures leave them too, and so does switching the mode.
        d->Do(kAllowableEntries + WindowSteps{Type("txt1_6", "0.0")});
        d->Ans();
        QCOMPARE(d->messages.Shown().size(), 3);
        QCOMPARE(d->messages.Shown().at(2).title, QStringLiteral("Error: 11"));
        d->Click(Opt("opt1_0"));
        QCOMPARE(d->ResultTexts(), thin);
        QCOMPARE(d->VerdictShown(), kThinVerdict);
    }

    void laterRunReplacesResultsAndVerdict()
    {
        d->Do(kThickEntries + WindowSteps{Type("txt1_1", "1")});
        d->Ans();
        QCOMPARE(d->VerdictShown(), kThinVerdict);
        d->Do(WindowSteps{Type("txt1_1", "10")});
        d->Ans();
        QCOMPARE(d->ResultTexts(), (QStringList{"14.64466", "100", "70.71068"}));
        QCOMPARE(d->VerdictShown(), QString());

        d->Do(kAllowableEntries);
        d->Ans();
        QCOMPARE(d->VerdictShown(), kThickVerdict);
        d->Do(WindowSteps{Click("opt7_2")});
        d->Ans();
        QCOMPARE(d->ResultTexts(), (QStringList{"25", "1050", "1000"}));
        QCOMPARE(d->VerdictShown(), QString());
        QVERIFY(d->messages.Shown().isEmpty());
    }

    void enterRunsAndResultClearHides()
    {
        d->Do(kThickEntries);
        QTest::keyClick(Box(2), Qt::Key_Return);
        QCOMPARE(d->ResultTexts(), (QStringList{"14.64466", "100", "70.71068"}));
        d->Click(Get<QPushButton>("cmd4"));
        QVERIFY(d->ResultsHidden());
        QCOMPARE(Box(0)->text(), QStringLiteral("100")); // the inputs stay
    }

    void keyFilterOnInputBoxesOnly()
    {
        d->Do(WindowSteps{Click("opt1_1"), Click("opt7_3")});
        d->Click(Opt("opt1_0"));
        for (int i = 0; i < 8; ++i) {
            if (i == 3)
                d->Click(Opt("opt1_1"));
            QTest::keyClicks(Box(i), "1aE+2.e-3 ,");
            QCOMPARE(Box(i)->text(), QStringLiteral("12.e-3"));
        }
        d->Do(kThinEntries + WindowSteps{Click("opt7_0")});
        d->Ans();
        QTest::keyClicks(d->ResultBox(0), "a");
        QCOMPARE(d->ResultBox(0)->text(), QStringLiteral("50a"));
    }
};

QTEST_MAIN(TestThicknessWindow)
#include "tst_thickness_window.moc"
