// SPDX-License-Identifier: GPL-3.0-or-later
// The stress window's Step choices, input panel, settings and links, driven as a user would.
#include "stress/stress_cases.h"
#include "support/stress_window_driver.h"

namespace {

const QString kNotice = QStringLiteral("お知らせ:");

ShownMessage Notice(const QString& prompt)
{
    return {kNotice, MessageIcon::Information, prompt};
}
ShownMessage NotANumber(const QString& caption)
{
    return {QStringLiteral("Operation:"), MessageIcon::Exclamation,
            caption + QStringLiteral(" に半角数値を入力して下さい。")};
}

// The state of a new window, apart from what a Reset keeps (the case, the link and the marks).
void VerifyInitialInputs(const StressWindowDriver& s)
{
    QCOMPARE(s.Selected("opt1", 2), 0);
    QCOMPARE(s.Selected("opt2", 3), 0);
    QCOMPARE(s.Availability("opt2", 3), QStringLiteral("111"));
    QCOMPARE(s.Selected("opt3", 6), -1);
    QCOMPARE(s.Availability("opt3", 6), QStringLiteral("110111"));
    QCOMPARE(s.RowLooks(), QStringLiteral("ccccccc"));
    for (int row = 0; row < 7; ++row)
        QCOMPARE(s.Box(row)->text(), QString());
    for (int n = 1; n <= 3; ++n) {
        QVERIFY(s.Diameter(n)->isChecked());
        QVERIFY(!s.Diameter(n)->isEnabled());
    }
    QCOMPARE(s.RowLabel(2)->text(), QStringLiteral("外直径(d2)"));
    QCOMPARE(s.RowLabel(3)->text(), QStringLiteral("内直径(d1)"));
    QCOMPARE(s.RowLabel(4)->text(), QStringLiteral("計算位置(d)"));
    QCOMPARE(s.Box(2)->accessibleName(), QStringLiteral("外直径(d2)"));
    for (const char* units : {"opt4_1", "opt4_2", "opt4_3"}) {
        QCOMPARE(s.Selected(units, 4), 0);
        QCOMPARE(s.Availability(units, 4), QStringLiteral("0000"));
    }
    QCOMPARE(s.Selected("opt5", 4), 0);
    QCOMPARE(s.Availability("opt5", 4), QStringLiteral("1111"));
    QVERIFY(!s.ResultShown());
    QVERIFY(s.Button("cmd4")->isVisible());
    QVERIFY(s.Button("cmd1")->isEnabled());
}

} // namespace

class TestStressPanel : public QObject {
    Q_OBJECT
private slots:
    void freshWindow();
    void resetKeepsCaseLinkAndSettings();
    void stepFourClearEmptiesEveryBox();
    void availabilityAndRows_data();
    void availabilityAndRows();
    void thinForcesInternalPressureAndLink();
    void bothPressuresUnlinkUntilThin();
    void positionLinkNotices_data();
    void positionLinkNotices();
    void positionLinkCopiesItsRadius_data();
    void positionLinkCopiesItsRadius();
    void hoopStressLinksItself_data();
    void hoopStressLinksItself();
    void lonelyMinusWarnsOnce();
    void nonNumberInClosedRowKeepsAnsDisabled();
    void linkedPositionFollowsEachKey();
    void diameterBoxes_data();
    void diameterBoxes();
    void diameterLinkOffWhileRowsClosed();
    void unitLink();
    void menuMarksChangeOnlyThroughTheirHandlers();
};

void TestStressPanel::freshWindow()
{
    StressWindowDriver s;
    VerifyInitialInputs(s);
    QCOMPARE(s.window.caseCode(), 0.0f);
    QCOMPARE(s.window.positionLinkFlag(), QStringLiteral("y"));
    QVERIFY(s.Marked("men31") && s.Marked("men32") && s.Marked("men33"));
    QCOMPARE(s.window.windowTitle(), QStringLiteral("応力値計算"));
    QVERIFY(s.Button("cmd1")->isDefault());
    QVERIFY(s.messages.Shown().isEmpty());
    // Unit groups and rows are told apart by screen readers.
    QCOMPARE(s.Find<QGroupBox>(QStringLiteral("fra4_1"))->accessibleName(),
             QStringLiteral("外圧(p2) の単位"));
    QCOMPARE(s.Find<QGroupBox>(QStringLiteral("fra4_3"))->accessibleName(),
             QStringLiteral("ヤング率(E) の単位"));
    QCOMPARE(s.Box(6)->accessibleName(), QStringLiteral("ポアソン比(ν)"));
}

