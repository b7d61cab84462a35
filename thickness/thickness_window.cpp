// SPDX-License-Identifier: GPL-3.0-or-later
#include "thickness/thickness_window.h"

#include "common/messages.h"
#include "common/numeric_key_filter.h"
#include "common/sheet_pdf.h"
#include "common/units.h"
#include "common/window_design.h"
#include "common/window_look.h"
#include "profile/stress_profile_opener.h"
#include "thickness/code_thickness_window.h"
#include "thickness/material_picker.h"
#include "thickness/materials_window.h"
#include "thickness/thickness_help_window.h"
#include "thickness/thickness_profile.h"
#include "thickness/thickness_sheet.h"

#include <QAction>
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

#include <string>
#include <vector>

namespace {

// The window as designed, container by container. The order is the order of creation: the tab
// order and, for overlapping siblings, the stacking (corrected where the design overlaps, below).
constexpr ControlDesign kDesign[] = {
    {"fra1", ControlKind::Frame, "", " 入力 ", "入力", 120, 240, 7095, 6735},
    {"fra2", ControlKind::Frame, "", " 結果 ", "結果", 120, 7200, 7095, 1335},

    {"opt1_0", ControlKind::Option, "fra1", "厚肉円筒", "", 1200, 240, 1095, 255},
    {"fra1_1", ControlKind::Frame, "fra1", "", "厚肉円筒", 120, 240, 3375, 6015},
    {"opt1_1", ControlKind::Option, "fra1", "薄肉円筒", "", 4680, 240, 1095, 255},
    {"fra1_2", ControlKind::Frame, "fra1", "", "薄肉円筒", 3600, 240, 3375, 6015},

    {"fra1_1_1", ControlKind::Frame, "fra1_1", " 径入力 ", "径入力", 240, 360, 2895, 1335},
    {"opt2_0", ControlKind::Option, "fra1_1_1", "外半径(r2)", "", 240, 240, 1215, 255},
    {"opt2_1", ControlKind::Option, "fra1_1_1", "内半径(r1)", "", 1560, 240, 1215, 255},
    {"txt1_0", ControlKind::Input, "fra1_1_1", "", "径入力", 240, 600, 2175, 270},
    {"lbl1_0", ControlKind::Label, "fra1_1_1", "mm", "", 2520, 600, 255, 255},
    {"chk1", ControlKind::Check, "fra1_1_1", "直径入力", "直径入力 径入力", 240, 960, 1095, 255},

    {"fra1_1_2", ControlKind::Frame, "fra1_1", " 圧力値 ", "圧力値", 240, 2040, 2895, 1695},
    {"opt3_0", ControlKind::Option, "fra1_1_2", "外圧(p2)", "", 240, 240, 1095, 255},
    {"opt3_1", ControlKind::Option, "fra1_1_2", "内圧(p1)", "", 1440, 240, 1095, 255},
    {"txt1_1", ControlKind::Input, "fra1_1_2", "", "圧力値", 240, 600, 2175, 270},
    {"Frame6", ControlKind::Frame, "fra1_1_2", "", "圧力値の単位", 240, 720, 2175, 855},
    {"opt4_0", ControlKind::Option, "Frame6", "Pa", "", 240, 240, 495, 255},
    {"opt4_1", ControlKind::Option, "Frame6", "kgf/mm^2", "", 960, 240, 1095, 255},
    {"opt4_2", ControlKind::Option, "Frame6", "psi", "", 240, 480, 615, 255},
    {"opt4_3", ControlKind::Option, "Frame6", "N/mm^2", "", 960, 480, 855, 255},

    {"fra1_1_3", ControlKind::Frame, "fra1_1", " 応力値 ", "応力値(厚肉円筒)", 240, 4080, 2895, 1575},
    {"txt1_2", ControlKind::Input, "fra1_1_3", "", "応力値(厚肉円筒)", 240, 360, 2175, 270},
    {"Frame8", ControlKind::Frame, "fra1_1_3", "", "応力値の単位(厚肉円筒)", 240, 480, 2175, 855},
    {"opt5_0", ControlKind::Option, "Frame8", "Pa", "", 240, 240, 615, 255},
    {"opt5_1", ControlKind::Option, "Frame8", "kgf/mm^2", "", 960, 240, 1095, 255},
    {"opt5_2", ControlKind::Option, "Frame8", "psi", "", 240, 480, 615, 255},
    {"opt5_3", ControlKind::Option, "Frame8", "N/mm^2", "", 960, 480, 975, 255},

    {"fra1_2_1", ControlKind::Frame, "fra1_2", " 内径入力 ", "内径入力", 240, 360, 2895, 1095},
    {"txt1_3", ControlKind::Input, "fra1_2_1", "", "内径入力", 240, 360, 2175, 270},
    {"lbl1_1", ControlKind::Label, "fra1_2_1", "mm", "", 2520, 360, 255, 255},
    {"chk2", ControlKind::Check, "fra1_2_1", "直径入力", "直径入力 内径入力", 240, 720, 1095, 255},

    {"fra1_2_2", ControlKind::Frame, "fra1_2", " 内圧値 ", "内圧値", 240, 1560, 2895, 1455},
    {"txt1_4", ControlKind::Input, "fra1_2_2", "", "内圧値", 240, 360, 2175, 270},
    {"Frame11", ControlKind::Frame, "fra1_2_2", "", "内圧値の単位", 240, 480, 2175, 855},
    {"opt6_0", ControlKind::Option, "Frame11", "Pa", "", 240, 240, 495, 255},
    {"opt6_1", ControlKind::Option, "Frame11", "kgf/mm^2", "", 960, 240, 1095, 255},
    {"opt6_2", ControlKind::Option, "Frame11", "psi", "", 240, 480, 615, 255},
    {"opt6_3", ControlKind::Option, "Frame11", "N/mm^2", "", 960, 480, 855, 255},

    {"fra1_2_3", ControlKind::Frame, "fra1_2", " 応力値 ", "応力値(薄肉円筒)", 240, 3120, 2895, 1695},
    {"opt7_0", ControlKind::Option, "fra1_2_3", "σ", "", 360, 240, 615, 255},
    {"opt7_1", ControlKind::Option, "fra1_2_3", "σt", "", 840, 240, 615, 255},
    {"opt7_2", ControlKind::Option, "fra1_2_3", "σz", "", 1440, 240, 615, 255},
    {"opt7_3", ControlKind::Option, "fra1_2_3", "σa", "", 2040, 240, 615, 255},
    {"txt1_5", ControlKind::Input, "fra1_2_3", "", "応力値(薄肉円筒)", 360, 600, 2175, 270},
    {"Frame13", ControlKind::Frame, "fra1_2_3", "", "応力値の単位(薄肉円筒)", 360, 720, 2175, 855},
    {"opt8_0", ControlKind::Option, "Frame13", "Pa", "", 240, 240, 495, 255},
    {"opt8_1", ControlKind::Option, "Frame13", "kgf/mm^2", "", 960, 240, 1095, 255},
    {"opt8_2", ControlKind::Option, "Frame13", "psi", "", 240, 480, 615, 255},
    {"opt8_3", ControlKind::Option, "Frame13", "N/mm^2", "", 960, 480, 855, 255},

    {"fra1_2_4", ControlKind::Frame, "fra1_2", " 付加情報 ", "付加情報", 240, 4920, 2895, 975},
    {"lbl1_2", ControlKind::Label, "fra1_2_4", "継手効率", "", 360, 240, 855, 255},
    {"txt1_6", ControlKind::Input, "fra1_2_4", "", "継手効率", 1200, 240, 1455, 270},
    {"lbl1_3", ControlKind::Label, "fra1_2_4", "腐食定数", "", 360, 600, 735, 255},
    {"txt1_7", ControlKind::Input, "fra1_2_4", "", "腐食定数", 1200, 600, 1455, 270},

    // Under both modes' groups: the current mode's stress from the materials table.
    {"cmd5", ControlKind::Button, "fra1", "応力値を表から", "材料表から応力値(許容引張応力)", 120, 6360, 1815,
     255, "材料表の材料と設計温度から許容引張応力を読み、いまのモードの応力値に入れる"},
    {"cmd3", ControlKind::Button, "fra1", "Clear", "Clear 入力", 3480, 6360, 975, 255},
    {"cmd2", ControlKind::Button, "fra1", "Reset", "", 4680, 6360, 975, 255},
    {"cmd1", ControlKind::Button, "fra1", "Ans", "", 5880, 6360, 975, 255},

    {"lbla1_0", ControlKind::RightLabel, "fra2", "板厚", "", 1560, 240, 1095, 255},
    {"txt2_0", ControlKind::Input, "fra2", "", "板厚", 2760, 240, 1935, 270},
    {"lbla1_3", ControlKind::Label, "fra2", "mm", "", 4800, 240, 375, 255},
    {"lbla2", ControlKind::Label, "fra2", "", "", 5400, 240, 1575, 255},
    {"lbla1_1", ControlKind::RightLabel, "fra2", "外直径", "", 1560, 600, 1095, 255},
    {"txt2_1", ControlKind::Input, "fra2", "", "外直径", 2760, 600, 1935, 270},
    {"lbla1_4", ControlKind::Label, "fra2", "mm", "", 4800, 600, 375, 255},
    {"lbla1_2", ControlKind::RightLabel, "fra2", "内直径", "", 1560, 960, 1095, 255},
    {"txt2_2", ControlKind::Input, "fra2", "", "内直径", 2760, 960, 1935, 270},
    {"lbla1_5", ControlKind::Label, "fra2", "mm", "", 4800, 960, 375, 255},
    {"cmd4", ControlKind::Button, "fra2", "Clear", "Clear 結果", 6000, 960, 975, 255},
};

// Access keys of the modes, the check boxes and the buttons; the menu bar holds X, P, T and H. The
// captions stay as designed, so the keys are not marked in them (SetAccessKeys).
constexpr AccessKeyDesign kAccessKeys[] = {
    {"opt1_0", Qt::Key_K}, // 厚肉円筒 (thick)
    {"opt1_1", Qt::Key_N}, // 薄肉円筒 (thin)
    {"chk1", Qt::Key_D},   // 直径入力 of the thick-walled size
    {"chk2", Qt::Key_J},   // 直径入力 of the inner size
    {"cmd1", Qt::Key_A},   // Ans
    {"cmd2", Qt::Key_E},   // Reset
    {"cmd3", Qt::Key_C},   // Clear of the inputs
    {"cmd4", Qt::Key_L},   // Clear of the results
    {"cmd5", Qt::Key_M},   // the stress from the materials table
};

// The tooltips of the stress kinds opt7(0) to opt7(3).
constexpr const char* kStressKindTips[] = {"フープ応力", "円周応力", "軸応力", "許容引張応力"};

template <std::size_t N> void SetEnabled(const std::array<QRadioButton*, N>& buttons, bool enabled)
{
    for (QRadioButton* button : buttons)
        button->setEnabled(enabled);
}

} // namespace

