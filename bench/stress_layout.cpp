// SPDX-License-Identifier: GPL-3.0-or-later
// Tells the benchmark where to click in the stress window: builds frm2 on the same display, in
// the same style and font as the program, and prints the probe's arguments for one calculation
// (thick, external pressure, σt at the surface: p2 = 1000000 Pa, d2 = 100, d1 = 50) and the
// rectangle of the result frame, all relative to the window:
//   --setup click:X,Y;type:1000000;... --result X,Y,W,H
// Exits 2 naming the first control it cannot find, while the window lacks one.
#include "stress/stress_window.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <cstdio>

namespace {

QWidget* Find(QWidget& window, const char* name)
{
    auto* w = window.findChild<QWidget*>(QString::fromLatin1(name));
    if (!w) {
        std::fprintf(stderr, "stress window has no control %s\n", name);
        std::exit(2);
    }
    return w;
}

// A point inside the control that a click acts on: for an option button the indicator end.
QString ClickAt(QWidget& window, const char* name, bool nearLeft)
{
    QWidget* w = Find(window, name);
    const QPoint local = nearLeft ? QPoint(qMin(8, w->width() / 2), w->height() / 2) : w->rect().center();
    const QPoint p = w->mapTo(&window, local);
    return QStringLiteral("click:%1,%2").arg(p.x()).arg(p.y());
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    StressWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    const QStringList setup{
        ClickAt(window, "opt3_1", true),  ClickAt(window, "txt4_0", false), QStringLiteral("type:1000000"),
        ClickAt(window, "txt4_2", false), QStringLiteral("type:100"),       ClickAt(window, "txt4_3", false),
        QStringLiteral("type:50"),
    };
    Find(window, "cmd1");
    QWidget* result = Find(window, "fra7");
    const QRect r(result->mapTo(&window, QPoint(0, 0)), result->size());
    std::printf("--setup %s --result %d,%d,%d,%d\n", qPrintable(setup.join(QLatin1Char(';'))), r.x(), r.y(),
                r.width(), r.height());
    return 0;
}
