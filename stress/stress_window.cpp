// SPDX-License-Identifier: GPL-3.0-or-later
#include "stress/stress_window.h"

#include "common/messages.h"
#include "common/numeric_key_filter.h"
#include "common/sheet_pdf.h"
#include "common/units.h"
#include "common/window_design.h"
#include "common/window_look.h"
#include "profile/stress_profile_opener.h"
#include "stress/stress_cases.h"
#include "stress/stress_help_windows.h"
#include "stress/stress_profile_source.h"
#include "stress/stress_run.h"
#include "stress/stress_sheet.h"
#include "thickness/material_picker.h"
#include "thickness/materials_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The window as designed, container by container, in the order of creation: the unit groups of
// Step 4 come before the text boxes, which overlap their tops. Rows 2 to 4 carry the radius
// wording; the window switches them to the diameter wording as it loads.
constexpr ControlDesign kDesign[] = {
    {"fra6", ControlKind::Frame, "", " 入力 ", "入力", 120, 240, 7335, 5775},
    {"fra1", ControlKind::Frame, "fra6", " Step 1 ", "Step 1", 120, 360, 2295, 855},
    {"fra2", ControlKind::Frame, "fra6", " Step 2 ", "Step 2", 120, 1440, 2295, 1095},
    {"fra3", ControlKind::Frame, "fra6", " Step 3 ", "Step 3", 120, 2760, 2295, 2055},
    {"fra4", ControlKind::Frame, "fra6", " Step 4 ", "Step 4", 2520, 360, 4695, 4455},
    {"fra5", ControlKind::Frame, "fra6", " 出力単位 ", "出力単位", 120, 4920, 3375, 735},
    {"fra7", ControlKind::Frame, "", " 結果 ", "結果", 120, 6240, 7335, 1695},

    {"opt1_0", ControlKind::Option, "fra1", "厚肉円筒", "", 240, 240, 1095, 255},
    {"opt1_1", ControlKind::Option, "fra1", "薄肉円筒", "", 240, 480, 1095, 255},
    {"opt2_0", ControlKind::Option, "fra2", "外圧のみを受ける", "", 240, 240, 1815, 255},
    {"opt2_1", ControlKind::Option, "fra2", "内圧のみを受ける", "", 240, 480, 1815, 255},
    {"opt2_2", ControlKind::Option, "fra2", "内外圧を受ける", "", 240, 720, 1815, 255},
    {"opt3_0", ControlKind::Option, "fra3", "半径応力(σr)", "", 240, 360, 1935, 255},
    {"opt3_1", ControlKind::Option, "fra3", "円周応力(σt)", "", 240, 600, 1935, 255},
    {"opt3_2", ControlKind::Option, "fra3", "軸応力(σz)", "", 240, 840, 1935, 255},
    {"opt3_3", ControlKind::Option, "fra3", "フープ応力(σ)", "", 240, 1080, 1935, 255},
    {"opt3_4", ControlKind::Option, "fra3", "主せん断応力(τr)", "", 240, 1320, 1935, 255},
    {"opt3_5", ControlKind::Option, "fra3", "半径方向変位(u)", "", 240, 1560, 1935, 255},

    {"fra4_1", ControlKind::Group, "fra4", "", "外圧(p2) の単位", 1320, 480, 3255, 615},
    {"opt4_1_0", ControlKind::Option, "fra4_1", "Pa", "", 120, 240, 495, 255},
    {"opt4_1_1", ControlKind::Option, "fra4_1", "kgf/mm^2", "", 600, 240, 1095, 255},
    {"opt4_1_2", ControlKind::Option, "fra4_1", "psi", "", 1680, 240, 615, 255},
    {"opt4_1_3", ControlKind::Option, "fra4_1", "N/mm^2", "", 2280, 240, 855, 255},
    {"fra4_2", ControlKind::Group, "fra4", "", "内圧(p1) の単位", 1320, 1320, 3255, 615},
    {"opt4_2_0", ControlKind::Option, "fra4_2", "Pa", "", 120, 240, 495, 255},
    {"opt4_2_1", ControlKind::Option, "fra4_2", "kgf/mm^2", "", 600, 240, 1095, 255},
    {"opt4_2_2", ControlKind::Option, "fra4_2", "psi", "", 1680, 240, 615, 255},
    {"opt4_2_3", ControlKind::Option, "fra4_2", "N/mm^2", "", 2280, 240, 855, 255},
    {"fra4_3", ControlKind::Group, "fra4", "", "ヤング率(E) の単位", 1320, 3240, 3255, 615},
    {"opt4_3_0", ControlKind::Option, "fra4_3", "Pa", "", 120, 240, 495, 255},
    {"opt4_3_1", ControlKind::Option, "fra4_3", "kgf/mm^2", "", 600, 240, 1095, 255},
    {"opt4_3_2", ControlKind::Option, "fra4_3", "psi", "", 1680, 240, 615, 255},
    {"opt4_3_3", ControlKind::Option, "fra4_3", "N/mm^2", "", 2280, 240, 855, 255},

    {"lbl4_0", ControlKind::Label, "fra4", "外圧(p2)", "", 240, 480, 975, 255},
    {"txt4_0", ControlKind::Input, "fra4", "Text1", "外圧(p2)", 1320, 360, 1215, 270},
    {"lbl4_1", ControlKind::Label, "fra4", "内圧(p1)", "", 240, 1200, 975, 255},
    {"txt4_1", ControlKind::Input, "fra4", "Text1", "内圧(p1)", 1320, 1200, 1215, 270},
    {"lbl4_2", ControlKind::Label, "fra4", "外半径(r2)", "", 240, 2040, 975, 255},
    {"txt4_2", ControlKind::Input, "fra4", "Text1", "外半径(r2)", 1320, 2040, 1215, 270},
    {"lbl4_3", ControlKind::Label, "fra4", "内半径(r1)", "", 240, 2400, 975, 255},
    {"txt4_3", ControlKind::Input, "fra4", "Text1", "内半径(r1)", 1320, 2400, 1215, 270},
    {"lbl4_4", ControlKind::Label, "fra4", "計算位置(r)", "", 240, 2760, 1095, 255},
    {"txt4_4", ControlKind::Input, "fra4", "Text1", "計算位置(r)", 1320, 2760, 1215, 270},
    {"lbl4_5", ControlKind::Label, "fra4", "ヤング率(E)", "", 240, 3120, 1095, 255},
    {"txt4_5", ControlKind::Input, "fra4", "Text1", "ヤング率(E)", 1320, 3120, 1215, 270},
    {"lbl4_6", ControlKind::Label, "fra4", "ポアソン比(ν)", "", 240, 3960, 1335, 255},
    {"txt4_6", ControlKind::Input, "fra4", "Text1", "ポアソン比(ν)", 1560, 3960, 1215, 270},
    {"lbl4_2_0", ControlKind::Label, "fra4", "mm", "", 2640, 2040, 255, 255},
    {"chk4_1", ControlKind::Check, "fra4", "直径入力", "直径入力 外半径(r2)", 3120, 2040, 1095, 255},
    {"lbl4_2_1", ControlKind::Label, "fra4", "mm", "", 2640, 2400, 255, 255},
    {"chk4_2", ControlKind::Check, "fra4", "直径入力", "直径入力 内半径(r1)", 3120, 2400, 1095, 255},
    {"lbl4_2_2", ControlKind::Label, "fra4", "mm", "", 2640, 2760, 255, 255},
    {"chk4_3", ControlKind::Check, "fra4", "直径入力", "直径入力 計算位置(r)", 3120, 2760, 1095, 255},
    {"cmd3", ControlKind::Button, "fra4", "Clear", "Clear 入力", 3600, 4080, 975, 255, "Step 4 の入力を消す"},
    // Beside E, above its unit buttons: a material of the table fills E and ν.
    {"cmd5", ControlKind::Button, "fra4", "表から", "材料表からヤング率(E)とポアソン比(ν)", 2640, 3105, 975,
     270, "材料表の材料を選び、そのヤング率とポアソン比を入れる"},

    {"opt5_0", ControlKind::Option, "fra5", "Pa", "", 120, 360, 495, 255},
    {"opt5_1", ControlKind::Option, "fra5", "kgf/mm^2", "", 720, 360, 1095, 255},
    {"opt5_2", ControlKind::Option, "fra5", "psi", "", 1800, 360, 615, 255},
    {"opt5_3", ControlKind::Option, "fra5", "N/mm^2", "", 2400, 360, 855, 255},
    {"cmd2", ControlKind::Button, "fra6", "Reset", "Reset", 6120, 4920, 975, 255, "入力をはじめの状態に戻す"},
    {"cmd1", ControlKind::Button, "fra6", "Ans", "Ans", 6120, 5400, 975, 255, "計算する"},

    {"txta1", ControlKind::Input, "fra7", "", "結果の値", 2280, 360, 2175, 270},
    {"lbla1", ControlKind::RightLabel, "fra7", "", "", 360, 360, 1815, 255},
    {"lbla2", ControlKind::Label, "fra7", "", "", 4560, 360, 1095, 255},
    {"lbla8", ControlKind::Label, "fra7", "", "", 5760, 240, 1455, 255},
    {"lbla3", ControlKind::RightLabel, "fra7", "", "", 240, 1080, 1935, 255},
    {"lbla5", ControlKind::CentredLabel, "fra7", "", "", 2280, 960, 3735, 255},
    {"lbla6", ControlKind::CentredLabel, "fra7", "", "", 2280, 1320, 3735, 255},
    {"lbla7", ControlKind::CentredLabel, "fra7", "*", "", 3480, 1080, 375, 255},
    {"lbla4", ControlKind::Label, "fra7", "", "", 2280, 1080, 2895, 255},
    {"lia1", ControlKind::Line, "fra7", "", "", 2400, 1200, 3600, kTwipsPerPixel},
    {"cmd4", ControlKind::Button, "fra7", "Clear", "Clear 結果", 6240, 1320, 975, 255, "結果を消す"},
};