void TestStressPanel::resetKeepsCaseLinkAndSettings()
{
    StressWindowDriver s;
    s.ChooseCase(131); // unchecks men31
    s.Choose("men32");
    s.Choose("men33");
    s.Click(s.Diameter(1));
    s.Click(QStringLiteral("opt4_1_2"));
    s.Click(QStringLiteral("opt5_3"));
    s.Type(0, QStringLiteral("4"));
    s.Type(1, QStringLiteral("10"));
    s.Type(2, QStringLiteral("100"));
    s.Type(3, QStringLiteral("50"));
    s.Type(4, QStringLiteral("75"));
    s.Ans();
    QVERIFY(s.ResultShown());

    s.Click(s.Button("cmd2"));
    VerifyInitialInputs(s);
    QCOMPARE(s.window.caseCode(), 131.0f);
    QCOMPARE(s.window.positionLinkFlag(), QStringLiteral("n"));
    QVERIFY(!s.Marked("men31") && !s.Marked("men32") && !s.Marked("men33"));
    QVERIFY(s.messages.Shown().isEmpty());

    // With the link left off, the next case opens the r box.
    s.ChooseCase(111);
    QCOMPARE(s.RowLooks(), QStringLiteral("ocooocc"));
}

void TestStressPanel::stepFourClearEmptiesEveryBox()
{
    StressWindowDriver s;
    s.ChooseCase(116);
    s.Type(2, QStringLiteral("200"));
    s.Type(3, QStringLiteral("100"));
    s.Type(5, QStringLiteral("21000"));
    s.ChooseCase(111); // E closed with its text; r linked to r2
    s.Click(QStringLiteral("opt5_2"));
    QCOMPARE(s.Box(4)->text(), QStringLiteral("200"));
    s.Click(s.Button("cmd3"));
    for (int row = 0; row < 7; ++row)
        QCOMPARE(s.Box(row)->text(), QString());
    QCOMPARE(s.RowLooks(), QStringLiteral("ocoolcc"));
    QCOMPARE(s.Selected("opt3", 6), 0);
    QCOMPARE(s.Selected("opt5", 4), 2);
    QCOMPARE(s.window.caseCode(), 111.0f);
}

void TestStressPanel::availabilityAndRows_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("step2");  // enabled Step 2 buttons
    QTest::addColumn<QString>("step3");  // enabled Step 3 buttons
    QTest::addColumn<QString>("rows");   // p2 p1 r2 r1 r E ν
    QTest::addColumn<QString>("checks"); // enabled chk4_1 chk4_2 chk4_3
    const QString thick = QStringLiteral("111"), thin = QStringLiteral("010");
    const QString single = QStringLiteral("110111"), both = QStringLiteral("110011"),
                  thinQuantities = QStringLiteral("011100");
    const QString onlyOuter = QStringLiteral("100");
    QTest::newRow("111") << 111 << thick << single << "ocoolcc" << onlyOuter;
    QTest::newRow("112") << 112 << thick << single << "ocoolcc" << onlyOuter;
    QTest::newRow("114") << 114 << thick << single << "ocoolcc" << onlyOuter;
    QTest::newRow("115") << 115 << thick << single << "ocoolcc" << onlyOuter;
    QTest::newRow("116") << 116 << thick << single << "ocooloo" << onlyOuter;
    QTest::newRow("121") << 121 << thick << single << "cooolcc" << onlyOuter;
    QTest::newRow("122") << 122 << thick << single << "cooolcc" << onlyOuter;
    QTest::newRow("124") << 124 << thick << single << "cooolcc" << onlyOuter;
    QTest::newRow("125") << 125 << thick << single << "cooolcc" << onlyOuter;
    QTest::newRow("126") << 126 << thick << single << "coooloo" << onlyOuter;
    QTest::newRow("131") << 131 << thick << both << "ooooocc" << onlyOuter;
    QTest::newRow("132") << 132 << thick << both << "ooooocc" << onlyOuter;
    QTest::newRow("135") << 135 << thick << both << "ooooocc" << onlyOuter;
    QTest::newRow("136") << 136 << thick << both << "ooooooo" << onlyOuter;
    QTest::newRow("222") << 222 << thin << thinQuantities << "coooccc" << onlyOuter;
    QTest::newRow("223") << 223 << thin << thinQuantities << "coooccc" << onlyOuter;
    QTest::newRow("224") << 224 << thin << thinQuantities << "coooccc" << onlyOuter;
}

