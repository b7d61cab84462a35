// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of every window in its typical states, for the documentation and for looking at the
// layout on a real display: window_pictures <directory> (run on an X server; scripts/screenshots.sh
// starts a virtual one). Each picture is the window's client area with its menu bar, as drawn.
#include "shell/about_window.h"
#include "shell/launcher_window.h"
#include "shell/qt_translations.h"
#include "shell/version_window.h"
#include "stress/stress_help_windows.h"
#include "stress/stress_window.h"
#include "support/scripted_messages.h"
#include "support/scripted_save_file.h"
#include "support/window_fixtures.h"
#include "thickness/code_thickness_window.h"
#include "thickness/thickness_help_window.h"
#include "thickness/thickness_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <utility>

namespace {

QString g_directory;
int g_failures = 0;

void Click(QWidget& window, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        auto* button = window.findChild<QAbstractButton*>(QLatin1String(name));
        if (!button)
            qFatal("no button %s", name);
        button->click();
    }
}

// Texts are typed as a user would, so the window's own checks and links run.
void Type(QWidget& window, std::initializer_list<std::pair<const char*, const char*>> entries)
{
    for (const auto& [name, text] : entries) {
        auto* box = window.findChild<QLineEdit*>(QLatin1String(name));
        if (!box)
            qFatal("no box %s", name);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QLatin1String(text));
    }
}

void Choose(QWidget& window, const char* item)
{
    window.findChild<QAction*>(QLatin1String(item))->trigger();
}

void Save(QWidget& window, const char* name)
{
    if (!window.isVisible()) {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("%s: the window was not exposed", name);
    }
    QApplication::processEvents();
    const QString file = QDir(g_directory).filePath(QLatin1String(name) + QStringLiteral(".png"));
    if (window.grab().save(file)) {
        std::printf("%s\n", qPrintable(file));
    } else {
        std::fprintf(stderr, "window_pictures: could not write %s\n", qPrintable(file));
        ++g_failures;
    }
}

void Launcher()
{
    LauncherWindow window;
    Save(window, "launcher");
    window.frm1_MouseDown(2, 3); // right press with Shift+Ctrl
    Save(window, "launcher-enlarged");
}

// The question about r = r2 as the program asks it: a real message box, whose buttons speak
// Japanese with Qt's catalogue loaded. Pictured, then answered Yes.
void QuestionBox()
{
    StressWindow window;
    Click(window, {"opt5_3", "opt3_1", "chk4_1"});
    Choose(window, "men31"); // the position is typed
    Type(window, {{"txt4_0", "10"}, {"txt4_2", "100"}, {"txt4_3", "50"}, {"txt4_4", "100"}});
    window.show();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&poll] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        Save(*box, "question-box");
        box->button(QMessageBox::Yes)->click();
    });
    poll.start(20);
    Click(window, {"cmd1"});
}

void Stress(ScriptedMessages& messages)
{
    {
        StressWindow window;
        Save(window, "stress-fresh");
    }
    {
        // Both pressures, radial stress at r = 75 mm, radius wording, N/mm^2.
        StressWindow window;
        Click(window, {"opt5_3", "opt2_2", "opt3_0", "chk4_1"});
        Type(window,
             {{"txt4_0", "4"}, {"txt4_1", "10"}, {"txt4_2", "100"}, {"txt4_3", "50"}, {"txt4_4", "75"}});
        Click(window, {"cmd1"});
        Save(window, "stress-result");
    }
    {
        // Thick, internal pressure, σt at the bore of a wall that looks thin: the user goes on,
        // and the result carries its note.
        StressWindow window;
        Click(window, {"opt5_3", "opt2_1", "opt3_1", "chk4_1"});
        Type(window, {{"txt4_1", "2"}, {"txt4_2", "105"}, {"txt4_3", "100"}});
        messages.QueueAnswer(kAnswerYes);
        Click(window, {"cmd1"});
        Save(window, "stress-boundary-note");
        // The same calculation filed as a sheet; scripts/screenshots.sh renders its page.
        ScriptedSaveFile saveFile;
        saveFile.QueueAnswer(QDir(g_directory).filePath(QStringLiteral("sheet-stress.pdf")));
        messages.QueueAnswer(kAnswerYes);
        Choose(window, "men62");
    }
    {
        // The displacement of the outer surface under external pressure: two fractions.
        StressWindow window;
        Click(window, {"opt5_3", "opt3_5", "chk4_1"});
        Type(
            window,
            {{"txt4_0", "10"}, {"txt4_2", "100"}, {"txt4_3", "50"}, {"txt4_5", "206000"}, {"txt4_6", "0.3"}});
        Click(window, {"cmd1"});
        Save(window, "stress-displacement");
    }
    {
        // A thin cylinder: the axial stress.
        StressWindow window;
        Click(window, {"opt5_3", "opt1_1", "opt3_2", "chk4_1"});
        Type(window, {{"txt4_1", "1"}, {"txt4_2", "210"}, {"txt4_3", "200"}});
        Click(window, {"cmd1"});
        Save(window, "stress-thin-result");
    }
    StressWindow owner;
    StressFormulaHelpWindow formulas(&owner);
    Save(formulas, "stress-help-formulas");
    StressSettingsHelpWindow settings(&owner);
    Save(settings, "stress-help-settings");
}