// Access keys of the Step choices, the check boxes and the buttons; the menu bar holds X, P, S,
// T and H. The captions stay as designed, so the keys are not marked in them (SetAccessKeys).
constexpr AccessKeyDesign kAccessKeys[] = {
    {"opt1_0", Qt::Key_K}, // 厚肉円筒 (thick)
    {"opt1_1", Qt::Key_N}, // 薄肉円筒 (thin)
    {"opt2_0", Qt::Key_G}, // 外圧のみを受ける (gai-atsu, external)
    {"opt2_1", Qt::Key_I}, // 内圧のみを受ける (internal)
    {"opt2_2", Qt::Key_B}, // 内外圧を受ける (both)
    {"opt3_0", Qt::Key_R}, // σr
    {"opt3_1", Qt::Key_W}, // σt (T belongs to the ツール menu)
    {"opt3_2", Qt::Key_Z}, // σz
    {"opt3_3", Qt::Key_O}, // σ (hoop)
    {"opt3_4", Qt::Key_M}, // τr (maximum shear)
    {"opt3_5", Qt::Key_U}, // u
    {"chk4_1", Qt::Key_D}, // 直径入力 of d2
    {"chk4_2", Qt::Key_J}, // 直径入力 of d1
    {"chk4_3", Qt::Key_Q}, // 直径入力 of d
    {"cmd1", Qt::Key_A},   // Ans
    {"cmd2", Qt::Key_E},   // Reset
    {"cmd3", Qt::Key_C},   // Clear of Step 4
    {"cmd4", Qt::Key_L},   // Clear of the result
    {"cmd5", Qt::Key_Y},   // E and ν from the materials table (Young)
};

} // namespace

