// SPDX-License-Identifier: GPL-3.0-or-later
// The about and version windows: their texts to the byte and their look.
#include "common/version.h"
#include "shell/about_window.h"
#include "shell/version_window.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

class TestInfoWindows : public QObject {
    Q_OBJECT

private slots:
    void aboutText()
    {
        const QString stars = QStringLiteral("***********************************************************");
        QCOMPARE(stars.size(), 59);
        const QString expected =
            stars + "\r\n" + "\r\n" + QStringLiteral("    Tesvali このプログラムについて") + "\r\n" + "\r\n" +
            stars + "\r\n" + "\r\n" +
            QStringLiteral("このプログラムは、材料力学の圧力容器で用いられる公式を主としています。") +
            "\r\n" + QStringLiteral("従って、複合要素(*1)が当てはまる圧力容器に対しての計算は出来ません。") +
            "\r\n" + "\r\n" + "\r\n" + QStringLiteral("*1 : 容器が重なる、溶接継手部分など") + "\r\n";
        QCOMPARE(AboutWindow::DesignedText(), expected);

        AboutWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("このプログラムについて"));
        QCOMPARE(window.Text1->toPlainText(),
                 QString(expected).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QVERIFY(!window.Text1->isReadOnly());
        QCOMPARE(window.Text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(window.Text1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(window.size(), QSize(458, 169)); // 6870 x 2535 twips
        QCOMPARE(window.Text1->geometry(), QRect(8, 8, 441, 153));
        // Every line fits the box: no designed line is wrapped.
        QCOMPARE(window.Text1->document()->blockCount(), 12);
        for (QTextBlock block = window.Text1->document()->begin(); block.isValid(); block = block.next())
            QVERIFY2(block.layout()->lineCount() <= 1, qPrintable(block.text()));
    }

    void versionLabels_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QPalette::ColorRole>("back");
        QTest::newRow("Label1") << 1 << QStringLiteral("ソフトウェア名") << QRect(72, 16, 97, 17)
                                << QPalette::Light;
        QTest::newRow("Label2") << 2 << QStringLiteral(": Tesvali") << QRect(168, 16, 65, 17)
                                << QPalette::Light;
        QTest::newRow("Label3") << 3 << QStringLiteral("バージョン") << QRect(72, 40, 73, 17)
                                << QPalette::HighlightedText;
        QTest::newRow("Label4") << 4 << QStringLiteral(": v") + QLatin1String(kVersion)
                                << QRect(168, 40, 57, 17) << QPalette::HighlightedText;
        QTest::newRow("Label5") << 5 << QStringLiteral("E-Mail") << QRect(8, 72, 41, 17)
                                << QPalette::HighlightedText;
        QTest::newRow("Label6") << 6 << QStringLiteral(": tesvali@example.org") << QRect(56, 72, 153, 17)
                                << QPalette::HighlightedText;
        QTest::newRow("Label7") << 7 << QStringLiteral("URL") << QRect(8, 96, 25, 17)
                                << QPalette::HighlightedText;
        QTest::newRow("Label8") << 8 << QStringLiteral(": https://tesvali.example.org/")
                                << QRect(56, 96, 305, 17) << QPalette::HighlightedText;
        QTest::newRow("Label9") << 9 << QStringLiteral("(c) 2026 Tesvali developers")
                                << QRect(96, 128, 273, 17) << QPalette::HighlightedText;
    }

    void versionLabels()
    {
        QFETCH(int, number);
        QFETCH(QString, caption);
        QFETCH(QRect, geometry);
        QFETCH(QPalette::ColorRole, back);
        VersionWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* label = window.findChild<QLabel*>(QStringLiteral("Label%1").arg(number));
        QVERIFY(label);
        QCOMPARE(label, window.Label[number]);
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->accessibleName(), caption);
        QCOMPARE(label->geometry(), geometry);
        QCOMPARE(label->palette().color(QPalette::Window), window.palette().color(back));
        QVERIFY(label->autoFillBackground());
        // One text line, not cut: the caption fits its label.
        QVERIFY(label->fontMetrics().horizontalAdvance(caption) <= label->width());
        QVERIFY(label->fontMetrics().height() <= label->height());
        QCOMPARE(label->textFormat(), Qt::PlainText); // plain text, no links
    }

    void versionWindow()
    {
        VersionWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("バージョン情報"));
        QCOMPARE(window.size(), QSize(378, 152)); // 5670 x 2280 twips
        QCOMPARE(window.palette().color(QPalette::Window), window.palette().color(QPalette::Light));
        QCOMPARE(window.Image1->geometry(), QRect(16, 24, 36, 36));
        QCOMPARE(window.Image1->pixmap().deviceIndependentSize().toSize(), QSize(32, 32));
        QVERIFY(window.Image1->frameShape() != QFrame::NoFrame);
    }

    // The Qt version and Qt's about box sit in the free parts of the designed rows: they keep
    // clear of every other control of the window, the text fits its label, and the button (by
    // mouse and by its access key) shows Qt's about box naming the library in use.
    void versionQt()
    {
        ScriptedMessages messages;
        VersionWindow window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window)); // the access key needs the active window
        const QString inUse = QStringLiteral("Qt ") + QLibraryInfo::version().toString();
        QCOMPARE(window.lblQtVersion->text(), inUse);
        QCOMPARE(window.lblQtVersion->accessibleName(), QStringLiteral("Qt バージョン: ") + inUse.mid(3));
        QVERIFY(window.lblQtVersion->fontMetrics().horizontalAdvance(inUse) <= window.lblQtVersion->width());
        QCOMPARE(window.cmdAboutQt->text(), QStringLiteral("Qt について(&Q)"));
        QCOMPARE(window.cmdAboutQt->accessibleName(), QStringLiteral("Qt について"));
        QVERIFY(window.cmdAboutQt->fontMetrics().horizontalAdvance(QStringLiteral("Qt について")) <
                window.cmdAboutQt->width());

        QWidget* client = window.Image1->parentWidget();
        const QList<QWidget*> controls = client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(controls.size(), 13); // the icon, Label1 .. Label9, the license, the Qt version, the button
        for (QWidget* added :
             {static_cast<QWidget*>(window.lblQtVersion), static_cast<QWidget*>(window.cmdAboutQt)}) {
            QVERIFY2(client->rect().contains(added->geometry()), qPrintable(added->objectName()));
            for (QWidget* other : controls)
                QVERIFY2(added == other || !added->geometry().intersects(other->geometry()),
                         qPrintable(added->objectName() + QStringLiteral(" / ") + other->objectName()));
        }

        const ShownMessage aboutQt{QMessageBox::tr("About Qt"), MessageIcon::Information, inUse};
        QTest::mouseClick(window.cmdAboutQt, Qt::LeftButton);
        QCOMPARE(messages.Shown(), QList<ShownMessage>{aboutQt});
        messages.Clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::AltModifier);
        // A mnemonic presses the button at once and clicks it as it comes up again, a moment later.
        QTRY_COMPARE(messages.Shown(), QList<ShownMessage>{aboutQt});
    }
};

QTEST_MAIN(TestInfoWindows)
#include "tst_info_windows.moc"
