// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the benchmark: the least a Qt Widgets program with the launcher's looks must
// do. A main window with a menu bar of two menus and two buttons with Japanese captions, in the
// program's window font; the first button opens a small dialog whose "Ans" (the default button)
// writes a number into a label, the second opens an empty dialog. The benchmark drives it
// exactly as it drives the launcher and the stress window.
#include "common/window_look.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

namespace {

void ShowAnswerDialog(QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("応力値計算"));
    dialog.setFont(WindowFont());
    dialog.setFixedSize(300, 120);
    auto* input = new QLineEdit(&dialog);
    input->setObjectName(QStringLiteral("input"));
    input->setGeometry(20, 20, 120, 22);
    auto* answer = new QPushButton(QStringLiteral("Ans"), &dialog);
    answer->setGeometry(200, 20, 80, 22);
    answer->setDefault(true);
    auto* result = new QLabel(&dialog);
    result->setGeometry(20, 60, 260, 22);
    QObject::connect(answer, &QPushButton::clicked, &dialog, [input, result] {
        result->setText(QStringLiteral("σt = ") + QString::number(input->text().toFloat() * 2.5f));
    });
    dialog.exec();
}

void ShowEmptyDialog(QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("板厚計算"));
    dialog.setFont(WindowFont());
    dialog.setFixedSize(300, 120);
    dialog.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral(" Baseline"));
    window.setFont(WindowFont());
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->addAction(QStringLiteral("終了(&X)"), &app, &QApplication::quit);
    QMenu* help = window.menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->addAction(QStringLiteral("バージョン情報(&V)"));

    auto* central = new QWidget(&window);
    auto* stress = new QPushButton(QStringLiteral("応力値を求める"), central);
    stress->setGeometry(TwipsRect(120, 240, 1815, 375));
    auto* thickness = new QPushButton(QStringLiteral("板の厚さを求める"), central);
    thickness->setGeometry(TwipsRect(120, 840, 1815, 375));
    // Enter presses the focused button, as in the launcher (a dialog does this by itself).
    stress->setAutoDefault(true);
    thickness->setAutoDefault(true);
    QObject::connect(stress, &QPushButton::clicked, &window, [&window] { ShowAnswerDialog(&window); });
    QObject::connect(thickness, &QPushButton::clicked, &window, [&window] { ShowEmptyDialog(&window); });
    window.setCentralWidget(central);
    central->setFixedSize(Twips(2145), Twips(1380));
    stress->setFocus();
    window.show();
    return app.exec();
}
