// SPDX-License-Identifier: GPL-3.0-or-later
// Printing a window through a real CUPS server: the page that comes out shows the window's client
// area as it is on the screen, at its designed physical size and the printer's resolution, and
// the job carries the window's name in words.
#include "cups_proxy.h"
#include "private_cups.h"

#include "common/printing.h"
#include "shell/launcher_window.h"
#include "stress/stress_window.h"
#include "support/scripted_messages.h"
#include "thickness/thickness_window.h"

#include <QImage>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cups/cups.h>

#include <map>
#include <memory>

#include <unistd.h>

namespace {

QByteArray Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// Mean difference of grey values (0..255) between the picture and the page at the offset.
double Difference(const QImage& picture, const QImage& page, QPoint offset)
{
    double sum = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* a = picture.constScanLine(y);
        const uchar* b = page.constScanLine(y + offset.y()) + offset.x();
        for (int x = 0; x < picture.width(); ++x)
            sum += std::abs(int(a[x]) - int(b[x]));
    }
    return sum / (double(picture.width()) * picture.height());
}

} // namespace

class TestPrintingCups : public QObject {
    Q_OBJECT

private:
    PrivateCups cups;
    QTemporaryDir proxyDir;
    CupsProxy proxy;

private slots:
    void initTestCase()
    {
        if (geteuid() != 0)
            QSKIP("cups-pdf writes its files only under a print server started by root");
        // The image format plugins that reading the printed page loads come before the print
        // support's libraries: loaded after them, GCC 12's LeakSanitizer misreads the main
        // thread's dynamic TLS at exit and aborts the sanitizer run of this test.
        QVERIFY(!QImage(QStringLiteral(":/tesvali/icon16.png")).isNull());
        QString why;
        QVERIFY2(cups.Start(&why), qPrintable(why));
        cups.BecomeTheDefault();
        // Through a proxy that can play a server whose printers do not take UTF-8.
        const QString socket = proxyDir.filePath(QStringLiteral("cups.sock"));
        QVERIFY2(proxy.Start(socket, cups.Socket(), &why), qPrintable(why));
        qputenv("CUPS_SERVER", socket.toLocal8Bit());
    }

    void cleanupTestCase() { cups.Stop(); }