ThicknessWindow::ThicknessWindow(QWidget* parent)
    : CalculatorWindow(parent, QStringLiteral("frm5"), QStringLiteral("板厚計算"), 7335, 8670, 7320)
{
    move(Twips(750), Twips(1620));
    CreateControls();
    CreateMenus();
    CreateConnections();
    Form_Load();
    AcceptCaseFileDrops();
}

void ThicknessWindow::CreateControls()
{
    const DesignedControls made(kDesign, ClientArea());
    made.Get(fra1, "fra1");
    made.Get(fra2, "fra2");
    made.Get(fra1_1, "fra1_1");
    made.Get(fra1_2, "fra1_2");
    made.Get(fra1_1_1, "fra1_1_1");
    made.Get(fra1_1_2, "fra1_1_2");
    made.Get(fra1_1_3, "fra1_1_3");
    made.Get(fra1_2_1, "fra1_2_1");
    made.Get(fra1_2_2, "fra1_2_2");
    made.Get(fra1_2_3, "fra1_2_3");
    made.Get(fra1_2_4, "fra1_2_4");
    made.Get(Frame6, "Frame6");
    made.Get(Frame8, "Frame8");
    made.Get(Frame11, "Frame11");
    made.Get(Frame13, "Frame13");
    made.GetArray(opt1, "opt1");
    made.GetArray(opt2, "opt2");
    made.GetArray(opt3, "opt3");
    made.GetArray(opt4, "opt4");
    made.GetArray(opt5, "opt5");
    made.GetArray(opt6, "opt6");
    made.GetArray(opt7, "opt7");
    made.GetArray(opt8, "opt8");
    made.Get(chk1, "chk1");
    made.Get(chk2, "chk2");
    made.GetArray(txt1, "txt1");
    made.GetArray(lbl1, "lbl1");
    made.Get(cmd1, "cmd1");
    made.Get(cmd2, "cmd2");
    made.Get(cmd3, "cmd3");
    made.Get(cmd4, "cmd4");
    made.Get(cmd5, "cmd5");
    made.GetArray(txt2, "txt2");
    made.GetArray(lbla1, "lbla1");
    made.Get(lbla2, "lbla2");

    // The mode buttons stand on the top edges of their groups as titles: above the frame line,
    // painting it out behind them, and reachable by the mouse.
    for (QRadioButton* button : opt1) {
        button->setAutoFillBackground(true);
        button->raise();
    }
    // The unit frames' top edges run behind the value boxes just above them.
    for (QLineEdit* box : txt1)
        box->raise();

    const auto makeGroup = [this](const auto& buttons) { return MakeButtonGroup(this, buttons); };
    opt1Group = makeGroup(opt1);
    opt2Group = makeGroup(opt2);
    opt3Group = makeGroup(opt3);
    opt4Group = makeGroup(opt4);
    opt5Group = makeGroup(opt5);
    opt6Group = makeGroup(opt6);
    opt7Group = makeGroup(opt7);
    opt8Group = makeGroup(opt8);

    for (std::size_t i = 0; i < opt7.size(); ++i)
        opt7[i]->setToolTip(QString::fromUtf8(kStressKindTips[i]));

    keyFilter_ = new NumericKeyFilter(this);
    for (QLineEdit* box : txt1)
        keyFilter_->Install(box);

    // Enter anywhere in the window runs the calculation, on a focused button too.
    for (QPushButton* button : {cmd1, cmd2, cmd3, cmd4, cmd5})
        button->setAutoDefault(false);
    cmd1->setDefault(true);

    SetAccessKeys(this, kAccessKeys);
    ApplyControlLook(ClientArea());
}

