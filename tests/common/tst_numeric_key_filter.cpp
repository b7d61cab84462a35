// SPDX-License-Identifier: GPL-3.0-or-later
// The numeric key filter on typed sequences, and that the keys it must not touch still work:
// Enter presses the window's default button (also in a window with a menu bar), Delete, arrows
// and Backspace edit as usual.
#include "common/numeric_key_filter.h"
#include "common/window_look.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

class TestNumericKeyFilter : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QDialog> window;
    QLineEdit* box = nullptr;
    QPushButton* ans = nullptr;
    int ansPresses = 0;

    void Build(bool withMenuBar)
    {
        window = std::make_unique<QDialog>();
        ApplyWindowLook(window.get(), QStringLiteral("test"));
        QMenuBar* menuBar = nullptr;
        if (withMenuBar) {
            menuBar = new QMenuBar(window.get());
            menuBar->addAction(QStringLiteral("終了(&X)"));
        }
        QWidget* client = CreateClientArea(window.get(), menuBar, 3000, 1500);
        box = new QLineEdit(client);
        box->setGeometry(TwipsRect(120, 120, 1500, 285));
        auto* filter = new NumericKeyFilter(window.get());
        filter->Install(box);
        ans = new QPushButton(QStringLiteral("Ans"), client);
        ans->setGeometry(TwipsRect(120, 600, 1500, 375));
        ans->setDefault(true);
        ansPresses = 0;
        connect(ans, &QPushButton::clicked, this, [this] { ++ansPresses; });
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        box->setFocus();
        QCOMPARE(QApplication::focusWidget(), box);
    }

private slots:
    void init() { Build(false); }
    void cleanup() { window.reset(); }

    void typedSequences_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::newRow("number with exponent") << "12.5e-3"
                                              << "12.5e-3";
        QTest::newRow("upper-case E") << "1E3"
                                      << "13";
        QTest::newRow("plus sign") << "+5"
                                   << "5";
        QTest::newRow("a letter") << "a"
                                  << "";
        QTest::newRow("blank and comma") << "1 2,3"
                                         << "123";
        QTest::newRow("no check of place or count") << "--1.2.3e"
                                                    << "--1.2.3e";
        QTest::newRow("mixed") << "1aE+-2.e 3"
                               << "1-2.e3";
    }

    void typedSequences()
    {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QTest::keyClicks(box, keys);
        QCOMPARE(box->text(), text);
        QCOMPARE(ansPresses, 0);
    }

    // Ctrl combinations make control characters: all discarded, the clipboard untouched.
    void ctrlCombinationsDoNothing()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("987"));
        QTest::keyClicks(box, "12");
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), QStringLiteral("12"));
        box->selectAll();
        QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(box->text(), QStringLiteral("12"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("987"));
        box->deselect();
        box->setCursorPosition(2);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier); // select all would be "\x01"
        QVERIFY(!box->hasSelectedText());
    }

    void editingKeysWork()
    {
        QTest::keyClicks(box, "1234");
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QStringLiteral("123"));
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->text(), QStringLiteral("23"));
        QTest::keyClick(box, Qt::Key_Right);
        QTest::keyClicks(box, "9");
        QCOMPARE(box->text(), QStringLiteral("293"));
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ans);
    }

    void enterPressesTheDefaultButton_data()
    {
        QTest::addColumn<bool>("withMenuBar");
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Return") << false << Qt::Key_Return;
        QTest::newRow("keypad Enter") << false << Qt::Key_Enter;
        QTest::newRow("Return, window with menu bar") << true << Qt::Key_Return;
    }

    void enterPressesTheDefaultButton()
    {
        QFETCH(bool, withMenuBar);
        QFETCH(Qt::Key, key);
        Build(withMenuBar);
        QTest::keyClicks(box, "2");
        QTest::keyClick(box, key);
        QCOMPARE(ansPresses, 1);
        QCOMPARE(box->text(), QStringLiteral("2"));
        QVERIFY(window->isVisible());
    }
};

QTEST_MAIN(TestNumericKeyFilter)
#include "tst_numeric_key_filter.moc"
