// Pictures of the stress window in its typical states, for looking at the layout on a real
// display (run under Xvfb): stress_window_look <directory>.
#include "stress/stress_help_windows.h"
#include "stress/stress_window.h"
#include "support/scripted_messages.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

void Click(QWidget& window, const char* name)
{
    window.findChild<QAbstractButton*>(QLatin1String(name))->click();
}
void Type(QWidget& window, const char* name, const char* text)
{
    window.findChild<QLineEdit*>(QLatin1String(name))->setText(QLatin1String(text));
}

void Save(QWidget& window, const QString& directory, const char* name)
{
    QApplication::processEvents();
    window.grab().save(QDir(directory).filePath(QLatin1String(name) + QStringLiteral(".png")));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString directory = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    ScriptedMessages messages;

    frm2 window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    Save(window, directory, "fresh");

    // A general result: both pressures, radial stress at r = 75 (radius wording).
    Click(window, "opt2_2");
    Click(window, "opt3_0");
    Click(window, "chk4_1");
    Type(window, "txt4_0", "4");
    Type(window, "txt4_1", "10");
    Type(window, "txt4_2", "100");
    Type(window, "txt4_3", "50");
    Type(window, "txt4_4", "75");
    Click(window, "cmd1");
    Save(window, directory, "general_result");

    // A boundary result with the note: thick, internal pressure, σt, a thin-looking wall.
    Click(window, "opt2_1");
    Click(window, "opt3_1");
    window.findChild<QAction*>(QStringLiteral("men31"))->trigger();
    Type(window, "txt4_2", "105");
    Type(window, "txt4_3", "100");
    messages.QueueAnswer(kAnswerYes);
    Click(window, "cmd1");
    Save(window, directory, "boundary_result_note");

    // A displacement at the surface: thick, external pressure, u.
    Click(window, "opt2_0");
    Click(window, "opt3_5");
    Type(window, "txt4_0", "10");
    Type(window, "txt4_2", "100");
    Type(window, "txt4_3", "50");
    Type(window, "txt4_5", "21000");
    Type(window, "txt4_6", "0.3");
    Click(window, "cmd1");
    Save(window, directory, "displacement_result");

    // A thin case.
    Click(window, "opt1_1");
    Click(window, "opt3_2");
    Type(window, "txt4_2", "210");
    Type(window, "txt4_3", "200");
    Click(window, "cmd1");
    Save(window, directory, "thin_result");

    frm3 formulas(&window);
    formulas.show();
    if (!QTest::qWaitForWindowExposed(&formulas))
        return 1;
    Save(formulas, directory, "frm3");
    frm4 settings(&window);
    settings.show();
    if (!QTest::qWaitForWindowExposed(&settings))
        return 1;
    Save(settings, directory, "frm4");
    return 0;
}
