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

// The materials table as the windows offer it: the shipped rows, then the user's rows from
// materials.json. A user file that cannot be used is named in `error`, and its rows are left out.
struct MaterialsTable {
    std::vector<AllowableRow> allowables;
    std::vector<ElasticRow> elastic;
    std::string error;
};
MaterialsTable LoadMaterialsTable();

class QPlainTextEdit;
class QPushButton;

class MaterialsWindow : public QDialog {
    Q_OBJECT
public:
    explicit MaterialsWindow(QWidget* parent = nullptr);

    // materials.json in the user's data folder; empty when there is no such folder.
    static QString UserTablePath();

private:
    QPlainTextEdit* txt1 = nullptr; // the user's table, JSON
    QPlainTextEdit* txt2 = nullptr; // the shipped rows with their sources
    QPushButton* cmd1 = nullptr;    // 保存
    QPushButton* cmd2 = nullptr;    // 閉じる

    void cmd1_Click();
};