void TestStressPanel::availabilityAndRows()
{
    QFETCH(int, code);
    QFETCH(QString, step2);
    QFETCH(QString, step3);
    QFETCH(QString, rows);
    QFETCH(QString, checks);
    StressWindowDriver s;
    s.ChooseCase(code);
    QCOMPARE(s.window.caseCode(), static_cast<float>(code));
    QCOMPARE(s.Selected("opt3", 6), CaseOf(code).step3());
    QCOMPARE(s.Availability("opt2", 3), step2);
    QCOMPARE(s.Availability("opt3", 6), step3);
    QCOMPARE(s.RowLooks(), rows);
    QCOMPARE(StressWindowDriver::Flags({s.Diameter(1), s.Diameter(2), s.Diameter(3)}), checks);
    // The unit link keeps the unit buttons of open rows disabled; "mm" follows its row's label.
    for (const char* units : {"opt4_1", "opt4_2", "opt4_3"})
        QCOMPARE(s.Availability(units, 4), QStringLiteral("0000"));
    for (int k = 0; k < 3; ++k)
        QCOMPARE(s.Find<QLabel>(QStringLiteral("lbl4_2_%1").arg(k))->isEnabled(),
                 s.RowLabel(2 + k)->isEnabled());
    QVERIFY(s.messages.Shown().isEmpty());
}

void TestStressPanel::thinForcesInternalPressureAndLink()
{
    StressWindowDriver s;
    s.ChooseCase(131);
    QVERIFY(!s.Marked("men31"));
    s.Click(QStringLiteral("opt1_1"));
    QCOMPARE(s.Selected("opt2", 3), 1);
    QCOMPARE(s.Selected("opt3", 6), -1);
    QCOMPARE(s.RowLooks(), QStringLiteral("ccccccc"));
    QVERIFY(s.Marked("men31"));
    QCOMPARE(s.window.positionLinkFlag(), QStringLiteral("y"));
    QCOMPARE(s.window.caseCode(), 131.0f); // kept until the next Step 3 choice

    // Internal pressure was already selected: Step 3 is cleared all the same.
    s.Click(QStringLiteral("opt1_0"));
    s.Click(QStringLiteral("opt2_1"));
    s.Click(QStringLiteral("opt3_1"));
    s.Click(QStringLiteral("opt1_1"));
    QCOMPARE(s.Selected("opt3", 6), -1);
    QCOMPARE(s.RowLooks(), QStringLiteral("ccccccc"));

    s.Click(QStringLiteral("opt1_0"));
    QCOMPARE(s.Selected("opt2", 3), 0);
    QCOMPARE(s.Availability("opt3", 6), QStringLiteral("110111"));
    QCOMPARE(s.window.positionLinkFlag(), QStringLiteral("y"));
}

void TestStressPanel::bothPressuresUnlinkUntilThin()
{
    StressWindowDriver s;
    s.ChooseCase(111);
    s.Click(QStringLiteral("opt2_2"));
    QVERIFY(!s.Option(QStringLiteral("opt3_3"))->isEnabled());
    QVERIFY(!s.Marked("men31"));
    QCOMPARE(s.window.positionLinkFlag(), QStringLiteral("n"));
    QCOMPARE(s.window.caseCode(), 111.0f);
    s.Click(QStringLiteral("opt2_0"));
    QVERIFY(s.Option(QStringLiteral("opt3_3"))->isEnabled());
    QCOMPARE(s.window.positionLinkFlag(), QStringLiteral("n"));
    s.Click(QStringLiteral("opt3_0"));
    QCOMPARE(s.RowLooks(), QStringLiteral("ocooocc"));
    QVERIFY(!s.Diameter(3)->isEnabled()); // follows chk4_1 while the diameter link is on
}

