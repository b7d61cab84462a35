// SPDX-License-Identifier: GPL-3.0-or-later
// The program icon: every size the desktop asks for, each the drawing of icon.svg at that size,
// and one icon shared by every window.
#include "common/window_look.h"
#include "shell/about_window.h"
#include "shell/launcher_window.h"
#include "shell/version_window.h"
#include "stress/stress_window.h"
#include "thickness/thickness_window.h"

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(std::shared_ptr<QWidget>)

class TestProgramIcon : public QObject {
    Q_OBJECT

private slots:
    void everySizeIsTheDrawing_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::newRow(qPrintable(QStringLiteral("%1 px").arg(size))) << size;
    }

    // The rasters the windows take are the SVG drawn at that size: right size, byte order and
    // alpha, and not blank.
    void everySizeIsTheDrawing()
    {
        QFETCH(int, size);
        QVERIFY(ProgramIcon().availableSizes().contains(QSize(size, size)));
        const QImage shown =
            ProgramIcon().pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shown.size(), QSize(size, size));

        QSvgRenderer drawing(QStringLiteral(":/tesvali/icon.svg"));
        QVERIFY(drawing.isValid());
        QImage expected(size, size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            drawing.render(&painter, QRectF(0, 0, size, size));
        }
        expected.convertTo(QImage::Format_ARGB32);
        QCOMPARE(shown, expected);
        // A transparent corner around the circle, the red pointer where the drawing has it.
        QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);
        const QColor pointer = shown.pixelColor(int(size * 24.7 / 32), int(size * 7.3 / 32)); // its head
        QVERIFY2(pointer.red() > pointer.green() + 100 && pointer.red() > pointer.blue() + 100,
                 qPrintable(pointer.name()));
    }

    void everyWindowSharesIt_data()
    {
        QTest::addColumn<std::shared_ptr<QWidget>>("window");
        QTest::newRow("frm1 launcher") << std::shared_ptr<QWidget>(new LauncherWindow);
        QTest::newRow("frm2 stress") << std::shared_ptr<QWidget>(new StressWindow);
        QTest::newRow("frm5 thickness") << std::shared_ptr<QWidget>(new ThicknessWindow);
        QTest::newRow("frm7 about") << std::shared_ptr<QWidget>(new AboutWindow);
        QTest::newRow("frm8 version") << std::shared_ptr<QWidget>(new VersionWindow);
    }

    // One icon for all, with all its sizes: a fresh icon per window would fill the pixmap cache.
    void everyWindowSharesIt()
    {
        QFETCH(std::shared_ptr<QWidget>, window);
        QCOMPARE(window->windowIcon().cacheKey(), ProgramIcon().cacheKey());
        QCOMPARE(window->windowIcon().availableSizes().size(), 8);
    }

    // The version window shows the icon at 32 x 32 pixels, from the same rasters.
    void versionWindowPicture()
    {
        VersionWindow window;
        QCOMPARE(window.Image1->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                 ProgramIcon()
                     .pixmap(QSize(32, 32), window.devicePixelRatioF())
                     .toImage()
                     .convertToFormat(QImage::Format_ARGB32));
    }
};

QTEST_MAIN(TestProgramIcon)
#include "tst_program_icon.moc"
