// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmMaterials, 材料表: the shipped rows of the materials table with their sources, read-only, and
// the user's own table (materials.json in the user's data folder) as JSON text to edit. "保存"
// writes it whole only when every row reads (a source in each, a stress that never rises with
// temperature); otherwise the fault is told and the file stays as it was.
#include "thickness/materials.h"

#include <QDialog>

#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

class MaterialsWindow : public QDialog {
    Q_OBJECT
public:
    explicit MaterialsWindow(QWidget* parent = nullptr);

    // materials.json in the user's data folder (UserMaterialsPath); empty when there is none.
    static QString UserTablePath();

private:
    QPlainTextEdit* txt1 = nullptr; // the user's table, JSON
    QPlainTextEdit* txt2 = nullptr; // the shipped rows with their sources
    QPushButton* cmd1 = nullptr;    // 保存
    QPushButton* cmd2 = nullptr;    // 閉じる

    void cmd1_Click();
};
