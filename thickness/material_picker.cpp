// SPDX-License-Identifier: GPL-3.0-or-later
#include "thickness/material_picker.h"

#include "common/numeric_key_filter.h"
#include "common/window_design.h"
#include "common/window_look.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int kWidth = 6240, kHeight = 4680;

constexpr ControlDesign kDesign[] = {
    {"lbl1", ControlKind::Label, "", "材料", "", 120, 120, 6000, 255},
    {"lbl2", ControlKind::Label, "", "", "出典", 120, 2880, 6000, 855},
    {"lbl3", ControlKind::Label, "", "設計温度", "", 120, 3840, 1095, 255},
    {"txt1", ControlKind::Input, "", "", "設計温度", 1320, 3825, 1215, 270},
    {"lbl4", ControlKind::Label, "", "℃", "", 2640, 3840, 255, 255},
    {"cmd1", ControlKind::Button, "", "OK", "", 3960, 4260, 1035, 300, "選んだ材料の値を入れる"},
    {"cmd2", ControlKind::Button, "", "キャンセル", "", 5100, 4260, 1035, 300, "何も入れずに閉じる"},
};

} // namespace

MaterialPicker::MaterialPicker(QWidget* parent, const QString& caption, const QList<MaterialPickRow>& rows,
                               const std::optional<QString>& temperature)
    : QDialog(parent), rows_(rows), asksTemperature_(temperature.has_value())
{
    ApplyWindowLook(this, caption);
    setObjectName(QStringLiteral("frmMaterialPick"));
    QWidget* client = CreateClientArea(this, nullptr, kWidth, kHeight);
    lst1 = new QListWidget(client); // first, so that it leads the tab order
    NameControl(lst1, QStringLiteral("lst1"), QStringLiteral("材料"));
    lst1->setGeometry(TwipsRect(120, 420, 6000, 2340));
    const DesignedControls made(kDesign, client);
    made.Get(lbl2, "lbl2");
    made.Get(txt1, "txt1");
    made.Get(cmd1, "cmd1");
    made.Get(cmd2, "cmd2");
    QLabel* lbl1 = nullptr;
    made.Get(lbl1, "lbl1");
    lbl1->setBuddy(lst1);
    lbl2->setWordWrap(true);
    lbl2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl2->setTextInteractionFlags(Qt::TextSelectableByMouse);

    for (const MaterialPickRow& row : rows_)
        lst1->addItem(row.name);
    QLabel* lbl3 = nullptr;
    QLabel* lbl4 = nullptr;
    made.Get(lbl3, "lbl3");
    made.Get(lbl4, "lbl4");
    lbl3->setBuddy(txt1);
    for (QWidget* w : std::initializer_list<QWidget*>{lbl3, txt1, lbl4})
        w->setVisible(temperature.has_value());
    if (temperature) {
        txt1->setText(*temperature);
        (new NumericKeyFilter(this))->Install(txt1);
    }
    cmd1->setAutoDefault(false);
    cmd2->setAutoDefault(false);
    cmd1->setDefault(true);
    cmd1->setEnabled(!rows_.isEmpty());
    ApplyControlLook(client);

    connect(lst1, &QListWidget::currentRowChanged, this, &MaterialPicker::lst1_Change);
    connect(lst1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(cmd1, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmd2, &QPushButton::clicked, this, &QDialog::reject);
    if (!rows_.isEmpty())
        lst1->setCurrentRow(0);
    lst1->setFocus(Qt::OtherFocusReason);
}

void MaterialPicker::lst1_Change(int row)
{
    lbl2->setText(row >= 0 && row < rows_.size() ? QStringLiteral("出典: ") + rows_[row].source : QString());
}

MaterialPick MaterialPicker::Pick() const
{
    return {lst1->currentRow(), asksTemperature_ ? txt1->text() : QString()};
}

std::optional<MaterialPick> PickMaterial(QWidget* parent, const QString& caption,
                                         const QList<MaterialPickRow>& rows,
                                         const std::optional<QString>& temperature)
{
    MaterialPicker picker(parent, caption, rows, temperature);
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    const MaterialPick pick = picker.Pick();
    if (pick.row < 0 || pick.row >= rows.size())
        return std::nullopt;
    return pick;
}