// =============================================================================================
// Building the window

StressWindow::StressWindow(QWidget* parent)
    : CalculatorWindow(parent, QStringLiteral("frm2"), QStringLiteral("応力値計算"), 7590, 8100, 7680)
{
    CreateMenus();
    CreateControls();
    CreateConnections();
    Form_Load();
    AcceptCaseFileDrops();
}

void StressWindow::CreateMenus()
{
    const auto addItem = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(QLatin1String(name));
        return item;
    };
    men30 = menuBar->addMenu(QStringLiteral("設定(&S)"));
    men30->setObjectName(QStringLiteral("men30"));
    men30->menuAction()->setObjectName(QStringLiteral("men30"));
    men31 = addItem(men30, "men31", QStringLiteral("計算位置を関連付けする(&R)"));
    men32 = addItem(men30, "men32", QStringLiteral("直径入力を関連付けする(&D)"));
    men33 = addItem(men30, "men33", QStringLiteral("単位を出力単位に関連付ける(&U)"));
    for (QAction* item : {men31, men32, men33}) {
        item->setCheckable(true);
        item->setChecked(true);
    }
    AddToolsMenu();
    PreloadStressProfile(this); // 応力分布 loads in the background once this window is shown
    men40 = menuBar->addMenu(QStringLiteral("ヘルプ(&H)"));
    men40->setObjectName(QStringLiteral("men40"));
    men40->menuAction()->setObjectName(QStringLiteral("men40"));
    men41 = addItem(men40, "men41", QStringLiteral("公式(&F)"));
    men42 = addItem(men40, "men42", QStringLiteral("設定(&S)"));
    AddKeyListItem(men40);
}

