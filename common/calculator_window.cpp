// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/calculator_window.h"

#include "common/printing.h"
#include "common/window_look.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

CalculatorWindow::CalculatorWindow(QWidget* parent, const QString& name, const QString& caption,
                                   int clientWidthTwips, int clientHeightTwips, int lineLengthTwips)
    : QDialog(parent)
{
    ApplyWindowLook(this, caption);
    setObjectName(name);
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    men10 = menuBar->addAction(QStringLiteral("終了(&X)"));
    men10->setObjectName(QStringLiteral("men10"));
    men20 = menuBar->addAction(QStringLiteral("印刷(&P)"));
    men20->setObjectName(QStringLiteral("men20"));
    connect(men10, &QAction::triggered, this, &CalculatorWindow::CloseCalculator);
    connect(men20, &QAction::triggered, this, &CalculatorWindow::PrintWindow);
    client_ = CreateClientArea(this, menuBar, clientWidthTwips, clientHeightTwips);

    // Line1: the rule under the menu bar.
    auto* line = new QFrame(client_);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setGeometry(0, 0, Twips(lineLengthTwips), 1);
}

// The launcher made this window for one showing; closing ends it and the next opening is fresh.
void CalculatorWindow::CloseCalculator()
{
    reject();
}

void CalculatorWindow::AddToolsMenu()
{
    men60 = menuBar->addMenu(QStringLiteral("ツール(&T)"));
    men60->setObjectName(QStringLiteral("men60"));
    men60->menuAction()->setObjectName(QStringLiteral("men60"));
    men61 = men60->addAction(QStringLiteral("応力分布(&G)..."));
    men61->setObjectName(QStringLiteral("men61"));
    men62 = men60->addAction(QStringLiteral("計算書を保存(&C)..."));
    men62->setObjectName(QStringLiteral("men62"));
    connect(men61, &QAction::triggered, this, [this] { men61_Click(); });
    connect(men62, &QAction::triggered, this, [this] { men62_Click(); });
    // Both items run the window's calculation: they are offered exactly when the panel can run it.
    connect(men60, &QMenu::aboutToShow, this, [this] {
        const bool available = ToolsAvailable();
        men61->setEnabled(available);
        men62->setEnabled(available);
    });
}

void CalculatorWindow::PrintWindow()
{
    ::PrintWindow(client_);
}

void CalculatorWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