void ThicknessWindow::CreateMenus()
{
    AddToolsMenu();
    // 規格による板厚 works on its own inputs, so it is there whatever this window holds.
    QAction* men66 = men60->addAction(QStringLiteral("規格による板厚(&K)..."));
    men66->setObjectName(QStringLiteral("men66"));
    connect(men66, &QAction::triggered, this, [this] {
        CodeThicknessWindow window(this);
        window.exec();
    });
    PreloadStressProfile(this); // 応力分布 loads in the background once this window is shown
    men30 = menuBar->addMenu(QStringLiteral("ヘルプ(&H)"));
    men30->setObjectName(QStringLiteral("men30"));
    men30->menuAction()->setObjectName(QStringLiteral("men30"));
    men31 = men30->addAction(QStringLiteral("公式(&F)"));
    men31->setObjectName(QStringLiteral("men31"));
    AddKeyListItem(men30);
}

void ThicknessWindow::CreateConnections()
{
    ConnectOptions(opt1Group, &ThicknessWindow::opt1_Click);
    ConnectOptions(opt2Group, &ThicknessWindow::opt2_Click);
    ConnectOptions(opt3Group, &ThicknessWindow::opt3_Click);
    ConnectOptions(opt4Group, &ThicknessWindow::opt4_Click);
    ConnectOptions(opt5Group, &ThicknessWindow::opt5_Click);
    ConnectOptions(opt6Group, &ThicknessWindow::opt6_Click);
    ConnectOptions(opt7Group, &ThicknessWindow::opt7_Click);
    ConnectOptions(opt8Group, &ThicknessWindow::opt8_Click);
    connect(chk1, &QCheckBox::toggled, this, &ThicknessWindow::chk1_Click);
    connect(chk2, &QCheckBox::toggled, this, &ThicknessWindow::chk2_Click);
    for (int box = 0; box < kThicknessBoxCount; ++box)
        connect(txt1[box], &QLineEdit::textChanged, this, [this, box] { txt1_Change(box); });
    connect(cmd1, &QPushButton::clicked, this, &ThicknessWindow::cmd1_Click);
    connect(cmd2, &QPushButton::clicked, this, &ThicknessWindow::cmd2_Click);
    connect(cmd3, &QPushButton::clicked, this, &ThicknessWindow::cmd3_Click);
    connect(cmd4, &QPushButton::clicked, this, &ThicknessWindow::cmd4_Click);
    connect(cmd5, &QPushButton::clicked, this, &ThicknessWindow::cmd5_Click);
    connect(men31, &QAction::triggered, this, &ThicknessWindow::men31_Click);
}