void StressWindow::CreateControls()
{
    const DesignedControls made(kDesign, ClientArea());
    made.GetArray(opt1, "opt1");
    made.GetArray(opt2, "opt2");
    made.GetArray(opt3, "opt3");
    made.Get(fra1, "fra1");
    made.Get(fra2, "fra2");
    made.Get(fra3, "fra3");
    made.Get(fra4, "fra4");
    made.Get(fra5, "fra5");
    made.Get(fra6, "fra6");
    made.Get(fra7, "fra7");
    made.Get(fra4_1, "fra4_1");
    made.Get(fra4_2, "fra4_2");
    made.Get(fra4_3, "fra4_3");
    made.GetArray(opt4_1, "opt4_1");
    made.GetArray(opt4_2, "opt4_2");
    made.GetArray(opt4_3, "opt4_3");
    made.GetArray(lbl4, "lbl4");
    made.GetArray(txt4, "txt4");
    made.GetArray(lbl4_2, "lbl4_2");
    made.Get(chk4_1, "chk4_1");
    made.Get(chk4_2, "chk4_2");
    made.Get(chk4_3, "chk4_3");
    made.GetArray(opt5, "opt5");
    made.Get(cmd1, "cmd1");
    made.Get(cmd2, "cmd2");
    made.Get(cmd3, "cmd3");
    made.Get(cmd4, "cmd4");
    made.Get(cmd5, "cmd5");
    made.Get(txta1, "txta1");
    made.Get(lbla1, "lbla1");
    made.Get(lbla2, "lbla2");
    made.Get(lbla3, "lbla3");
    made.Get(lbla4, "lbla4");
    made.Get(lbla5, "lbla5");
    made.Get(lbla6, "lbla6");
    made.Get(lbla7, "lbla7");
    made.Get(lbla8, "lbla8");
    made.Get(lia1, "lia1");

    const auto makeGroup = [this](const auto& buttons) { return MakeButtonGroup(this, buttons); };
    opt1Group = makeGroup(opt1);
    opt2Group = makeGroup(opt2);
    opt3Group = makeGroup(opt3);
    opt4_1Group = makeGroup(opt4_1);
    opt4_2Group = makeGroup(opt4_2);
    opt4_3Group = makeGroup(opt4_3);
    opt5Group = makeGroup(opt5);

    keyFilter = new NumericKeyFilter(this);
    for (int row = 0; row < kStressRowCount; ++row) {
        lbl4[row]->setBuddy(txt4[row]);
        keyFilter->Install(txt4[row]);
    }
    cmd1->setDefault(true);
    // The "*" is opaque and lies over the bar, cutting it into the bars of two fractions.
    lbla7->setAutoFillBackground(true);
    lbla7->raise();

    // Tab follows the reading order: Step 1 to 3, the rows of Step 4 from the top (each box
    // before its units or its check box), the output unit, the buttons, the result. The order of
    // creation would put all unit buttons before the boxes.
    QList<QWidget*> order;
    order.append({opt1.begin(), opt1.end()});
    order.append({opt2.begin(), opt2.end()});
    order.append({opt3.begin(), opt3.end()});
    for (int row = 0; row < 7; ++row) {
        order.append(txt4[row]);
        if (const UnitArray* units = UnitButtons(row))
            order.append({units->begin(), units->end()});
        if (row >= 2 && row <= 4)
            order.append(row == 2 ? chk4_1 : row == 3 ? chk4_2 : chk4_3);
        if (row == kYoungsModulusRow)
            order.append(cmd5);
    }
    order.append(cmd3);
    order.append({opt5.begin(), opt5.end()});
    order.append({cmd2, cmd1, txta1, cmd4});
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    SetAccessKeys(this, kAccessKeys);
    ApplyControlLook(ClientArea());
}