void TestStressPanel::positionLinkNotices_data()
{
    QTest::addColumn<int>("code"); // 0: no Step 3 choice
    QTest::addColumn<bool>("radiusWording");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("before Step 3") << 0 << false << QStringLiteral("Step 3 を選択してから設定して下さい。");
    QTest::newRow("114 off") << 114 << false
                             << QStringLiteral("厚肉/外圧/フープの場合は、計算位置(d) を指定できません。");
    QTest::newRow("124 off") << 124 << true
                             << QStringLiteral("厚肉/内圧/フープの場合は、計算位置(r) を指定できません。");
    QTest::newRow("thin off") << 223 << false
                              << QStringLiteral("薄肉の場合は、計算位置(d) を利用及び指定できません。");
    QTest::newRow("both on") << 135 << true << QStringLiteral("内外圧の場合 計算位置(r) を連動出来ません。");
}

void TestStressPanel::positionLinkNotices()
{
    QFETCH(int, code);
    QFETCH(bool, radiusWording);
    QFETCH(QString, prompt);
    StressWindowDriver s;
    if (code)
        s.ChooseCase(code);
    if (radiusWording)
        s.Click(s.Diameter(1));
    const bool marked = s.Marked("men31");
    const QString looks = s.RowLooks();
    s.Choose("men31");
    QCOMPARE(s.messages.Shown(), QList<ShownMessage>{Notice(prompt)});
    QCOMPARE(s.Marked("men31"), marked);
    QCOMPARE(s.window.positionLinkFlag(), marked ? QStringLiteral("y") : QStringLiteral("n"));
    QCOMPARE(s.RowLooks(), looks);
}

void TestStressPanel::positionLinkCopiesItsRadius_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("radiusRow");
    QTest::newRow("111 follows r2") << 111 << 2;
    QTest::newRow("126 follows r1") << 126 << 3;
}

void TestStressPanel::positionLinkCopiesItsRadius()
{
    QFETCH(int, code);
    QFETCH(int, radiusRow);
    StressWindowDriver s;
    s.ChooseCase(code);
    s.Choose("men31"); // off
    QVERIFY(!s.Marked("men31"));
    QCOMPARE(s.window.positionLinkFlag(), QStringLiteral("n"));
    QCOMPARE(s.RowLooks().at(4), QLatin1Char('o'));
    QVERIFY(!s.Diameter(3)->isEnabled()); // the diameter link holds it
    s.Type(radiusRow, QStringLiteral("50"));
    QCOMPARE(s.Box(4)->text(), QString()); // not linked: nothing is copied

    s.Choose("men31"); // on
    QVERIFY(s.Marked("men31"));
    QCOMPARE(s.window.positionLinkFlag(), QStringLiteral("y"));
    QCOMPARE(s.Box(4)->text(), QStringLiteral("50"));
    QCOMPARE(s.RowLooks().at(4), QLatin1Char('l'));

    s.Choose("men32"); // diameter link off: chk4_3 becomes clickable once r is typed freely
    s.Choose("men31"); // off again: the copy stays and can be edited
    QCOMPARE(s.Box(4)->text(), QStringLiteral("50"));
    QCOMPARE(s.RowLooks().at(4), QLatin1Char('o'));
    QVERIFY(s.Diameter(3)->isEnabled());
    QVERIFY(s.messages.Shown().isEmpty());
}

void TestStressPanel::hoopStressLinksItself_data()
{
    QTest::addColumn<int>("step2");
    QTest::addColumn<float>("code");
    QTest::addColumn<QString>("position");
    QTest::newRow("114 takes r2") << 0 << 114.0f << QStringLiteral("80");
    QTest::newRow("124 takes r1") << 1 << 124.0f << QStringLiteral("40");
}

