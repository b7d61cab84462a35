// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/launcher_window.h"

#include "common/case_file.h"
#include "common/case_file_ui.h"
#include "common/messages.h"
#include "common/version.h"

#include "common/window_design.h"
#include "common/window_look.h"
#include "shell/about_window.h"
#include "shell/module1.h"
#include "shell/version_window.h"
#include "stress/stress_window.h"
#include "thickness/code_thickness_window.h"
#include "thickness/thickness_window.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace {

// Outer sizes of the design (twips, frame included).
constexpr int kNormalWidth = 2335;
constexpr int kNormalHeight = 2040;
constexpr int kEnlargedWidth = 7300;
constexpr int kEnlargedHeight = 9000;

// The design's frame around the client area: 95 twips of border each side; a title bar and a
// menu bar of 285 each plus the borders above and below. The desktop draws the real frame and
// the menu bar takes its own height, so these are taken off the outer size.
constexpr int kFrameWidth = 190;
constexpr int kFrameHeight = 660;

constexpr int kShiftCtrl = 3; // exactly Shift and Ctrl, Alt not held

// In tab order: cmd1 first, so it holds the focus when the window opens. Label1 and Image1 lie
// outside the normal client area: only the enlarged size shows them. Line1 is the rule along the
// top edge of the client area, under the menu bar.
constexpr ControlDesign kDesign[] = {
    {"cmd1", ControlKind::Button, "", "応力値を求める", "応力値を求める", 120, 240, 1815, 375},
    {"cmd2", ControlKind::Button, "", "板の厚さを求める", "板の厚さを求める", 120, 840, 1815, 375},
    {"Label1", ControlKind::Label, "", "You must be kindding!!!", "You must be kindding!!!", 4200, 360, 2175,
     255},
    {"Image1", ControlKind::Picture, "", "", "厚肉円筒の断面図", 120, 2040, 6960, 6180},
    {"Line1", ControlKind::Line, "", "", "", 0, 0, 7200, kTwipsPerPixel},
};

} // namespace

LauncherWindow::LauncherWindow(QWidget* parent) : QDialog(parent)
{
    ApplyWindowLook(this, QStringLiteral(" Tesvali v") + QLatin1String(kVersion));
    setObjectName(QStringLiteral("frm1"));
    // Background: the desktop's 3-D highlight colour.
    QPalette look = palette();
    look.setColor(QPalette::Window, look.color(QPalette::Light));
    setPalette(look);
    setAutoFillBackground(true);

    CreateMenus();
    client_ = CreateClientArea(this, menuBar, kNormalWidth - kFrameWidth, kNormalHeight - kFrameHeight);
    CreateControls();
    CreateConnections();
    Form_Load();
}

void LauncherWindow::CreateMenus()
{
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    // A press on the menu bar is not a press on the window's surface.
    menuBar->setAttribute(Qt::WA_NoMousePropagation);
    menuBar->installEventFilter(this);
    men11 = menuBar->addAction(QStringLiteral("終了(&X)"));
    men11->setObjectName(QStringLiteral("men11"));
    man20 = menuBar->addMenu(QStringLiteral("ヘルプ(&H)"));
    man20->setObjectName(QStringLiteral("man20"));
    man20->menuAction()->setObjectName(QStringLiteral("man20Action"));
    men21 = man20->addAction(QStringLiteral("このプログラムについて(&P)"));
    men21->setObjectName(QStringLiteral("men21"));
    men22 = man20->addAction(QStringLiteral("バージョン情報(&V)"));
    men22->setObjectName(QStringLiteral("men22"));
}

void LauncherWindow::CreateControls()
{
    const DesignedControls made(kDesign, client_);
    made.Get(cmd1, "cmd1");
    made.Get(cmd2, "cmd2");
    made.Get(Label1, "Label1");
    made.Get(Image1, "Image1");
    made.Get(Line1, "Line1");

    cmd1->setDefault(true);
    // Label1 is a plain caption on the button face, top left.
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette face = Label1->palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    Label1->setPalette(face);
    Label1->setAutoFillBackground(true);
    // A button ignores presses of the other mouse buttons, and Label1 and Image1 have no mouse
    // handling of their own: none of these presses is one on the window's surface.
    for (QWidget* control : std::initializer_list<QWidget*>{cmd1, cmd2, Label1, Image1})
        control->setAttribute(Qt::WA_NoMousePropagation);

    cmd1->setFocus();
}

void LauncherWindow::CreateConnections()
{
    connect(cmd1, &QPushButton::clicked, this, &LauncherWindow::cmd1_Click);
    connect(cmd2, &QPushButton::clicked, this, &LauncherWindow::cmd2_Click);
    connect(men11, &QAction::triggered, this, &LauncherWindow::men11_Click);
    connect(men21, &QAction::triggered, this, &LauncherWindow::men21_Click);
    connect(men22, &QAction::triggered, this, &LauncherWindow::men22_Click);
}

void LauncherWindow::Form_Load()
{
    SetOuterSize(kNormalHeight, kNormalWidth);
    LauncherEnlarged = false;
}

