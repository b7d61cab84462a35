// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The launcher frm1: the first window of the program, loaded for the whole run. It opens a fresh
// stress (frm2) or thickness (frm5) window modally on each press of cmd1 / cmd2, shows the about
// (frm7) and version (frm8) windows from its help menu, and has a hidden enlarged size, reached
// with a right press and exactly Shift+Ctrl on its surface, that shows Label1 and the
// cross-section picture Image1.
//
// Sizes: the design gives the outer size of the window, frame included. The window manager draws
// its own frame here, so the design's frame allowance (95 twips of border on each side, a title
// bar of 285 and a menu bar of 285) is taken off and the rest is the client area: 2145 x 1380 at
// the normal size (the designed client area), 7110 x 8340 when enlarged. The menu bar takes the
// height it needs on top of that.
#include <QDialog>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;

class LauncherWindow : public QDialog {
    Q_OBJECT
public:
    explicit LauncherWindow(QWidget* parent = nullptr);

    // Outer size as the design counts it (twips), last set by Load or the toggle.
    int OuterWidth() const { return outerWidth_; }
    int OuterHeight() const { return outerHeight_; }
    QWidget* ClientArea() const { return client_; }

    QMenuBar* menuBar = nullptr;
    QAction* men11 = nullptr; // 終了(&X)
    QMenu* man20 = nullptr;   // ヘルプ(&H)
    QAction* men21 = nullptr; // このプログラムについて(&P)
    QAction* men22 = nullptr; // バージョン情報(&V)
    QPushButton* cmd1 = nullptr;
    QPushButton* cmd2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Image1 = nullptr;
    QFrame* Line1 = nullptr;

    // Button: 1 left, 2 right, 4 middle; Shift: bit set 1 Shift, 2 Ctrl, 4 Alt.
    void frm1_MouseDown(int Button, int Shift);

    // A case file from outside (the command line, a later start): opened in the calculator it
    // belongs to, fresh as from its button, or in that calculator when it is the one open. A
    // file that cannot be read, or another window in the way, is told.
    void OpenCase(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void CreateMenus();
    void CreateConnections();
    void Form_Load();
    void SetOuterSize(int heightTwips, int widthTwips);

    void cmd1_Click();
    void cmd2_Click();
    void men11_Click();
    void men21_Click();
    void men22_Click();

    QWidget* client_ = nullptr;
    int outerWidth_ = 0;
    int outerHeight_ = 0;
};
