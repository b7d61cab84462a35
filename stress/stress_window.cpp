// SPDX-License-Identifier: GPL-3.0-or-later
#include "stress/stress_window.h"

#include "common/messages.h"
#include "common/numeric_key_filter.h"
#include "common/sheet_pdf.h"
#include "common/units.h"
#include "common/window_look.h"
#include "profile/stress_profile_opener.h"
#include "stress/stress_cases.h"
#include "stress/stress_help_windows.h"
#include "stress/stress_profile_source.h"
#include "stress/stress_run.h"
#include "stress/stress_sheet.h"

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

// ---------------------------------------------------------------------------------------------
// The design: every place and size in twips, relative to the containing frame or client area.

struct FrameDesign {
    QGroupBox* StressWindow::*frame;
    QGroupBox* StressWindow::*container; // nullptr: the client area
    const char* name;
    const char16_t* caption;
    int left, top, width, height;
};

struct OptionDesign {
    const char16_t* caption;
    int left, top, width;
};

constexpr int kControlHeight = 255;
constexpr int kBoxWidth = 1215;
constexpr int kBoxHeight = 270;

constexpr OptionDesign kStep1[] = {
    {u"厚肉円筒", 240, 240, 1095},
    {u"薄肉円筒", 240, 480, 1095},
};
constexpr OptionDesign kStep2[] = {
    {u"外圧のみを受ける", 240, 240, 1815},
    {u"内圧のみを受ける", 240, 480, 1815},
    {u"内外圧を受ける", 240, 720, 1815},
};
constexpr OptionDesign kStep3[] = {
    {u"半径応力(σr)", 240, 360, 1935},      {u"円周応力(σt)", 240, 600, 1935},
    {u"軸応力(σz)", 240, 840, 1935},        {u"フープ応力(σ)", 240, 1080, 1935},
    {u"主せん断応力(τr)", 240, 1320, 1935}, {u"半径方向変位(u)", 240, 1560, 1935},
};
// Unit buttons in PressureUnit order, inside a unit frame of Step 4 and in the output frame.
constexpr OptionDesign kInputUnits[] = {{u"Pa", 120, 240, 495},
                                        {u"kgf/mm^2", 600, 240, 1095},
                                        {u"psi", 1680, 240, 615},
                                        {u"N/mm^2", 2280, 240, 855}};
constexpr OptionDesign kOutputUnits[] = {{u"Pa", 120, 360, 495},
                                         {u"kgf/mm^2", 720, 360, 1095},
                                         {u"psi", 1800, 360, 615},
                                         {u"N/mm^2", 2400, 360, 855}};

// The seven rows of Step 4. Rows 2 to 4 carry the radius wording of the design; the window
// switches them to the diameter wording as it loads.
struct RowDesign {
    const char16_t* caption;
    int labelTop, labelWidth;
    int boxLeft, boxTop;
};
constexpr RowDesign kRows[7] = {
    {u"外圧(p2)", 480, 975, 1320, 360},         {u"内圧(p1)", 1200, 975, 1320, 1200},
    {u"外半径(r2)", 2040, 975, 1320, 2040},     {u"内半径(r1)", 2400, 975, 1320, 2400},
    {u"計算位置(r)", 2760, 1095, 1320, 2760},   {u"ヤング率(E)", 3120, 1095, 1320, 3120},
    {u"ポアソン比(ν)", 3960, 1335, 1560, 3960},
};
constexpr int kRowLabelLeft = 240;
constexpr int kUnitFrameLeft = 1320, kUnitFrameWidth = 3255, kUnitFrameHeight = 615;
constexpr int kMmLeft = 2640, kMmWidth = 255;
constexpr int kDiameterLeft = 3120, kDiameterWidth = 1095;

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
};

struct LabelDesign {
    QLabel* StressWindow::*label;
    const char* name;
    int left, top, width;
    Qt::Alignment alignment;
};

// ---------------------------------------------------------------------------------------------
// Small helpers.

QString Text16(const char16_t* text)
{
    return QString::fromUtf16(text);
}
// A unit frame only holds its exclusive group of unit buttons; it draws nothing itself, so the
// text box of its row may overlap its top.
class UnitFrame : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override {}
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
}