void LauncherWindow::SetOuterSize(int heightTwips, int widthTwips)
{
    // The picture is drawn when it can first be seen: its captions need a font look-up of their
    // own, which would otherwise delay every start.
    if (heightTwips == kEnlargedHeight && Image1->pixmap().isNull())
        Image1->setPixmap(
            QIcon(QStringLiteral(":/tesvali/cross_section.svg")).pixmap(Image1->size(), devicePixelRatioF()));
    outerHeight_ = heightTwips;
    outerWidth_ = widthTwips;
    client_->setFixedSize(Twips(widthTwips - kFrameWidth), Twips(heightTwips - kFrameHeight));
    layout()->activate(); // the window follows its client area at once
}

void LauncherWindow::frm1_MouseDown(int Button, int Shift)
{
    if (Button == 2) {
        if (Shift != kShiftCtrl)
            return;
        if (!LauncherEnlarged) {
            SetOuterSize(kEnlargedHeight, kEnlargedWidth);
            LauncherEnlarged = true;
        } else {
            SetOuterSize(kNormalHeight, kNormalWidth);
            LauncherEnlarged = false;
        }
        return;
    }
    if (LauncherEnlarged) {
        SetOuterSize(kNormalHeight, kNormalWidth);
        LauncherEnlarged = false;
    }
}

void LauncherWindow::mousePressEvent(QMouseEvent* event)
{
    int button = 0;
    switch (event->button()) {
    case Qt::LeftButton:
        button = 1;
        break;
    case Qt::RightButton:
        button = 2;
        break;
    case Qt::MiddleButton:
        button = 4;
        break;
    default: // other buttons (back, forward) are not the window's concern
        QDialog::mousePressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers keys = event->modifiers();
    const int shift = (keys.testFlag(Qt::ShiftModifier) ? 1 : 0) |
                      (keys.testFlag(Qt::ControlModifier) ? 2 : 0) | (keys.testFlag(Qt::AltModifier) ? 4 : 0);
    event->accept();
    frm1_MouseDown(button, shift);
}

// While one of its windows is open the launcher takes no input. The window system already keeps
// presses and keys from it; the menu's access keys are shortcuts, which some desktops would still
// deliver to it if it were activated behind the modal window.
bool LauncherWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == menuBar && event->type() == QEvent::Shortcut && QApplication::activeModalWidget())
        return true;
    return QDialog::eventFilter(watched, event);
}

// The second press of a double click raises no MouseDown of its own.
void LauncherWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void LauncherWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape would reject the dialog and so end the program; the launcher has no cancel button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Each press opens a window made for this one showing and destroyed when it closes: both
// calculators always start from their initial state, whichever was open before.
void LauncherWindow::OpenCase(const QString& path)
{
    QWidget* front = QApplication::activeModalWidget();
    WindowDialogue dialogue(front ? front : this);
    CaseFile file;
    if (!OpenCaseFileAt(path, dialogue, [&file](const CaseFile& read) { file = read; }))
        return;
    const bool code = file.calculator == kCodeThicknessCalculator;
    const QString wanted = file.calculator == kStressCalculator ? QStringLiteral("frm2")
                           : code                               ? QStringLiteral("frmCode")
                                                                : QStringLiteral("frm5");
    if (front) {
        // A calculator of the file's kind takes the case; any other window stays as it is.
        if (auto* open = qobject_cast<CalculatorWindow*>(front); open && open->objectName() == wanted)
            open->OpenCaseFile(path);
        else if (auto* open = qobject_cast<CodeThicknessWindow*>(front); open && code)
            open->OpenCaseFile(path);
        else
            dialogue.Tell(CaseFileOpenFailure(QDir::toNativeSeparators(path).toStdString(),
                                              OtherCalculatorReason(file.calculator) +
                                                  "開いている画面を閉じてから開いて下さい。"));
        return;
    }
    // As from the calculator's button, the case opened once the window is up.
    const auto show = [&path](CalculatorWindow& window) {
        QTimer::singleShot(0, &window, [&window, path] { window.OpenCaseFile(path); });
        window.exec();
    };
    if (code) {
        // 規格による板厚 opens over the launcher as it would over its thickness window.
        CodeThicknessWindow window(this);
        QTimer::singleShot(0, &window, [&window, path] { window.OpenCaseFile(path); });
        window.exec();
    } else if (file.calculator == kStressCalculator) {
        StressWindow window(this);
        show(window);
    } else {
        ThicknessWindow window(this);
        show(window);
    }
}

void LauncherWindow::cmd1_Click()
{
    StressWindow window(this);
    window.exec();
}

void LauncherWindow::cmd2_Click()
{
    ThicknessWindow window(this);
    window.exec();
}

// Ends the run at once: no close events, nothing saved.
void LauncherWindow::men11_Click()
{
    QCoreApplication::exit(0);
}

void LauncherWindow::men21_Click()
{
    AboutWindow window(this);
    window.exec();
}

void LauncherWindow::men22_Click()
{
    VersionWindow window(this);
    window.exec();
}