void StressWindow::CreateConnections()
{
    connect(men31, &QAction::triggered, this, &StressWindow::men31_Click);
    connect(men32, &QAction::triggered, this, &StressWindow::men32_Click);
    connect(men33, &QAction::triggered, this, &StressWindow::men33_Click);
    connect(men41, &QAction::triggered, this, &StressWindow::men41_Click);
    connect(men42, &QAction::triggered, this, &StressWindow::men42_Click);

    ConnectOptions(opt1Group, &StressWindow::opt1_Click);
    ConnectOptions(opt2Group, &StressWindow::opt2_Click);
    ConnectOptions(opt3Group, &StressWindow::opt3_Click);
    ConnectOptions(opt4_1Group, &StressWindow::opt4_1_Click);
    ConnectOptions(opt4_2Group, &StressWindow::opt4_2_Click);
    ConnectOptions(opt4_3Group, &StressWindow::opt4_3_Click);
    ConnectOptions(opt5Group, &StressWindow::opt5_Click);

    connect(chk4_1, &QCheckBox::toggled, this, &StressWindow::chk4_1_Click);
    connect(chk4_2, &QCheckBox::toggled, this, &StressWindow::chk4_2_Click);
    connect(chk4_3, &QCheckBox::toggled, this, &StressWindow::chk4_3_Click);
    for (int row = 0; row < kStressRowCount; ++row)
        connect(txt4[row], &QLineEdit::textChanged, this, [this, row] { txt4_Change(row); });

    connect(cmd1, &QPushButton::clicked, this, &StressWindow::cmd1_Click);
    connect(cmd2, &QPushButton::clicked, this, &StressWindow::cmd2_Click);
    connect(cmd3, &QPushButton::clicked, this, &StressWindow::cmd3_Click);
    connect(cmd4, &QPushButton::clicked, this, &StressWindow::cmd4_Click);
    connect(cmd5, &QPushButton::clicked, this, &StressWindow::cmd5_Click);
}

// =============================================================================================
// Handlers: each tells the panel what the user changed and paints what the panel then holds.

void StressWindow::Form_Load()
{
    panel_.Load();
    ShowPanel();
}

void StressWindow::opt1_Click(int index)
{
    panel_.SelectStep1(index);
    ShowPanel();
}

void StressWindow::opt2_Click(int index)
{
    panel_.SelectStep2(index);
    ShowPanel();
}

void StressWindow::opt3_Click(int index)
{
    panel_.SelectStep3(index);
    ShowPanel();
}

void StressWindow::opt4_1_Click(int index)
{
    panel_.SelectInputUnit(0, index);
    ShowPanel();
}

void StressWindow::opt4_2_Click(int index)
{
    panel_.SelectInputUnit(1, index);
    ShowPanel();
}

void StressWindow::opt4_3_Click(int index)
{
    panel_.SelectInputUnit(2, index);
    ShowPanel();
}

void StressWindow::opt5_Click(int index)
{
    panel_.SelectOutputUnit(index);
    ShowPanel();
}

void StressWindow::chk4_1_Click()
{
    panel_.SetDiameter(0, chk4_1->isChecked());
    ShowPanel();
}

void StressWindow::chk4_2_Click()
{
    panel_.SetDiameter(1, chk4_2->isChecked());
    ShowPanel();
}

void StressWindow::chk4_3_Click()
{
    panel_.SetDiameter(2, chk4_3->isChecked());
    ShowPanel();
}

void StressWindow::txt4_Change(int row)
{
    panel_.SetText(row, txt4[row]->text().toStdString());
    ShowPanel();
}

void StressWindow::cmd1_Click()
{
    Ran(panel_.RunCalculation());
    ShowPanel();
}

void StressWindow::cmd2_Click()
{
    panel_.Reset();
    ShowPanel();
}

void StressWindow::cmd3_Click()
{
    panel_.ClearInputs();
    ShowPanel();
}

void StressWindow::cmd4_Click()
{
    panel_.ClearResults();
    ShowPanel();
}