// ---- Handlers: each tells the panel what the user changed and paints what the panel then holds.

void ThicknessWindow::Form_Load()
{
    panel_.Load();
    ShowPanel();
}

void ThicknessWindow::opt1_Click(int index)
{
    panel_.SelectMode(index);
    ShowPanel();
}

void ThicknessWindow::opt2_Click(int index)
{
    panel_.SelectSizeGiven(index);
    ShowPanel();
}

void ThicknessWindow::opt3_Click(int index)
{
    panel_.SelectPressureGiven(index);
    ShowPanel();
}

void ThicknessWindow::opt4_Click(int index)
{
    panel_.SelectUnit(kThickPressureUnits, index);
    ShowPanel();
}

void ThicknessWindow::opt5_Click(int index)
{
    panel_.SelectUnit(kThickStressUnits, index);
    ShowPanel();
}

void ThicknessWindow::opt6_Click(int index)
{
    panel_.SelectUnit(kThinPressureUnits, index);
    ShowPanel();
}

void ThicknessWindow::opt7_Click(int index)
{
    panel_.SelectKind(index);
    ShowPanel();
}

void ThicknessWindow::opt8_Click(int index)
{
    panel_.SelectUnit(kThinStressUnits, index);
    ShowPanel();
}

void ThicknessWindow::chk1_Click()
{
    panel_.SetThickDiameter(chk1->isChecked());
    ShowPanel();
}

