#pragma once
// What the stress and the thickness windows share: the look, the menu bar that starts with
// men10 "終了(&X)" (close the calculator) and men20 "印刷(&P)" (print the client area), and the
// client area on which each window places its controls in twips.
#include <QDialog>

class QAction;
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

    void CloseCalculator();
    void PrintWindow();

    // Escape would close the window and lose every input; a calculator closes only on purpose.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* client_ = nullptr;
};
