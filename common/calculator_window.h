// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the stress and the thickness windows share: the look, the menu bar that starts with
// men10 "終了(&X)" (close the calculator) and men20 "印刷(&P)" (print the client area), and the
// client area on which each window places its controls in twips. Both also carry the menu
// men60 "ツール(&T)", placed by each window where its menu bar has room for it, whose items work
// on the window's current calculation.
#include <QButtonGroup>
#include <QDialog>

class QAction;
class QMenu;
class QMenuBar;

class CalculatorWindow : public QDialog {
    Q_OBJECT
public:
    QWidget* ClientArea() const { return client_; }

protected:
    CalculatorWindow(QWidget* parent, const QString& name, const QString& caption, int clientWidthTwips,
                     int clientHeightTwips, int lineLengthTwips);

    QMenuBar* menuBar = nullptr;
    QAction* men10 = nullptr; // 終了(&X)
    QAction* men20 = nullptr; // 印刷(&P)

    QMenu* men60 = nullptr;   // ツール(&T)
    QAction* men61 = nullptr; // 応力分布(&G)...: the stress state across the wall
    QAction* men62 = nullptr; // 計算書を保存(&C)...: the calculation as a sheet to file

    // Option arrays act on the button that became selected (also when the program selects it,
    // and only on a real change), never on the one that lost the selection.
    template <typename Window> void ConnectOptions(QButtonGroup* group, void (Window::*handler)(int))
    {
        connect(group, &QButtonGroup::idToggled, this, [this, handler](int id, bool checked) {
            if (checked)
                (static_cast<Window*>(this)->*handler)(id);
        });
    }

    void CloseCalculator();
    void PrintWindow();
    void AddToolsMenu();
    virtual void men61_Click() = 0;
    virtual void men62_Click() = 0;
    virtual bool ToolsAvailable() const = 0; // the panel's rule for men61 and men62

    // Escape would close the window and lose every input; a calculator closes only on purpose.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* client_ = nullptr;
};