// A material of the table: its E and ν go into their rows through the panel, as if typed.
void StressWindow::cmd5_Click()
{
    if (!panel_.CanFillElastic())
        return;
    const MaterialsTable table = LoadMaterialsTable();
    if (!table.error.empty())
        dialogue_.Tell(Notice(table.error));
    QList<MaterialPickRow> rows;
    for (const ElasticRow& row : table.elastic)
        rows.append({QStringLiteral("%1  E = %2 N/mm^2, ν = %3")
                         .arg(QString::fromStdString(row.material))
                         .arg(row.youngsModulus, 0, 'g', 7)
                         .arg(row.poisson, 0, 'g', 7),
                     QString::fromStdString(row.source)});
    const std::optional<MaterialPick> pick = PickMaterial(this, QStringLiteral("材料表から E と ν"), rows);
    if (!pick)
        return;
    const ElasticRow& row = table.elastic[std::size_t(pick->row)];
    panel_.FillElastic(row.youngsModulus, row.poisson);
    ShowPanel();
}

void StressWindow::men31_Click()
{
    panel_.SetPositionLink();
    ShowPanel();
}

void StressWindow::men32_Click()
{
    panel_.SetDiameterLink();
    ShowPanel();
}

void StressWindow::men33_Click()
{
    panel_.SetUnitLink();
    ShowPanel();
}

void StressWindow::men41_Click()
{
    StressFormulaHelpWindow window(this);
    window.exec();
}

void StressWindow::men42_Click()
{
    StressSettingsHelpWindow window(this);
    window.exec();
}

// =============================================================================================
// Painting the panel. Painting is no change of the user's: it runs no handler (signals are
// blocked) and leaves alone what already shows the panel's state, so a caret stays where it is.

void StressWindow::ShowPanel()
{
    const StressPanelState& s = panel_.State();
    std::vector<QSignalBlocker> blockers;
    blockers.reserve(32);
    for (QObject* object :
         std::initializer_list<QObject*>{opt1Group, opt2Group, opt3Group, opt4_1Group, opt4_2Group,
                                         opt4_3Group, opt5Group, chk4_1, chk4_2, chk4_3, men31, men32, men33})
        blockers.emplace_back(object);
    for (QLineEdit* box : txt4)
        blockers.emplace_back(box);

    ShowSelection(opt1Group, s.step1);
    ShowSelection(opt2Group, s.step2);
    ShowSelection(opt3Group, s.step3);
    for (int i = 0; i < 3; ++i)
        opt2[i]->setEnabled(s.step2Enabled[i]);
    for (int i = 0; i < 6; ++i)
        opt3[i]->setEnabled(s.step3Enabled[i]);
    men31->setChecked(s.positionLinkMark);
    men32->setChecked(s.diameterLinkMark);
    men33->setChecked(s.unitLinkMark);

    for (int row = 0; row < kStressRowCount; ++row) {
        const QString caption = QString::fromStdString(s.captions[row]);
        if (RowCaption(row) != caption)
            SetRowCaption(row, caption);
        lbl4[row]->setEnabled(s.labelEnabled[row]);
        SetBoxOpen(txt4[row], s.boxEnabled[row]);
        const QString text = QString::fromStdString(s.texts[row]);
        if (txt4[row]->text() != text)
            txt4[row]->setText(text);
    }
    const std::array<QCheckBox*, 3> checks{chk4_1, chk4_2, chk4_3};
    for (int k = 0; k < 3; ++k) {
        lbl4_2[k]->setEnabled(s.mmEnabled[k]);
        checks[k]->setChecked(s.diameters[k]);
        checks[k]->setEnabled(s.diameterEnabled[k]);
    }
    const std::array<QButtonGroup*, kStressUnitGroupCount> unitGroups{opt4_1Group, opt4_2Group, opt4_3Group};
    for (int group = 0; group < kStressUnitGroupCount; ++group) {
        ShowSelection(unitGroups[group], s.inputUnits[group]);
        SetUnitButtonsEnabled(kStressUnitRows[group], s.inputUnitsEnabled[group]);
    }
    ShowSelection(opt5Group, s.outputUnit);
    cmd1->setEnabled(s.ansEnabled);
    cmd5->setEnabled(panel_.CanFillElastic());

    // The result frame only when it changed: its value box takes keys like any box.
    if (shownResult_ != s.resultVersion) {
        shownResult_ = s.resultVersion;
        ClearResults();
        if (s.result)
            ShowResult(*s.result);
    }
}

void StressWindow::ClearResults()
{
    for (QLabel* label : {lbla1, lbla2, lbla3, lbla4, lbla5, lbla6}) {
        label->setText(QString());
        label->hide();
    }
    lbla7->hide();
    lbla8->hide();
    txta1->setText(QString());
    txta1->hide();
    lia1->hide();
}

