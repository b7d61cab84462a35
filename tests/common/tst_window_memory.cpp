// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and closing a calculator again and again leaves nothing behind: after a warm-up, a few
// hundred more openings from the launcher keep the resident memory within a small bound. Runs on
// a real X server, where every window made hands its icon to the window system.
#include "shell/launcher_window.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true; // its quarantine keeps freed memory resident
#else
constexpr bool kAddressSanitizer = false;
#endif

// Resident set size in KiB, after giving freed heap back, so that only what is kept counts.
qint64 ResidentKiB()
{
    malloc_trim(0);
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return qint64(resident) * sysconf(_SC_PAGESIZE) / 1024;
}

} // namespace

class TestWindowMemory : public QObject {
    Q_OBJECT

    // Presses the button with Enter, as a user would; once the calculator is shown on the
    // screen, closes it with its title-bar close (a close event). Returns whether it opened.
    static bool OpenAndClose(LauncherWindow& launcher, QPushButton* button)
    {
        bool shown = false;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == &launcher || !modal->windowHandle() || !modal->windowHandle()->isExposed())
                return;
            poll.stop();
            shown = true;
            modal->close();
        });
        poll.start();
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        return shown;
    }

private slots:
    void noGrowth_data()
    {
        QTest::addColumn<int>("calculator");
        QTest::newRow("stress window (cmd1)") << 1;
        QTest::newRow("thickness window (cmd2)") << 2;
    }

    void noGrowth()
    {
        if (kAddressSanitizer)
            QSKIP("resident memory under AddressSanitizer's quarantine tells nothing");
        QFETCH(int, calculator);
        LauncherWindow launcher;
        launcher.show();
        QVERIFY(QTest::qWaitForWindowExposed(&launcher));
        QPushButton* button = calculator == 1 ? launcher.cmd1 : launcher.cmd2;

        constexpr int kWarmUp = 50;
        constexpr int kOpenings = 300;
        constexpr qint64 kBoundKiB = 512;
        for (int i = 0; i < kWarmUp; ++i)
            QVERIFY(OpenAndClose(launcher, button));
        const qint64 before = ResidentKiB();
        for (int i = 0; i < kOpenings; ++i)
            QVERIFY2(OpenAndClose(launcher, button), qPrintable(QStringLiteral("opening %1").arg(i)));
        const qint64 after = ResidentKiB();
        qInfo("resident memory: %lld KiB after %d openings, %lld KiB after %d more (%+lld KiB)", before,
              kWarmUp, after, kOpenings, after - before);
        QVERIFY2(after - before <= kBoundKiB,
                 qPrintable(QStringLiteral("grew by %1 KiB in %2 openings (%3 bytes each)")
                                .arg(after - before)
                                .arg(kOpenings)
                                .arg((after - before) * 1024 / kOpenings)));
    }
};

QTEST_MAIN(TestWindowMemory)
#include "tst_window_memory.moc"