void ThicknessWindow::chk2_Click()
{
    panel_.SetThinDiameter(chk2->isChecked());
    ShowPanel();
}

void ThicknessWindow::txt1_Change(int box)
{
    panel_.SetText(box, txt1[box]->text().toStdString());
    ShowPanel();
}

void ThicknessWindow::cmd1_Click()
{
    Ran(panel_.RunCalculation());
    ShowPanel();
}

void ThicknessWindow::cmd2_Click()
{
    panel_.Reset();
    ShowPanel();
}

void ThicknessWindow::cmd3_Click()
{
    panel_.ClearInputs();
    ShowPanel();
}

void ThicknessWindow::cmd4_Click()
{
    panel_.ClearResults();
    ShowPanel();
}

// The allowable tensile stress of a material of the table at the design temperature typed in the
// picker, into the current mode's stress through the panel; never read beyond the table.
void ThicknessWindow::cmd5_Click()
{
    if (panel_.AllowableBox() < 0)
        return;
    const MaterialsTable table = LoadMaterialsTable();
    if (!table.error.empty())
        dialogue_.Tell(Notice(table.error));
    QList<MaterialPickRow> rows;
    for (const AllowableRow& row : table.allowables)
        rows.append({QStringLiteral("%1%2  %3  %4 ℃ 〜 %5 ℃")
                         .arg(QString::fromStdString(row.material),
                              row.user ? QStringLiteral("（利用者の表）") : QString(),
                              QString::fromUtf8(DesignCodeTitle(row.code)))
                         .arg(row.points.front().first)
                         .arg(row.points.back().first),
                     QString::fromStdString(row.source)});
    const std::optional<MaterialPick> pick =
        PickMaterial(this, QStringLiteral("材料表から許容引張応力"), rows, designTemperature_);
    if (!pick)
        return;
    designTemperature_ = pick->temperature;
    const AllowableLookup at =
        AllowableAtTyped(table.allowables[std::size_t(pick->row)], pick->temperature.toStdString());
    if (!at.value) {
        dialogue_.Tell(at.refusal);
        return;
    }
    panel_.FillAllowable(*at.value);
    ShowPanel();
}

