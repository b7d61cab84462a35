// SPDX-License-Identifier: GPL-3.0-or-later
// The help windows of the stress window: opened modally from its help menu, always with their
// built-in text.
#include "stress/stress_help_windows.h"
#include "support/stress_window_driver.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>

#include <functional>

namespace {

// Chooses a menu item that opens a modal window, and hands that window to the check while it is
// open; the check closes it.
void WithModalWindow(QAction* item, const std::function<void(QDialog*)>& check)
{
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(window);
        check(window);
        checked = true;
        window->reject();
    });
    item->trigger();
    QVERIFY(checked);
}

QStringList Lines(const QString& text)
{
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // every line, the last one too, ends with CR LF
    return lines;
}

} // namespace

class TestStressHelp : public QObject {
    Q_OBJECT
private slots:
    void formulaText();
    void settingsText();
    void eachOpeningShowsTheBuiltInText_data();
    void eachOpeningShowsTheBuiltInText();
};

void TestStressHelp::formulaText()
{
    const QString& text = StressFormulaHelpWindow::BuiltInText();
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    const QStringList lines = Lines(text);
    QCOMPARE(lines.size(), 64);
    QCOMPARE(lines[2], QStringLiteral("  Tesvali 応力値計算で利用した公式"));
    // The both-pressure σt and the thin σt, as the formulas are.
    QCOMPARE(lines[22],
             QStringLiteral("                [ p1 r1^2 ( r2^2 + r^2 ) - P2 r2^2 ( r^2 + r1^2 ) ]"));
    QCOMPARE(lines[48], QStringLiteral("         σt = -------"));
    QCOMPARE(
        lines[36],
        QStringLiteral("              { p1 r1^2 [ ( 1 - ν ) r^2 + ( 1 + ν ) r2^2 ] - p2 r2^2 [ ( 1 - ν ) r^2 "
                       "+ ( 1 + ν ) r1^2 ] }"));
    QCOMPARE(lines[37], QStringLiteral("         u = ") + QString(98, QLatin1Char('-')));
    QCOMPARE(lines[63], QStringLiteral("                2 t"));
}

void TestStressHelp::settingsText()
{
    const QStringList lines = Lines(StressSettingsHelpWindow::BuiltInText());
    QCOMPARE(lines.size(), 17);
    QCOMPARE(lines[2], QStringLiteral("      設定利用方法"));
    QCOMPARE(lines[7],
             QStringLiteral("  計算位置(r) を計算させる状況に合わせ 外径または内径と同じ値にします。"));
    QCOMPARE(lines[16], QStringLiteral("  外圧、内圧、ヤング率の単位を出力の単位と同じにします。"));
}

void TestStressHelp::eachOpeningShowsTheBuiltInText_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("sideways"); // long lines scroll sideways rather than wrap
    QTest::newRow("men41 公式") << "men41"
                                << "公式" << true;
    QTest::newRow("men42 設定") << "men42"
                                << "設定" << false;
}

void TestStressHelp::eachOpeningShowsTheBuiltInText()
{
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(bool, sideways);
    StressWindowDriver s;
    QAction* action = s.Item(item.toLatin1().constData());
    QString builtIn;
    for (int opening = 0; opening < 2; ++opening) {
        WithModalWindow(action, [&](QDialog* window) {
            QCOMPARE(window->windowTitle(), caption);
            QCOMPARE(window->parentWidget(), &s.window);
            auto* box = window->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
            QVERIFY(box);
            if (opening == 0)
                builtIn = box->toPlainText();
            QCOMPARE(box->toPlainText(), builtIn);
            QCOMPARE(box->lineWrapMode(), sideways ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
            QCOMPARE(box->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff, !sideways);
            if (sideways) {
                // Reaching the long lines 37 and 38 widens the scroll range.
                box->moveCursor(QTextCursor::End);
                QVERIFY(box->horizontalScrollBar()->maximum() > 0);
            }
            QTest::keyClicks(box, QStringLiteral("typed"));
            QVERIFY(box->toPlainText().contains(QStringLiteral("typed")));
        });
    }
    QCOMPARE(builtIn, QString(item == QLatin1String("men41") ? StressFormulaHelpWindow::BuiltInText()
                                                             : StressSettingsHelpWindow::BuiltInText())
                          .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

QTEST_MAIN(TestStressHelp)
#include "tst_stress_help.moc"
