// SPDX-License-Identifier: GPL-3.0-or-later
// Times the window 応力分布 in one process on an X server, as a user meets it: the stress window
// opened (its own figure, for comparison), a case entered (thick, external pressure, σt at the
// surface: p2 = 1000000 Pa, d2 = 100, d1 = 50), then ツール(&T) > 応力分布(&G) until the
// profile window is mapped and its plot painted (the first opening of the run), and the
// number of radii changed from 11 to 1001 until the table has been repainted.
// Prints one line "stress_open_ms=.. profile_open_ms=.. profile_n_ms=.." and exits 0, or 1.
#include "stress/stress_window.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// Calls done() once the widget's next paint has been handled, the frame flushed with it.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* widget, std::function<void()> done) : done_(std::move(done))
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && done_) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, done_);
            done_ = nullptr;
        }
        return false;
    }

private:
    std::function<void()> done_;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QElapsedTimer clock;
    clock.start();
    StressWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    const double stressOpen = clock.nsecsElapsed() / 1e6;

    const auto find = [&](auto* type, const char* name) {
        auto* found = window.findChild<std::remove_pointer_t<decltype(type)>*>(QLatin1String(name));
        if (!found) {
            std::fprintf(stderr, "no control %s\n", name);
            std::exit(1);
        }
        return found;
    };
    QTest::mouseClick(find((QRadioButton*)nullptr, "opt3_1"), Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
    for (const auto& [name, text] : {std::pair{"txt4_0", "1000000"}, {"txt4_2", "100"}, {"txt4_3", "50"}})
        QTest::keyClicks(find((QLineEdit*)nullptr, name), QLatin1String(text));
    // A user takes seconds to type a case and reach the menu; the calculator loads the profile's
    // module in the background meanwhile. A quarter of a second stands for that time.
    QTest::qWait(250);

    double profileOpen = -1, radiiChange = -1;
    QTimer::singleShot(0, [&] {
        // Inside the modal loop: wait for the profile window, then for its plot's first paint.
        auto* poll = new QTimer(&app);
        poll->setInterval(0);
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            QWidget* profile = QApplication::activeModalWidget();
            if (!profile || profile->objectName() != QLatin1String("frm9"))
                return;
            poll->stop();
            auto* plot = profile->findChild<QWidget*>(QStringLiteral("chartView"));
            new PaintWatch(plot, [&, profile] {
                profileOpen = clock.nsecsElapsed() / 1e6;
                auto* table = profile->findChild<QTableView*>(QStringLiteral("grdTable"));
                auto* radii = profile->findChild<QSpinBox*>(QStringLiteral("spnRadii"));
                new PaintWatch(table->viewport(), [&, profile] {
                    radiiChange = clock.nsecsElapsed() / 1e6;
                    profile->close();
                });
                clock.restart();
                radii->setValue(1001);
            });
        });
        poll->start();
    });
    clock.restart();
    window.findChild<QAction*>(QStringLiteral("men61"))->trigger();
    if (profileOpen < 0 || radiiChange < 0)
        return 1;
    std::printf("stress_open_ms=%.3f profile_open_ms=%.3f profile_n_ms=%.3f\n", stressOpen, profileOpen,
                radiiChange);
    return 0;
}