void TestStressPanel::hoopStressLinksItself()
{
    QFETCH(int, step2);
    QFETCH(float, code);
    QFETCH(QString, position);
    StressWindowDriver s;
    s.Click(QStringLiteral("opt2_%1").arg(step2));
    s.Click(QStringLiteral("opt3_0"));
    s.Choose("men31"); // off
    s.Type(2, QStringLiteral("80"));
    s.Type(3, QStringLiteral("40"));
    s.Type(4, QStringLiteral("60"));
    s.Click(QStringLiteral("opt3_3"));
    QCOMPARE(s.window.caseCode(), code);
    QVERIFY(s.Marked("men31"));
    QCOMPARE(s.window.positionLinkFlag(), QStringLiteral("y"));
    QCOMPARE(s.Box(4)->text(), position);
    QCOMPARE(s.RowLooks().at(4), QLatin1Char('l'));
    QVERIFY(!s.Diameter(3)->isEnabled());
    QVERIFY(s.messages.Shown().isEmpty());
}

void TestStressPanel::lonelyMinusWarnsOnce()
{
    StressWindowDriver s;
    s.ChooseCase(111);
    s.Type(2, QStringLiteral("-"));
    QCOMPARE(s.messages.Shown(), QList<ShownMessage>{NotANumber(QStringLiteral("外直径(d2)"))});
    QVERIFY(!s.Button("cmd1")->isEnabled());
    QCOMPARE(s.Box(4)->text(), QString()); // a refused r2 is not copied
    QCOMPARE(s.Box(2)->text(), QStringLiteral("-"));

    QTest::keyClick(s.Box(2), '5');
    QCOMPARE(s.messages.Shown().size(), 1);
    QVERIFY(s.Button("cmd1")->isEnabled());
    QCOMPARE(s.Box(4)->text(), QStringLiteral("-5"));
}

void TestStressPanel::nonNumberInClosedRowKeepsAnsDisabled()
{
    StressWindowDriver s;
    s.ChooseCase(136);
    s.Type(5, QStringLiteral("2e"));
    QCOMPARE(s.messages.Shown(), QList<ShownMessage>{NotANumber(QStringLiteral("ヤング率(E)"))});
    s.Click(QStringLiteral("opt3_0")); // 131: the E row closes with its text
    QCOMPARE(s.RowLooks().at(5), QLatin1Char('c'));
    s.messages.Clear();
    s.Type(2, QStringLiteral("100"));
    QCOMPARE(s.messages.Shown().size(), 3); // every key checks every box
    QCOMPARE(s.messages.Shown().first(), NotANumber(QStringLiteral("ヤング率(E)")));
    QVERIFY(!s.Button("cmd1")->isEnabled());
    s.Click(s.Button("cmd3"));
    QVERIFY(s.Button("cmd1")->isEnabled());
}

void TestStressPanel::linkedPositionFollowsEachKey()
{
    StressWindowDriver s;
    s.ChooseCase(111);
    QString typed;
    for (const QChar key : QStringLiteral("12.5e1")) {
        QTest::keyClick(s.Box(2), key.toLatin1());
        typed += key;
        QCOMPARE(s.Box(2)->text(), typed);
        if (typed.endsWith(QLatin1Char('e')))
            continue; // "12.5e" is no number: refused, and not copied
        QCOMPARE(s.Box(4)->text(), typed);
    }
    QCOMPARE(s.messages.Shown(), QList<ShownMessage>{NotANumber(QStringLiteral("外直径(d2)"))});
    QTest::keyClick(s.Box(2), Qt::Key_Backspace);
    QCOMPARE(s.Box(4)->text(), QStringLiteral("12.5e1")); // "12.5e" refused again, not copied
    QTest::keyClick(s.Box(2), Qt::Key_Backspace);
    QCOMPARE(s.Box(4)->text(), QStringLiteral("12.5"));
    QCOMPARE(s.messages.Shown().size(), 2);
    QVERIFY(s.Button("cmd1")->isEnabled());
}

void TestStressPanel::diameterBoxes_data()
{
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QStringList>("captions"); // rows 2, 3, 4 after unchecking chk4_1
    QTest::addColumn<QString>("checks");       // chk4_1 .. chk4_3 checked
    QTest::newRow("linked") << true << QStringList{"外半径(r2)", "内半径(r1)", "計算位置(r)"} << "000";
    QTest::newRow("alone") << false << QStringList{"外半径(r2)", "内直径(d1)", "計算位置(d)"} << "011";
}

