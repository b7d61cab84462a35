// SPDX-License-Identifier: GPL-3.0-or-later
// The license where a user and a packager look for it: the version window shows it in its own
// label, clear of the designed labels, and the LICENSE file, the metainfo and the Debian copyright
// file all name GPL-3.0-or-later.
#include "shell/version_window.h"

#include <QFile>
#include <QLabel>
#include <QTest>

namespace {

QString Read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TestLicense : public QObject {
    Q_OBJECT

private slots:
    void versionWindowShowsTheLicense()
    {
        VersionWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* license = window.findChild<QLabel*>(QStringLiteral("lblLicense"));
        QVERIFY(license);
        QVERIFY(license->isVisible());
        QCOMPARE(license->text(), QStringLiteral("GPL-3.0-or-later"));
        QVERIFY(license->accessibleName().contains(QStringLiteral("GPL-3.0-or-later")));
        // Readable: the whole text fits its label, the label lies inside the client area and
        // overlaps neither the icon nor any designed label.
        QVERIFY(license->fontMetrics().horizontalAdvance(license->text()) <= license->width());
        QVERIFY(license->fontMetrics().height() <= license->height());
        const QWidget* client = license->parentWidget();
        QVERIFY(client->rect().contains(license->geometry()));
        QVERIFY(!license->geometry().intersects(window.Image1->geometry()));
        for (int number = 1; number <= 9; ++number)
            QVERIFY2(!license->geometry().intersects(window.Label[number]->geometry()),
                     qPrintable(QStringLiteral("overlaps Label%1").arg(number)));
        // On the version's row, after the version's own label.
        QCOMPARE(license->y(), window.Label[4]->y());
        QVERIFY(license->x() > window.Label[4]->geometry().right());
    }

    void filesNameTheLicense_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("LICENSE") << QStringLiteral(TESVALI_SOURCE_DIR "/LICENSE")
                                 << QStringLiteral(
                                        "GNU GENERAL PUBLIC LICENSE\n                       Version 3");
        QTest::newRow("metainfo") << QStringLiteral(TESVALI_METAINFO)
                                  << QStringLiteral("<project_license>GPL-3.0-or-later</project_license>");
        QTest::newRow("Debian copyright")
            << QStringLiteral(TESVALI_SOURCE_DIR "/debian/copyright")
            << QStringLiteral("Files: *\nCopyright: 2026 Tesvali developers\nLicense: GPL-3.0-or-later\n");
    }

    void filesNameTheLicense()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        const QString text = Read(path);
        QVERIFY2(!text.isEmpty(), qPrintable(path + QStringLiteral(": missing or empty")));
        QVERIFY2(text.contains(expected), qPrintable(path + QStringLiteral(": does not say ") + expected));
    }
};

QTEST_MAIN(TestLicense)
#include "tst_license.moc"
