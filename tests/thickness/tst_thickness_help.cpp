// SPDX-License-Identifier: GPL-3.0-or-later
// The formula help of the thickness window, opened from its menu as the user opens it.
#include "common/window_look.h"
#include "thickness/thickness_help_window.h"
#include "thickness/thickness_window.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>

class TestThicknessHelp : public QObject {
    Q_OBJECT

    struct Seen {
        bool modalOverCalculator = false;
        QString title;
        QString text;
        QRect boxGeometry;
        QSize clientSize;
        bool scrollNeeded = false;
        QString textAfterAct;
    };

    // Opens the help from men31 and, once it is up, records it, lets `act` work on it, closes it.
    static Seen OpenHelp(ThicknessWindow& calculator,
                         const std::function<void(ThicknessHelpWindow&)>& act = {})
    {
        Seen seen;
        QTimer::singleShot(0, &calculator, [&] {
            auto* help = calculator.findChild<ThicknessHelpWindow*>();
            if (!help)
                return; // the failed comparison below reports it; nothing is left open
            seen.modalOverCalculator = QApplication::activeModalWidget() == help && help->isModal();
            seen.title = help->windowTitle();
            seen.text = help->Text1->toPlainText();
            seen.boxGeometry = help->Text1->geometry();
            seen.clientSize = help->Text1->parentWidget()->size();
            seen.scrollNeeded = help->Text1->verticalScrollBar()->maximum() > 0;
            if (act)
                act(*help);
            seen.textAfterAct = help->Text1->toPlainText();
            help->close();
        });
        calculator.findChild<QAction*>(QStringLiteral("men31"))->trigger();
        return seen;
    }

private slots:
    void showsTheFormulas()
    {
        ThicknessWindow calculator;
        calculator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calculator));
        const Seen seen = OpenHelp(calculator);
        QVERIFY(seen.modalOverCalculator);
        QCOMPARE(seen.title, QStringLiteral("公式"));
        QCOMPARE(seen.clientSize, QSize(Twips(7335), Twips(3285)));
        QCOMPARE(seen.boxGeometry, TwipsRect(120, 120, 7095, 3015));
        QVERIFY(seen.scrollNeeded); // the last formula lies below the box's lower edge

        const QStringList lines = seen.text.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 48); // 47 lines, the last one ended too
        QCOMPARE(lines.last(), QString());
        QVERIFY(!seen.text.contains(QLatin1Char('\r')));
        QCOMPARE(lines.at(0), QString(59, QLatin1Char('*')));
        QCOMPARE(lines.at(4), QString(59, QLatin1Char('*')));
        QCOMPARE(lines.at(2), QStringLiteral("    Tesvali 板厚計算で利用した公式"));
        QCOMPARE(lines.at(15), QStringLiteral("         σ = --------------------"));
        // The circumferential stress is σt, and the last formula gives the thickness t; the
        // fraction bars stay where they were (a Greek letter takes two columns).
        QCOMPARE(lines.at(21), QStringLiteral("  円周応力 (σt)"));
        QCOMPARE(lines.at(24), QStringLiteral("         σt = -------"));
        QCOMPARE(lines.at(42), QStringLiteral("  許容引張応力 (σa)"));
        QCOMPARE(lines.at(44), QStringLiteral("                 d1 p1"));
        QCOMPARE(lines.at(45), QStringLiteral("           t = ---------- + c"));
        QCOMPARE(lines.at(46), QStringLiteral("                2 σa η"));
    }

    void opensAfreshAfterAnEdit()
    {
        ThicknessWindow calculator;
        calculator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calculator));
        const Seen first =
            OpenHelp(calculator, [](ThicknessHelpWindow& help) { QTest::keyClicks(help.Text1, "edited"); });
        QVERIFY(first.textAfterAct.contains(QStringLiteral("edited")));
        const Seen second = OpenHelp(calculator);
        QVERIFY(!first.text.isEmpty());
        QCOMPARE(second.text, first.text);
        QVERIFY(calculator.findChild<ThicknessHelpWindow*>() == nullptr ||
                !calculator.findChild<ThicknessHelpWindow*>()->isVisible());
    }
};

QTEST_MAIN(TestThicknessHelp)
#include "tst_thickness_help.moc"