namespace {
void ShowCaption(QLabel* label, const std::string& caption)
{
    if (caption.empty())
        return;
    label->setText(QString::fromStdString(caption));
    label->show();
}
} // namespace

void StressWindow::ShowResult(const StressRunResult& result)
{
    ShowCaption(lbla1, result.symbol);
    ShowCaption(lbla2, result.unit);
    SetBoxOpen(txta1, true);
    txta1->setText(QString::fromStdString(result.text));
    txta1->show();
    ShowCaption(lbla3, result.heading);
    ShowCaption(lbla4, result.term);
    ShowCaption(lbla5, result.numerator);
    ShowCaption(lbla6, result.denominator);
    lia1->setVisible(!result.numerator.empty());
    lbla7->setVisible(result.star);
    ShowCaption(lbla8, result.note);
}

// =============================================================================================
// Row looks and captions

void StressWindow::SetRowCaption(int row, const QString& caption)
{
    lbl4[row]->setText(caption);
    // Boxes are announced by their row; so are the three diameter check boxes, which share a caption.
    txt4[row]->setAccessibleName(caption);
    if (row >= 2 && row <= 4)
        (row == 2   ? chk4_1
         : row == 3 ? chk4_2
                    : chk4_3)
            ->setAccessibleName(QStringLiteral("直径入力 ") + caption);
}

QString StressWindow::RowCaption(int row) const
{
    return lbl4[row]->text();
}

const StressWindow::UnitArray* StressWindow::UnitButtons(int row) const
{
    switch (row) {
    case 0:
        return &opt4_1;
    case 1:
        return &opt4_2;
    case 5:
        return &opt4_3;
    default:
        return nullptr;
    }
}

void StressWindow::SetUnitButtonsEnabled(int row, bool enabled)
{
    for (QRadioButton* button : *UnitButtons(row))
        button->setEnabled(enabled);
}

void StressWindow::men61_Click()
{
    // The same run as "Ans", with its checks and messages, before the profile reads anything.
    WindowDialogue dialogue(this);
    if (const std::optional<ProfileSource> source = StressProfileSource(panel_.Entry(), dialogue))
        OpenStressProfile(this, *source, dialogue);
}

// The sheet files the calculation exactly as "Ans" makes it: one run, with the same checks and
// questions, shown in the result frame and put down with the answers given.
void StressWindow::men62_Click()
{
    const StressEntry entry = panel_.Entry();
    const RecordedRun run = panel_.RunCalculation();
    Ran(run);
    ShowPanel();
    if (!run.computed)
        return;
    const StressPanelState& state = panel_.State();
    const StressLinks links{state.diameterLinkMark, state.unitLinkMark};
    SaveSheet(StressSheet(entry, *state.result, run.log, links, SheetTimeNow()));
}

// =============================================================================================
// Case files

void StressWindow::Ran(const RecordedRun& run)
{
    if (!run.computed)
        return;
    ranWith_ = StressCaseInputsOf(panel_.State());
    answers_ = AnswersOf(run.log);
}

void StressWindow::AddReview(CalculationSheet& sheet, const CaseDesign& design) const
{
    const StressPanelState& state = panel_.State();
    if (state.result) {
        AddStressReview(sheet, *state.result, UnitOfIndex(state.outputUnit), design);
        AddStressProfile(sheet, panel_.Entry(), *state.result, design.axialEnds);
    } else
        CalculatorWindow::AddReview(sheet, design);
}

std::vector<AxialEnds> StressWindow::SheetAxialEnds() const
{
    const std::optional<StressRunResult>& result = panel_.State().result;
    if (!result || CaseOf(result->code).thin)
        return {};
    if (!CaseOf(result->code).readsModulus)
        return {AxialEnds::Open, AxialEnds::Closed};
    return {AxialEnds::Open, AxialEnds::Closed, AxialEnds::PlaneStrain};
}

CaseFile StressWindow::CurrentCase() const
{
    return StressCaseFile(panel_.State(), ranWith_, answers_);
}

std::string StressWindow::RestoreCase(const CaseFile& file)
{
    return RestorePanelCase(*this, file, ReadStressInputs, RestoreStressCase, StressResultLine);
}