void Thickness()
{
    {
        // Thick mode, a large outer diameter under a small pressure: the wall comes out thin.
        ThicknessWindow window;
        Click(window, {"opt4_3", "opt5_3"});
        Type(window, {{"txt1_0", "1000"}, {"txt1_1", "1"}, {"txt1_2", "100"}});
        Click(window, {"cmd1"});
        Save(window, "thickness-thick");
    }
    {
        // Thin mode, the allowable stress with joint efficiency and corrosion allowance: the
        // wall comes out thick.
        ThicknessWindow window;
        Click(window, {"opt1_1", "opt7_3", "opt6_3", "opt8_3"});
        Type(window,
             {{"txt1_3", "100"}, {"txt1_4", "10"}, {"txt1_5", "20"}, {"txt1_6", "0.8"}, {"txt1_7", "1"}});
        Click(window, {"cmd1"});
        Save(window, "thickness-thin");
    }
    ThicknessWindow owner;
    ThicknessHelpWindow formulas(&owner);
    Save(formulas, "thickness-help-formulas");
    {
        // 規格による板厚: the separator maker's published shell (96 in, 100 psi, S 17,500 psi,
        // E 0.85, CA 0.125 in) with the MAWP of a 1/2 in plate and its test pressure.
        CodeThicknessWindow window;
        Click(window, {"opt2_2", "opt4_2"});
        Type(window, {{"txt1_0", "100"},
                      {"txt1_1", "2438.4"},
                      {"txt1_2", "3.175"},
                      {"txt1_3", "12.7"},
                      {"txt1_5", "17500"},
                      {"txt1_6", "17500"},
                      {"txt1_8", "0.85"},
                      {"txt1_9", "0.85"}});
        Click(window, {"cmd1"});
        Save(window, "code-thickness");
    }
}

// 応力分布 opened from the calculator's menu item, pictured once it is on the screen.
void SaveProfile(QWidget& calculator, const char* name)
{
    bool seen = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (seen || !modal || modal->objectName() != QLatin1String("frm9") || !modal->isVisible())
            return;
        seen = true;
        watch.stop();
        Save(*modal, name);
        modal->close();
    });
    watch.start();
    Choose(calculator, "men61");
    if (!seen) {
        std::fprintf(stderr, "window_pictures: %s: the profile did not open\n", name);
        ++g_failures;
    }
}

void Profiles()
{
    {
        // Case 122 (thick, internal pressure, σt) at r = 70 mm, in N/mm^2: the marker shows the
        // value "Ans" gave, and the plot has the u axis from E and ν.
        StressWindow window;
        Click(window, {"opt5_3", "opt2_1", "opt3_1", "chk4_1"});
        Choose(window, "men31"); // the position is typed, not linked to a surface
        Type(window, {{"txt4_1", "10"}, {"txt4_2", "100"}, {"txt4_3", "50"}, {"txt4_4", "70"}});
        Click(window, {"cmd1"});
        window.show();
        SaveProfile(window, "profile-stress");
    }
    {
        // The wall the thickness window designed for an internal pressure (thick mode): the
        // design stress is a line, and the window says how far σt at the bore lies from it.
        ThicknessWindow window;
        Click(window, {"opt3_1", "opt4_3", "opt5_3"});
        Type(window, {{"txt1_0", "100"}, {"txt1_1", "20"}, {"txt1_2", "100"}});
        Click(window, {"cmd1"});
        window.show();
        SaveProfile(window, "profile-thickness");
    }
}

void InformationWindows()
{
    LauncherWindow owner;
    AboutWindow about(&owner);
    Save(about, "about");
    VersionWindow version(&owner);
    Save(version, "version");
}

void DarkWindows()
{
    const QPalette light = QApplication::palette();
    QApplication::setPalette(DarkPalette());
    {
        // Units not linked, so that open, closed, chosen and free options all show.
        StressWindow window;
        Choose(window, "men33");
        Click(window, {"opt5_3", "opt3_5", "chk4_1"});
        Type(
            window,
            {{"txt4_0", "10"}, {"txt4_2", "100"}, {"txt4_3", "50"}, {"txt4_5", "206000"}, {"txt4_6", "0.3"}});
        Click(window, {"cmd1"});
        Save(window, "stress-dark");
    }
    {
        ThicknessWindow window;
        Click(window, {"opt4_3", "opt5_3"});
        Type(window, {{"txt1_0", "1000"}, {"txt1_1", "1"}, {"txt1_2", "100"}});
        Click(window, {"cmd1"});
        Save(window, "thickness-dark");
    }
    {
        // 応力分布 of a displacement case with E and ν: every assumption can be chosen.
        StressWindow window;
        Click(window, {"opt5_3", "opt2_1", "opt3_5", "chk4_1"});
        Type(
            window,
            {{"txt4_1", "10"}, {"txt4_2", "100"}, {"txt4_3", "50"}, {"txt4_5", "206000"}, {"txt4_6", "0.3"}});
        Click(window, {"cmd1"});
        window.show();
        SaveProfile(window, "profile-dark");
    }
    QApplication::setPalette(light);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    InstallQtTranslations();
    g_directory = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    if (!QDir().mkpath(g_directory)) {
        std::fprintf(stderr, "window_pictures: cannot make %s\n", qPrintable(g_directory));
        return 1;
    }
    QuestionBox();
    ScriptedMessages messages; // answers the questions; any other message is a fault of the script
    Launcher();
    Stress(messages);
    Thickness();
    Profiles();
    InformationWindows();
    DarkWindows();
    for (const ShownMessage& message : messages.Shown())
        if (message.icon != MessageIcon::YesNo) {
            std::fprintf(stderr, "window_pictures: unexpected message [%s] %s\n", qPrintable(message.title),
                         qPrintable(message.prompt));
            ++g_failures;
        }
    return g_failures == 0 ? 0 : 1;
}
