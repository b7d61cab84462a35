// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/sheet_title_dialog.h"

#include "common/units.h"
#include "common/window_look.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

SheetTitleHandler& Handler()
{
    static SheetTitleHandler handler;
    return handler;
}

const QString kSettingsName = QStringLiteral("tesvali");

struct TextField {
    const char* key;   // in the settings
    const char* label; // as the dialog and the sheet name it
};

struct BlockField : TextField {
    std::string CaseTitleBlock::*field;
};
const BlockField kBlockFields[] = {
    {{"subject", "件名"}, &CaseTitleBlock::subject},
    {{"equipment", "機器名称・機器番号"}, &CaseTitleBlock::equipment},
    {{"drawing", "図番"}, &CaseTitleBlock::drawing},
    {{"document", "文書番号"}, &CaseTitleBlock::document},
    {{"revision", "改訂"}, &CaseTitleBlock::revision},
    {{"preparedBy", "作成 氏名"}, &CaseTitleBlock::preparedBy},
    {{"preparedOn", "作成 日付"}, &CaseTitleBlock::preparedOn},
    {{"checkedBy", "照査 氏名"}, &CaseTitleBlock::checkedBy},
    {{"checkedOn", "照査 日付"}, &CaseTitleBlock::checkedOn},
    {{"approvedBy", "承認 氏名"}, &CaseTitleBlock::approvedBy},
    {{"approvedOn", "承認 日付"}, &CaseTitleBlock::approvedOn},
};

struct DesignField : TextField {
    std::string CaseDesign::*field;
};
const DesignField kDesignFields[] = {
    {{"material", "材料"}, &CaseDesign::material},
    {{"temperature", "設計温度"}, &CaseDesign::temperature},
    {{"allowable", "許容応力"}, &CaseDesign::allowable},
    {{"allowableSource", "許容応力の出典"}, &CaseDesign::allowableSource},
    {{"jointEfficiency", "継手効率"}, &CaseDesign::jointEfficiency},
};

void RememberSheetTitle(const CaseTitleBlock& block, const CaseDesign& design)
{
    QSettings settings(kSettingsName, kSettingsName);
    settings.beginGroup(QStringLiteral("sheetTitle"));
    for (const BlockField& f : kBlockFields)
        settings.setValue(QLatin1String(f.key), QString::fromStdString(block.*f.field));
    for (const DesignField& f : kDesignFields)
        settings.setValue(QLatin1String(f.key), QString::fromStdString(design.*f.field));
    settings.setValue(QStringLiteral("allowableUnit"), static_cast<int>(design.allowableUnit));
    settings.setValue(QStringLiteral("axialEnds"), static_cast<int>(design.axialEnds));
}

bool Empty(const CaseTitleBlock& block, const CaseDesign& design)
{
    return block == CaseTitleBlock{} && design == CaseDesign{};
}

} // namespace

void LastSheetTitle(CaseTitleBlock& block, CaseDesign& design)
{
    QSettings settings(kSettingsName, kSettingsName);
    settings.beginGroup(QStringLiteral("sheetTitle"));
    for (const BlockField& f : kBlockFields)
        block.*f.field = settings.value(QLatin1String(f.key)).toString().toStdString();
    for (const DesignField& f : kDesignFields)
        design.*f.field = settings.value(QLatin1String(f.key)).toString().toStdString();
    design.allowableUnit = UnitOfIndex(
        settings.value(QStringLiteral("allowableUnit"), static_cast<int>(PressureUnit::NPerMm2)).toInt());
    const int ends = settings.value(QStringLiteral("axialEnds"), 0).toInt();
    design.axialEnds = ends >= 0 && ends < kAxialEndsCount ? AxialEnds(ends) : AxialEnds::Open;
}

bool AskSheetTitle(QWidget* parent, CaseTitleBlock& block, CaseDesign& design,
                   const std::vector<AxialEnds>& offered)
{
    if (Empty(block, design))
        LastSheetTitle(block, design);
    bool given = false;
    if (Handler()) {
        given = Handler()(block, design);
    } else {
        QDialog dialog(parent);
        dialog.setObjectName(QStringLiteral("dlgSheetTitle"));
        ApplyWindowLook(&dialog, QStringLiteral("計算書の表題と設計条件"));
        auto* layout = new QVBoxLayout(&dialog);
        const auto group = [&dialog, layout](const QString& title) {
            auto* box = new QGroupBox(title, &dialog);
            box->setAccessibleName(title);
            layout->addWidget(box);
            return new QFormLayout(box);
        };
        std::vector<std::pair<QLineEdit*, std::string*>> edits;
        const auto edit = [&dialog, &edits](QFormLayout* form, const char* label, std::string* value) {
            auto* box = new QLineEdit(QString::fromStdString(*value), &dialog);
            box->setAccessibleName(QString::fromUtf8(label));
            form->addRow(QString::fromUtf8(label), box);
            edits.emplace_back(box, value);
        };
        QFormLayout* title = group(QStringLiteral("表題（空欄は手書き用に空けておきます）"));
        for (const BlockField& f : kBlockFields)
            edit(title, f.label, &(block.*f.field));
        QFormLayout* conditions = group(QStringLiteral("設計条件（任意。許容応力があれば判定します）"));
        for (const DesignField& f : kDesignFields)
            edit(conditions, f.label, &(design.*f.field));
        auto* unit = new QComboBox(&dialog);
        unit->setAccessibleName(QStringLiteral("許容応力の単位"));
        for (int index = 0; index < 4; ++index)
            unit->addItem(QString::fromUtf8(UnitText(UnitOfIndex(index))));
        unit->setCurrentIndex(static_cast<int>(design.allowableUnit));
        conditions->insertRow(3, QStringLiteral("許容応力の単位"), unit);
        // The assumption of the 応力分布 page, for a sheet that has one; plane strain only where
        // the case read ν.
        std::vector<std::pair<QRadioButton*, AxialEnds>> ends;
        if (!offered.empty()) {
            auto* box = new QGroupBox(QStringLiteral("応力分布の軸方向（厚肉円筒の最終ページ）"), &dialog);
            box->setAccessibleName(box->title());
            box->setObjectName(QStringLiteral("fraSheetEnds"));
            layout->addWidget(box);
            auto* row = new QHBoxLayout(box);
            auto* group = new QButtonGroup(box);
            const bool offeredNow =
                std::find(offered.begin(), offered.end(), design.axialEnds) != offered.end();
            for (int index = 0; index < kAxialEndsCount; ++index) {
                const auto which = AxialEnds(index);
                auto* option = new QRadioButton(QString::fromStdString(AxialEndsName(which)), box);
                option->setObjectName(QStringLiteral("optSheetEnds%1").arg(index));
                option->setAccessibleName(option->text());
                option->setEnabled(std::find(offered.begin(), offered.end(), which) != offered.end());
                option->setChecked(offeredNow ? which == design.axialEnds : which == AxialEnds::Open);
                group->addButton(option, index);
                row->addWidget(option);
                ends.emplace_back(option, which);
            }
        }
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        layout->addWidget(buttons);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        given = dialog.exec() == QDialog::Accepted;
        if (given) {
            for (const auto& [box, value] : edits)
                *value = box->text().toStdString();
            design.allowableUnit = UnitOfIndex(unit->currentIndex());
            for (const auto& [option, which] : ends)
                if (option->isChecked())
                    design.axialEnds = which;
        }
    }
    if (given)
        RememberSheetTitle(block, design);
    return given;
}

void SetSheetTitleHandler(SheetTitleHandler handler)
{
    Handler() = std::move(handler);
}
