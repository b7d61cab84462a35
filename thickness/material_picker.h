// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmMaterialPick: the small modal list from which a calculator fills a box from the materials
// table. Each row names its material and what it holds; the chosen row's source stands under
// the list. Where the value depends on temperature, the design temperature is typed here too
// (the calculator reads it, never beyond the table). OK or Enter (or a double click) takes the
// chosen row, キャンセル or Escape leaves everything as it was.
#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

struct MaterialPickRow {
    QString name;   // the material, as the list shows it
    QString source; // where its values come from
};

struct MaterialPick {
    int row = -1;
    QString temperature; // as typed; empty when none was asked
};

class MaterialPicker : public QDialog {
    Q_OBJECT
public:
    // temperature: the text the temperature box starts with, or none for a picker without it.
    MaterialPicker(QWidget* parent, const QString& caption, const QList<MaterialPickRow>& rows,
                   const std::optional<QString>& temperature);

    MaterialPick Pick() const;

private:
    QListWidget* lst1 = nullptr; // the rows
    QLabel* lbl2 = nullptr;      // the chosen row's source
    QLineEdit* txt1 = nullptr;   // design temperature, ℃
    QPushButton* cmd1 = nullptr; // OK
    QPushButton* cmd2 = nullptr; // キャンセル
    QList<MaterialPickRow> rows_;
    bool asksTemperature_ = false;

    void lst1_Change(int row);
};

// Shows the picker modally; the row chosen with its temperature, or none when cancelled.
std::optional<MaterialPick> PickMaterial(QWidget* parent, const QString& caption,
                                         const QList<MaterialPickRow>& rows,
                                         const std::optional<QString>& temperature = std::nullopt);