void StressWindow::CreateControls()
{
    QWidget* client = ClientArea();

    static const FrameDesign frames[] = {
        {&StressWindow::fra6, nullptr, "fra6", u" 入力 ", 120, 240, 7335, 5775},
        {&StressWindow::fra1, &StressWindow::fra6, "fra1", u" Step 1 ", 120, 360, 2295, 855},
        {&StressWindow::fra2, &StressWindow::fra6, "fra2", u" Step 2 ", 120, 1440, 2295, 1095},
        {&StressWindow::fra3, &StressWindow::fra6, "fra3", u" Step 3 ", 120, 2760, 2295, 2055},
        {&StressWindow::fra4, &StressWindow::fra6, "fra4", u" Step 4 ", 2520, 360, 4695, 4455},
        {&StressWindow::fra5, &StressWindow::fra6, "fra5", u" 出力単位 ", 120, 4920, 3375, 735},
        {&StressWindow::fra7, nullptr, "fra7", u" 結果 ", 120, 6240, 7335, 1695},
    };
    for (const FrameDesign& design : frames) {
        QWidget* container = design.container ? static_cast<QWidget*>(this->*design.container) : client;
        const QString caption = Text16(design.caption);
        auto* frame = new QGroupBox(caption, container);
        NameControl(frame, QLatin1String(design.name), caption.trimmed());
        ApplyFrameLook(frame);
        frame->setGeometry(TwipsRect(design.left, design.top, design.width, design.height));
        this->*design.frame = frame;
    }

    const auto makeOption = [](QWidget* container, const OptionDesign& design, const QString& name) {
        auto* option = new QRadioButton(Text16(design.caption), container);
        NameControl(option, name, option->text());
        option->setGeometry(TwipsRect(design.left, design.top, design.width, kControlHeight));
        return option;
    };
    const auto makeGroup = [this](const auto& buttons) { return MakeButtonGroup(this, buttons); };
    for (int i = 0; i < 2; ++i)
        opt1[i] = makeOption(fra1, kStep1[i], QStringLiteral("opt1_%1").arg(i));
    for (int i = 0; i < 3; ++i)
        opt2[i] = makeOption(fra2, kStep2[i], QStringLiteral("opt2_%1").arg(i));
    for (int i = 0; i < 6; ++i)
        opt3[i] = makeOption(fra3, kStep3[i], QStringLiteral("opt3_%1").arg(i));
    opt1Group = makeGroup(opt1);
    opt2Group = makeGroup(opt2);
    opt3Group = makeGroup(opt3);

    // Step 4. The unit frames come first so that the text boxes, which overlap their tops, lie
    // above them.
    struct UnitRow {
        int row;
        QGroupBox* StressWindow::*frame;
        UnitArray StressWindow::*buttons;
        QButtonGroup* StressWindow::*group;
        const char* name;
        int top;
    };
    static const UnitRow unitRows[] = {
        {0, &StressWindow::fra4_1, &StressWindow::opt4_1, &StressWindow::opt4_1Group, "4_1", 480},
        {1, &StressWindow::fra4_2, &StressWindow::opt4_2, &StressWindow::opt4_2Group, "4_2", 1320},
        {5, &StressWindow::fra4_3, &StressWindow::opt4_3, &StressWindow::opt4_3Group, "4_3", 3240},
    };
    for (const UnitRow& unitRow : unitRows) {
        auto* frame = new UnitFrame(fra4);
        ApplyFrameLook(frame); // drawn by nobody, but passes the keys of its buttons on
        // Its design caption (Frame6 ...) is never drawn; screen readers hear whose unit it is.
        NameControl(frame, QStringLiteral("fra%1").arg(QLatin1String(unitRow.name)),
                    Text16(kRows[unitRow.row].caption) + QStringLiteral(" の単位"));
        frame->setGeometry(TwipsRect(kUnitFrameLeft, unitRow.top, kUnitFrameWidth, kUnitFrameHeight));
        this->*unitRow.frame = frame;
        UnitArray& buttons = this->*unitRow.buttons;
        for (int k = 0; k < 4; ++k)
            buttons[k] = makeOption(frame, kInputUnits[k],
                                    QStringLiteral("opt%1_%2").arg(QLatin1String(unitRow.name)).arg(k));
        this->*unitRow.group = makeGroup(buttons);
    }

    keyFilter = new NumericKeyFilter(this);
    for (int i = 0; i < 7; ++i) {
        const RowDesign& design = kRows[i];
        lbl4[i] = new QLabel(Text16(design.caption), fra4);
        lbl4[i]->setObjectName(QStringLiteral("lbl4_%1").arg(i));
        lbl4[i]->setGeometry(TwipsRect(kRowLabelLeft, design.labelTop, design.labelWidth, kControlHeight));
        txt4[i] = new QLineEdit(QStringLiteral("Text1"), fra4);
        NameControl(txt4[i], QStringLiteral("txt4_%1").arg(i), lbl4[i]->text());
        txt4[i]->setGeometry(TwipsRect(design.boxLeft, design.boxTop, kBoxWidth, kBoxHeight));
        txt4[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lbl4[i]->setBuddy(txt4[i]);
        keyFilter->Install(txt4[i]);
    }
    for (int k = 0; k < 3; ++k) {
        const int top = kRows[2 + k].boxTop;
        lbl4_2[k] = new QLabel(QStringLiteral("mm"), fra4);
        lbl4_2[k]->setObjectName(QStringLiteral("lbl4_2_%1").arg(k));
        lbl4_2[k]->setGeometry(TwipsRect(kMmLeft, top, kMmWidth, kControlHeight));
        auto* check = new QCheckBox(QStringLiteral("直径入力"), fra4);
        NameControl(check, QStringLiteral("chk4_%1").arg(k + 1),
                    QStringLiteral("直径入力 ") + Text16(kRows[2 + k].caption));
        check->setGeometry(TwipsRect(kDiameterLeft, top, kDiameterWidth, kControlHeight));
        (k == 0 ? chk4_1 : k == 1 ? chk4_2 : chk4_3) = check;
    }

    const auto makeButton = [](QWidget* container, const char* name, const QString& caption,
                               const QString& description, int left, int top) {
        auto* button = new QPushButton(caption, container);
        NameControl(button, QLatin1String(name), caption);
        button->setAccessibleDescription(description);
        button->setGeometry(TwipsRect(left, top, 975, kControlHeight));
        return button;
    };
    cmd3 =
        makeButton(fra4, "cmd3", QStringLiteral("Clear"), QStringLiteral("Step 4 の入力を消す"), 3600, 4080);
    // Two buttons read "Clear": a screen reader tells them apart by what they clear.
    cmd3->setAccessibleName(QStringLiteral("Clear 入力"));

    for (int k = 0; k < 4; ++k)
        opt5[k] = makeOption(fra5, kOutputUnits[k], QStringLiteral("opt5_%1").arg(k));
    opt5Group = makeGroup(opt5);
    cmd2 = makeButton(fra6, "cmd2", QStringLiteral("Reset"), QStringLiteral("入力をはじめの状態に戻す"), 6120,
                      4920);
    cmd1 = makeButton(fra6, "cmd1", QStringLiteral("Ans"), QStringLiteral("計算する"), 6120, 5400);
    cmd1->setDefault(true);

    // The result frame.
    txta1 = new QLineEdit(fra7);
    NameControl(txta1, QStringLiteral("txta1"), QStringLiteral("結果の値"));
    txta1->setGeometry(TwipsRect(2280, 360, 2175, kBoxHeight));
    txta1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
    static const LabelDesign labels[] = {
        {&StressWindow::lbla1, "lbla1", 360, 360, 1815, right},
        {&StressWindow::lbla2, "lbla2", 4560, 360, 1095, left},
        {&StressWindow::lbla8, "lbla8", 5760, 240, 1455, left},
        {&StressWindow::lbla3, "lbla3", 240, 1080, 1935, right},
        {&StressWindow::lbla5, "lbla5", 2280, 960, 3735, centre},
        {&StressWindow::lbla6, "lbla6", 2280, 1320, 3735, centre},
        {&StressWindow::lbla7, "lbla7", 3480, 1080, 375, centre},
        {&StressWindow::lbla4, "lbla4", 2280, 1080, 2895, left},
    };
    for (const LabelDesign& design : labels) {
        auto* label = new QLabel(fra7);
        label->setObjectName(QLatin1String(design.name));
        label->setGeometry(TwipsRect(design.left, design.top, design.width, kControlHeight));
        label->setAlignment(design.alignment);
        this->*design.label = label;
    }
    lbla7->setText(QStringLiteral("*"));
    lia1 = new QFrame(fra7);
    lia1->setObjectName(QStringLiteral("lia1"));
    lia1->setFrameShape(QFrame::HLine);
    lia1->setFrameShadow(QFrame::Plain);
    lia1->setGeometry(Twips(2400), Twips(1200), Twips(6000 - 2400), 1);
    // The "*" is opaque and lies over the bar, cutting it into the bars of two fractions.
    lbla7->setAutoFillBackground(true);
    lbla7->raise();
    cmd4 = makeButton(fra7, "cmd4", QStringLiteral("Clear"), QStringLiteral("結果を消す"), 6240, 1320);
    cmd4->setAccessibleName(QStringLiteral("Clear 結果"));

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
    }
    order.append(cmd3);
    order.append({opt5.begin(), opt5.end()});
    order.append({cmd2, cmd1, txta1, cmd4});
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    SetAccessKeys(this, kAccessKeys);
    ApplyControlLook(client);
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
    panel_.RunCalculation();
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
    ShowPanel();
    if (!run.computed)
        return;
    const StressPanelState& state = panel_.State();
    const StressLinks links{state.diameterLinkMark, state.unitLinkMark};
    SaveCalculationSheet(this, StressSheet(entry, *state.result, run.log, links, SheetTimeNow()));
}