void TestStressPanel::diameterBoxes()
{
    QFETCH(bool, linked);
    QFETCH(QStringList, captions);
    QFETCH(QString, checks);
    StressWindowDriver s;
    s.ChooseCase(131);
    if (!linked)
        s.Choose("men32");
    QCOMPARE(StressWindowDriver::Flags({s.Diameter(1), s.Diameter(2), s.Diameter(3)}),
             linked ? "100" : "111");
    s.Click(s.Diameter(1));
    QString checked;
    for (int n = 1; n <= 3; ++n) {
        QCOMPARE(s.RowLabel(n + 1)->text(), captions[n - 1]);
        QCOMPARE(s.Box(n + 1)->accessibleName(), captions[n - 1]);
        QCOMPARE(s.Diameter(n)->accessibleName(), QStringLiteral("直径入力 ") + captions[n - 1]);
        checked += s.Diameter(n)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    }
    QCOMPARE(checked, checks);
    if (!linked) {
        s.Click(s.Diameter(3));
        QCOMPARE(s.RowLabel(4)->text(), QStringLiteral("計算位置(r)"));
        // Linking again gives both the state of chk4_1, with its wording.
        s.Click(s.Diameter(1));
        s.Choose("men32");
        QCOMPARE(StressWindowDriver::Flags({s.Diameter(1), s.Diameter(2), s.Diameter(3)}),
                 QStringLiteral("100"));
        QVERIFY(s.Diameter(2)->isChecked() && s.Diameter(3)->isChecked());
        QCOMPARE(s.RowLabel(3)->text(), QStringLiteral("内直径(d1)"));
        QCOMPARE(s.RowLabel(4)->text(), QStringLiteral("計算位置(d)"));
    }
}

void TestStressPanel::diameterLinkOffWhileRowsClosed()
{
    StressWindowDriver s;
    s.Choose("men32");
    QVERIFY(!s.Marked("men32"));
    QVERIFY(!s.Diameter(2)->isEnabled() && !s.Diameter(3)->isEnabled());
    s.ChooseCase(112); // r linked: only its check box stays held
    QCOMPARE(StressWindowDriver::Flags({s.Diameter(1), s.Diameter(2), s.Diameter(3)}), QStringLiteral("110"));
    s.Click(QStringLiteral("opt2_2"));
    s.Click(QStringLiteral("opt3_1"));
    QCOMPARE(StressWindowDriver::Flags({s.Diameter(1), s.Diameter(2), s.Diameter(3)}), QStringLiteral("111"));
}

void TestStressPanel::unitLink()
{
    StressWindowDriver s;
    s.ChooseCase(111);
    s.Click(QStringLiteral("opt5_2"));
    for (const char* units : {"opt4_1", "opt4_2", "opt4_3"})
        QCOMPARE(s.Selected(units, 4), 2); // closed rows follow too

    s.Choose("men33"); // off: the open row's buttons become clickable
    QCOMPARE(s.Availability("opt4_1", 4), QStringLiteral("1111"));
    QCOMPARE(s.Availability("opt4_2", 4), QStringLiteral("0000"));
    s.Click(QStringLiteral("opt5_3"));
    QCOMPARE(s.Selected("opt4_1", 4), 2);
    s.Click(QStringLiteral("opt4_1_1"));

    s.Choose("men33"); // on: only the open row takes the output unit
    QCOMPARE(s.Selected("opt4_1", 4), 3);
    QCOMPARE(s.Availability("opt4_1", 4), QStringLiteral("0000"));
    QCOMPARE(s.Selected("opt4_2", 4), 2);
    QCOMPARE(s.Selected("opt4_3", 4), 2);
}

void TestStressPanel::menuMarksChangeOnlyThroughTheirHandlers()
{
    StressWindowDriver s;
    // Before Step 3 the position link refuses: its mark stays.
    s.Choose("men31");
    QVERIFY(s.Marked("men31"));
    for (const char* item : {"men32", "men33"}) {
        s.Choose(item);
        QVERIFY(!s.Marked(item));
        s.Choose(item);
        QVERIFY(s.Marked(item));
    }
    QCOMPARE(s.messages.Shown().size(), 1);
}

QTEST_MAIN(TestStressPanel)
#include "tst_stress_panel.moc"