void ThicknessWindow::men31_Click()
{
    ThicknessHelpWindow help(this);
    help.exec();
}

// ---- Painting the panel: no handler runs (signals are blocked), and what already shows the
// panel's state is left alone, so a caret stays where it is.

void ThicknessWindow::SetThickSetEnabled(bool enabled)
{
    fra1_1_1->setEnabled(enabled);
    fra1_1_2->setEnabled(enabled);
    fra1_1_3->setEnabled(enabled);
    SetEnabled(opt2, enabled);
    SetBoxOpen(txt1[0], enabled);
    lbl1[0]->setEnabled(enabled);
    chk1->setEnabled(enabled);
    SetEnabled(opt3, enabled);
    SetBoxOpen(txt1[1], enabled);
    SetEnabled(opt4, enabled);
    SetBoxOpen(txt1[2], enabled);
    SetEnabled(opt5, enabled);
}

void ThicknessWindow::SetThinSetEnabled(bool enabled)
{
    fra1_2_1->setEnabled(enabled);
    fra1_2_2->setEnabled(enabled);
    fra1_2_3->setEnabled(enabled);
    fra1_2_4->setEnabled(enabled);
    SetBoxOpen(txt1[3], enabled);
    lbl1[1]->setEnabled(enabled);
    chk2->setEnabled(enabled);
    SetBoxOpen(txt1[4], enabled);
    SetEnabled(opt6, enabled);
    SetEnabled(opt7, enabled);
    SetBoxOpen(txt1[5], enabled);
    SetEnabled(opt8, enabled);
}

void ThicknessWindow::SetEfficiencySetEnabled(bool enabled)
{
    lbl1[2]->setEnabled(enabled);
    SetBoxOpen(txt1[6], enabled);
    lbl1[3]->setEnabled(enabled);
    SetBoxOpen(txt1[7], enabled);
}

