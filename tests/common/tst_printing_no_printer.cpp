// SPDX-License-Identifier: GPL-3.0-or-later
// Printing with no printer to be had (the test's print server address leads nowhere): a message
// says so, and the window and the program go on.
#include "common/printing.h"
#include "shell/launcher_window.h"
#include "support/scripted_messages.h"

#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>

class TestPrintingNoPrinter : public QObject {
    Q_OBJECT

private slots:
    void messageInsteadOfAPage()
    {
        QVERIFY2(QPrinterInfo::availablePrinters().isEmpty(), "the test expects CUPS_SERVER to lead nowhere");
        LauncherWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage before = window.ClientArea()->grab().toImage();

        ScriptedMessages messages;
        PrintWindow(window.ClientArea());
        QCOMPARE(messages.Shown(),
                 (QList<ShownMessage>{{QStringLiteral("お知らせ:"), MessageIcon::Information,
                                       QStringLiteral("印刷できるプリンタがありません。")}}));
        QCOMPARE(window.ClientArea()->grab().toImage(), before);
        QVERIFY(window.isVisible());
        // The window still answers.
        QTest::mouseClick(window.windowHandle(), Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier,
                          window.ClientArea()->mapTo(&window, QPoint(70, 48)));
        QCOMPARE(window.OuterWidth(), 7300);
    }
};

QTEST_MAIN(TestPrintingNoPrinter)
#include "tst_printing_no_printer.moc"