    void printsTheClientAreaAsShown()
    {
        QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), QLatin1String(PrivateCups::kQueue));

        // The enlarged launcher: buttons, a label and the picture make a page easy to recognise.
        LauncherWindow window;
        window.frm1_MouseDown(2, 3);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* client = window.ClientArea();
        const QImage shown = client->grab().toImage().convertToFormat(QImage::Format_Grayscale8);

        ScriptedMessages messages;
        PrintWindow(client);
        QCOMPARE(messages.Shown().size(), 0);
        QCOMPARE(client->grab().toImage().convertToFormat(QImage::Format_Grayscale8),
                 shown); // nothing changed

        // The job was ended: the server takes it, finishes it, and cups-pdf writes one file.
        QTRY_VERIFY_WITH_TIMEOUT(!cups.OutputDir().entryList({"*.pdf"}, QDir::Files).isEmpty(), 120000);
        QTRY_COMPARE_WITH_TIMEOUT(cups.PendingJobs(), 0, 120000);
        const QStringList pdfs = cups.OutputDir().entryList({"*.pdf"}, QDir::Files);
        QCOMPARE(pdfs.size(), 1);
        // cups-pdf names the file after the job: the program's name, not a window's inner name.
        QVERIFY2(pdfs.first().startsWith(QLatin1String("Tesvali")) &&
                     !pdfs.first().contains(QLatin1String("frm1")),
                 qPrintable(pdfs.first()));
        const QString pdf = cups.OutputDir().filePath(pdfs.first());
        QVERIFY(Run(QStringLiteral("pdfinfo"), {pdf}).contains("Pages:           1\n"));

        // The window is drawn at the printer's resolution, not as a blown-up screen bitmap, and at
        // its designed physical size: 474 x 556 design pixels of 15 twips are 4.94 x 5.79 inches.
        const QList<QByteArray> images =
            Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split('\n');
        QCOMPARE(images.size(), 4); // two header lines, one image, the final newline
        const QList<QByteArray> image = images.at(2).simplified().split(' ');
        const double widthInches = image.at(3).toDouble() / image.at(12).toDouble();
        const double heightInches = image.at(4).toDouble() / image.at(13).toDouble();
        qInfo("printed at %s x %s dpi, %.3f x %.3f inches", image.at(12).constData(),
              image.at(13).constData(), widthInches, heightInches);
        QVERIFY(image.at(12).toInt() >= 200);
        QVERIFY(qAbs(widthInches - 474 / 96.0) < 0.02);
        QVERIFY(qAbs(heightInches - 556 / 96.0) < 0.02);

        // At 96 dpi one printed design pixel is one pixel again: the page holds the client area at
        // the paper's printable origin, at the same size.
        const QString pngBase = cups.OutputDir().filePath(QStringLiteral("page"));
        Run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-gray"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), pdf, pngBase});
        const QImage page = QImage(pngBase + ".png").convertToFormat(QImage::Format_Grayscale8);
        QVERIFY(!page.isNull());
        QVERIFY(page.width() >= shown.width() && page.height() >= shown.height());

        QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        const QPoint origin = (printer.pageLayout().paintRect(QPageLayout::Inch).topLeft() * 96).toPoint();
        double best = 1e9;
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx) {
                const QPoint at = origin + QPoint(dx, dy);
                if (at.x() >= 0 && at.y() >= 0 && at.x() + shown.width() <= page.width() &&
                    at.y() + shown.height() <= page.height())
                    best = std::min(best, Difference(shown, page, at));
            }
        QImage blank(shown.size(), QImage::Format_Grayscale8);
        blank.fill(255);
        const double againstBlank = Difference(shown, blank, QPoint());
        qInfo("difference to the screen: %.1f, to a blank page: %.1f (grey levels)", best, againstBlank);
        QVERIFY2(best < 12, "the printed page does not look like the window");
        QVERIFY(best < againstBlank / 2.5);
    }

    void jobTitleInWords_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QString>("title");
        QTest::newRow("launcher") << "frm1" << true << QStringLiteral("Tesvali");
        QTest::newRow("stress window") << "frm2" << true << QStringLiteral("Tesvali 応力値計算");
        QTest::newRow("thickness window") << "frm5" << true << QStringLiteral("Tesvali 板厚計算");
        QTest::newRow("stress window, printer without UTF-8")
            << "frm2" << false << QStringLiteral("Tesvali stress calculation");
        QTest::newRow("thickness window, printer without UTF-8")
            << "frm5" << false << QStringLiteral("Tesvali plate thickness calculation");
    }
    // The queue shows what was printed in the user's words where the printer takes UTF-8, and in
    // plain English where it does not.
    void jobTitleInWords()
    {
        QFETCH(QString, window);
        QFETCH(bool, utf8);
        QFETCH(QString, title);
        std::unique_ptr<QWidget> shown;
        QWidget* client = nullptr;
        if (window == QLatin1String("frm1")) {
            auto* launcher = new LauncherWindow;
            shown.reset(launcher);
            client = launcher->ClientArea();
        } else if (window == QLatin1String("frm2")) {
            auto* stress = new StressWindow;
            shown.reset(stress);
            client = stress->ClientArea();
        } else {
            auto* thickness = new ThicknessWindow;
            shown.reset(thickness);
            client = thickness->ClientArea();
        }
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        const std::map<int, PrivateCups::Job> before = cups.Jobs();
        proxy.HideUtf8(!utf8);
        ScriptedMessages messages;
        PrintWindow(client);
        proxy.HideUtf8(false);
        QCOMPARE(messages.Shown().size(), 0);
        const std::map<int, PrivateCups::Job> after = cups.Jobs();
        QCOMPARE(after.size(), before.size() + 1);
        QCOMPARE(after.rbegin()->second.title, title);
        QTRY_COMPARE_WITH_TIMEOUT(cups.PendingJobs(), 0, 120000);
    }
};

QTEST_MAIN(TestPrintingCups)
#include "tst_printing_cups.moc"