void ThicknessWindow::ShowPanel()
{
    const ThicknessPanelState& s = panel_.State();
    std::vector<QSignalBlocker> blockers;
    blockers.reserve(20);
    for (QObject* object :
         std::initializer_list<QObject*>{opt1Group, opt2Group, opt3Group, opt4Group, opt5Group, opt6Group,
                                         opt7Group, opt8Group, chk1, chk2})
        blockers.emplace_back(object);
    for (QLineEdit* box : txt1)
        blockers.emplace_back(box);

    ShowSelection(opt1Group, s.mode);
    ShowSelection(opt2Group, s.sizeGiven);
    for (int i = 0; i < 2; ++i) {
        const QString caption = QString::fromStdString(s.sizeCaptions[i]);
        if (opt2[i]->text() != caption)
            opt2[i]->setText(caption);
    }
    chk1->setChecked(s.thickDiameter);
    ShowSelection(opt3Group, s.pressureGiven);
    chk2->setChecked(s.thinDiameter);
    ShowSelection(opt7Group, s.kind);
    const std::array<QButtonGroup*, kThicknessUnitGroupCount> unitGroups{opt4Group, opt5Group, opt6Group,
                                                                         opt8Group};
    for (int group = 0; group < kThicknessUnitGroupCount; ++group)
        ShowSelection(unitGroups[group], s.units[group]);
    for (int box = 0; box < kThicknessBoxCount; ++box) {
        const QString text = QString::fromStdString(s.texts[box]);
        if (txt1[box]->text() != text)
            txt1[box]->setText(text);
    }
    SetThickSetEnabled(s.thickSetEnabled);
    SetThinSetEnabled(s.thinSetEnabled);
    SetEfficiencySetEnabled(s.efficiencySetEnabled);
    cmd5->setEnabled(panel_.AllowableBox() >= 0);

    if (shownResult_ != s.resultVersion) {
        shownResult_ = s.resultVersion;
        if (s.result)
            ShowResult(*s.result);
        else
            ClearResults();
    }
}

// ---- The results

void ThicknessWindow::ShowResult(const ThicknessRunResult& result)
{
    for (QLabel* label : lbla1)
        label->setVisible(true);
    const std::array<const std::string*, 3> texts{&result.thicknessText, &result.outerDiameterText,
                                                  &result.innerDiameterText};
    for (int i = 0; i < 3; ++i) {
        txt2[i]->setText(QString::fromStdString(*texts[i]));
        txt2[i]->setVisible(true);
    }
    lbla2->setText(QString::fromStdString(result.verdict));
    lbla2->setVisible(!result.verdict.empty());
}

void ThicknessWindow::ClearResults()
{
    for (QLabel* label : lbla1)
        label->setVisible(false);
    for (QLineEdit* box : txt2) {
        box->setText(QString());
        box->setVisible(false);
    }
    lbla2->setVisible(false);
}

void ThicknessWindow::men61_Click()
{
    // The same run as "Ans", with its checks and messages: the wall is the one the inputs design.
    WindowDialogue dialogue(this);
    if (const std::optional<ProfileSource> source = ThicknessProfileSource(panel_.Entry(), dialogue))
        OpenStressProfile(this, *source, dialogue);
}

// The sheet files the calculation exactly as "Ans" makes it: one run with the same checks, its
// results shown in the result frame and put down on the sheet.
void ThicknessWindow::men62_Click()
{
    const ThicknessEntry entry = panel_.Entry();
    const RecordedRun run = panel_.RunCalculation();
    Ran(run);
    ShowPanel();
    if (run.computed)
        SaveSheet(ThicknessSheet(entry, *panel_.State().result, run.log, SheetTimeNow()));
}

void ThicknessWindow::AddReview(CalculationSheet& sheet, const CaseDesign& design) const
{
    if (const std::optional<ThicknessRunResult>& result = panel_.State().result)
        AddThicknessReview(sheet, panel_.Entry(), *result, design);
    else
        CalculatorWindow::AddReview(sheet, design);
}

// =============================================================================================
// Case files

void ThicknessWindow::Ran(const RecordedRun& run)
{
    if (!run.computed)
        return;
    ranWith_ = ThicknessCaseInputsOf(panel_.State());
    answers_ = AnswersOf(run.log);
}

CaseFile ThicknessWindow::CurrentCase() const
{
    return ThicknessCaseFile(panel_.State(), ranWith_, answers_);
}

std::string ThicknessWindow::RestoreCase(const CaseFile& file)
{
    return RestorePanelCase(*this, file, ReadThicknessInputs, RestoreThicknessCase, ThicknessResultLine);
}
