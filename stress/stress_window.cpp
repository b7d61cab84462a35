#include "stress/stress_window.h"

#include "common/checked.h"
#include "common/messages.h"
#include "common/number_text.h"
#include "common/numeric_key_filter.h"
#include "common/units.h"
#include "common/window_look.h"
#include "stress/stress_cases.h"
#include "stress/stress_help_windows.h"
#include "stress/stress_profile.h"
#include "stress/stress_profile_opener.h"
#include "stress/stress_run.h"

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

#include <algorithm>
#include <string>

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
// Text boxes take the system colours: window background (open) or button face (closed).
void SetBoxColour(QLineEdit* box, QPalette::ColorRole systemColour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Active, systemColour));
    box->setPalette(palette);
}
constexpr QPalette::ColorRole kWindowBackground = QPalette::Base;
constexpr QPalette::ColorRole kButtonFace = QPalette::Button;

// A unit frame only holds its exclusive group of unit buttons; it draws nothing itself, so the
// text box of its row may overlap its top.
class UnitFrame : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override {}
};

// Runs a handler whose failures end in the error report with the handler's own prompt.
template <typename Body> void Guarded(QWidget* window, const char16_t* prompt, Body body)
{
    try {
        body();
    } catch (const CalcFailure& failure) {
        ErrorReport(window, Text16(prompt), failure.number());
    }
}

} // namespace

// =============================================================================================
// Building the window

StressWindow::StressWindow(QWidget* parent)
    : CalculatorWindow(parent, QStringLiteral("frm2"), QStringLiteral("応力値計算"), 7590, 8100, 7680)
{
    CreateMenus();
    CreateControls();
    CreateConnections();
    Load();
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
    // 応力分布 needs a case chosen and "Ans" free to run; its run checks everything else.
    connect(men60, &QMenu::aboutToShow, this, [this] {
        men61->setEnabled(
            FindStressCase(CaseCode) && cmd1->isEnabled() &&
            std::any_of(opt3.begin(), opt3.end(), [](QRadioButton* b) { return b->isChecked(); }));
    });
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
    const auto makeGroup = [this](auto& buttons) {
        auto* group = new QButtonGroup(this);
        for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
            group->addButton(buttons[i], i);
        return group;
    };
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
}

void StressWindow::CreateConnections()
{
    // A click on a settings item runs its handler, which decides the mark: the toggle that the
    // menu made on its own is undone first, so the handler reads the mark as it was.
    const auto connectSetting = [this](QAction* item, void (StressWindow::*handler)()) {
        connect(item, &QAction::triggered, this, [this, item, handler](bool checked) {
            item->setChecked(!checked);
            (this->*handler)();
        });
    };
    connectSetting(men31, &StressWindow::SetPositionLink);
    connectSetting(men32, &StressWindow::SetDiameterLink);
    connectSetting(men33, &StressWindow::SetUnitLink);
    connect(men41, &QAction::triggered, this, [this] {
        StressFormulaHelpWindow window(this);
        window.exec();
    });
    connect(men42, &QAction::triggered, this, [this] {
        StressSettingsHelpWindow window(this);
        window.exec();
    });

    // Option arrays: only the newly selected button runs the handler.
    const auto connectOptions = [this](QButtonGroup* group, void (StressWindow::*handler)(int)) {
        connect(group, &QButtonGroup::idToggled, this, [this, handler](int id, bool checked) {
            if (checked)
                (this->*handler)(id);
        });
    };
    connectOptions(opt1Group, &StressWindow::opt1_Click);
    connectOptions(opt2Group, &StressWindow::opt2_Click);
    connectOptions(opt3Group, &StressWindow::opt3_Click);
    connectOptions(opt5Group, &StressWindow::opt5_Click);

    connect(chk4_1, &QCheckBox::toggled, this, &StressWindow::chk4_1_Click);
    connect(chk4_2, &QCheckBox::toggled, this, &StressWindow::chk4_2_Click);
    connect(chk4_3, &QCheckBox::toggled, this, &StressWindow::chk4_3_Click);
    for (QLineEdit* box : txt4)
        connect(box, &QLineEdit::textChanged, this, &StressWindow::CheckNumericInputs);

    connect(cmd1, &QPushButton::clicked, this, &StressWindow::RunCalculation);
    connect(cmd2, &QPushButton::clicked, this, &StressWindow::cmd2_Click);
    connect(cmd3, &QPushButton::clicked, this, &StressWindow::cmd3_Click);
    connect(cmd4, &QPushButton::clicked, this, &StressWindow::cmd4_Click);
}

// =============================================================================================
// Step choices and the position link

void StressWindow::opt1_Click(int)
{
    Guarded(this, u"opt1にて内部エラーが発生しました。", [this] {
        const auto setStep3Availability = [this](std::array<bool, 6> enabled) {
            for (int i = 0; i < 6; ++i)
                opt3[i]->setEnabled(enabled[i]);
        };
        if (opt1[1]->isChecked()) {
            // A thin cylinder is only loaded from inside.
            opt2[0]->setEnabled(false);
            if (opt2[1]->isChecked())
                opt2_Click(1); // a change of Step 1 always clears Step 3 and closes the rows
            else
                opt2[1]->setChecked(true);
            opt2[2]->setEnabled(false);
            setStep3Availability({false, true, true, true, false, false});
            PositionLinkFlag = QStringLiteral("y");
            men31->setChecked(true);
        } else {
            opt2[0]->setEnabled(true);
            opt2[0]->setChecked(true);
            opt2[1]->setEnabled(true);
            opt2[2]->setEnabled(true);
            setStep3Availability({true, true, false, true, true, true});
        }
    });
}

void StressWindow::opt2_Click(int)
{
    ClearStep3Choice();
    DisableAllInputs();
    Guarded(this, u"opt2にて内部エラーが発生しました。", [this] {
        if (opt2[2]->isChecked()) {
            // Under both pressures the position is always typed, and there is no hoop stress.
            opt3[3]->setEnabled(false);
            men31->setChecked(false);
            PositionLinkFlag = QStringLiteral("n");
        } else {
            opt3[3]->setEnabled(true);
        }
    });
}

void StressWindow::opt3_Click(int)
{
    DisableAllInputs();
    Guarded(this, u"opt3にて内部エラーが発生しました。", [this] {
        const int code = CaseCodeOf(opt1Group->checkedId(), opt2Group->checkedId(), opt3Group->checkedId());
        CaseCode = TextToSingle(std::to_string(code));
        EnableCaseInputs(CaseCode);

        // The hoop stress of a thick cylinder has no position: its r box is always linked.
        if ((CaseCode == 114 || CaseCode == 124) && !men31->isChecked())
            SetPositionLink();

        if (PositionLinkFlag == QLatin1String("y")) {
            SetBoxColour(txt4[4], kButtonFace);
            txt4[4]->setEnabled(false);
            chk4_3->setEnabled(false);
        } else {
            SetBoxColour(txt4[4], kWindowBackground);
            txt4[4]->setEnabled(true);
            chk4_3->setEnabled(!men32->isChecked());
        }
    });
}

bool StressWindow::Step3Chosen() const
{
    return opt3Group->checkedId() != -1;
}

void StressWindow::SetPositionLink()
{
    const QString position = RowCaption(4);
    if (!Step3Chosen()) {
        ShowNotice(this, QStringLiteral("Step 3 を選択してから設定して下さい。"));
        return;
    }
    if (PositionLinkFlag != QLatin1String("y")) {
        if (IsBothPressure(CaseCode)) {
            ShowNotice(this,
                       QStringLiteral("内外圧の場合 ") + position + QStringLiteral(" を連動出来ません。"));
            return;
        }
        men31->setChecked(true);
        PositionLinkFlag = QStringLiteral("y");
        SetBoxColour(txt4[4], kButtonFace);
        txt4[4]->setEnabled(false);
        chk4_3->setEnabled(false);
        if (IsExternalThick(CaseCode))
            txt4[4]->setText(txt4[2]->text());
        else if (IsInternalThick(CaseCode))
            txt4[4]->setText(txt4[3]->text());
        return;
    }
    if (CaseCode == 114) {
        ShowNotice(this, QStringLiteral("厚肉/外圧/フープの場合は、") + position +
                             QStringLiteral(" を指定できません。"));
    } else if (CaseCode == 124) {
        ShowNotice(this, QStringLiteral("厚肉/内圧/フープの場合は、") + position +
                             QStringLiteral(" を指定できません。"));
    } else if (IsThin(CaseCode)) {
        ShowNotice(this, QStringLiteral("薄肉の場合は、") + position +
                             QStringLiteral(" を利用及び指定できません。"));
    } else {
        men31->setChecked(false);
        PositionLinkFlag = QStringLiteral("n");
        SetBoxColour(txt4[4], kWindowBackground);
        txt4[4]->setEnabled(true);
        chk4_3->setEnabled(!men32->isChecked());
    }
}

// =============================================================================================
// The input panel

void StressWindow::Load()
{
    ResetInputs();
    ClearResults();
    CaseCode = 0;
    PositionLinkFlag = QStringLiteral("y");
}

void StressWindow::ResetInputs()
{
    opt1[0]->setChecked(true);
    opt2[0]->setChecked(true);
    const std::array<bool, 6> available{true, true, false, true, true, true};
    for (int i = 0; i < 6; ++i)
        opt3[i]->setEnabled(available[i]);
    ClearStep3Choice();
    opt4_1[0]->setChecked(true);
    opt4_2[0]->setChecked(true);
    opt4_3[0]->setChecked(true);
    opt5[0]->setChecked(true);
    ClearInputTexts();
    chk4_1->setChecked(true);
    chk4_2->setChecked(true);
    chk4_3->setChecked(true);
    SetRowCaption(2, QStringLiteral("外直径(d2)"));
    SetRowCaption(3, QStringLiteral("内直径(d1)"));
    SetRowCaption(4, QStringLiteral("計算位置(d)"));
    DisableAllInputs();
}

void StressWindow::ClearStep3Choice()
{
    // An exclusive group keeps one button selected; deselecting all needs it open for a moment.
    opt3Group->setExclusive(false);
    for (QRadioButton* option : opt3)
        option->setChecked(false);
    opt3Group->setExclusive(true);
}

void StressWindow::DisableAllInputs()
{
    for (int row = 0; row < 7; ++row) {
        lbl4[row]->setEnabled(false);
        SetBoxColour(txt4[row], kButtonFace);
        txt4[row]->setEnabled(false);
        if (UnitButtons(row))
            SetUnitButtonsEnabled(row, false);
        if (row >= 2 && row <= 4) {
            lbl4_2[row - 2]->setEnabled(false);
            (row == 2 ? chk4_1 : row == 3 ? chk4_2 : chk4_3)->setEnabled(false);
        }
    }
}

namespace {
void OpenBox(QLabel* label, QLineEdit* box)
{
    label->setEnabled(true);
    SetBoxColour(box, kWindowBackground);
    box->setEnabled(true);
}
} // namespace

void StressWindow::EnableExternalPressure()
{
    OpenBox(lbl4[0], txt4[0]);
    SetUnitButtonsEnabled(0, !men33->isChecked());
}

void StressWindow::EnableInternalPressure()
{
    OpenBox(lbl4[1], txt4[1]);
    SetUnitButtonsEnabled(1, !men33->isChecked());
}

void StressWindow::EnableOuterRadius()
{
    OpenBox(lbl4[2], txt4[2]);
    lbl4_2[0]->setEnabled(true);
    chk4_1->setEnabled(true);
}

void StressWindow::EnableInnerRadius()
{
    OpenBox(lbl4[3], txt4[3]);
    lbl4_2[1]->setEnabled(true);
    chk4_2->setEnabled(!men32->isChecked());
}

void StressWindow::EnablePosition()
{
    OpenBox(lbl4[4], txt4[4]);
    lbl4_2[2]->setEnabled(true);
    chk4_3->setEnabled(!men32->isChecked());
}

void StressWindow::EnableYoungsModulus()
{
    OpenBox(lbl4[5], txt4[5]);
    SetUnitButtonsEnabled(5, !men33->isChecked());
}

void StressWindow::EnablePoissonsRatio()
{
    OpenBox(lbl4[6], txt4[6]);
}

void StressWindow::EnableCaseInputs(float code)
{
    if (IsExternalThick(code)) {
        EnableExternalPressure();
    } else if (IsInternalThick(code)) {
        EnableInternalPressure();
    } else if (IsBothPressure(code)) {
        EnableInternalPressure();
        EnableExternalPressure();
    } else if (IsThin(code)) {
        EnableInternalPressure();
        EnableOuterRadius();
        EnableInnerRadius();
        return;
    } else {
        return;
    }
    EnableOuterRadius();
    EnableInnerRadius();
    EnablePosition();
    if (code == 116 || code == 126 || code == 136) {
        EnableYoungsModulus();
        EnablePoissonsRatio();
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

void StressWindow::ClearInputTexts()
{
    for (QLineEdit* box : txt4)
        box->setText(QString());
}

void StressWindow::cmd2_Click()
{
    ResetInputs();
    ClearResults();
}

void StressWindow::cmd3_Click()
{
    ClearInputTexts();
    ClearResults();
}

void StressWindow::cmd4_Click()
{
    ClearResults();
}

// =============================================================================================
// Settings and links

void StressWindow::SetDiameterLink()
{
    if (men32->isChecked()) {
        men32->setChecked(false);
        if (txt4[3]->isEnabled())
            chk4_2->setEnabled(true);
        if (txt4[4]->isEnabled())
            chk4_3->setEnabled(true);
    } else {
        men32->setChecked(true);
        chk4_2->setChecked(chk4_1->isChecked());
        chk4_3->setChecked(chk4_1->isChecked());
        chk4_2->setEnabled(false);
        chk4_3->setEnabled(false);
    }
}

void StressWindow::SetUnitLink()
{
    if (men33->isChecked()) {
        men33->setChecked(false);
        for (int row : {0, 1, 5})
            if (txt4[row]->isEnabled())
                SetUnitButtonsEnabled(row, true);
    } else {
        men33->setChecked(true);
        for (int row : {0, 1, 5}) {
            if (!txt4[row]->isEnabled())
                continue;
            SetUnitButtonsEnabled(row, false);
            (*UnitButtons(row))[OutputUnitIndex()]->setChecked(true);
        }
    }
}

void StressWindow::chk4_1_Click()
{
    Guarded(this, u"chk41にて内部エラーが発生しました。", [this] {
        const bool diameter = chk4_1->isChecked();
        SetRowCaption(2, diameter ? QStringLiteral("外直径(d2)") : QStringLiteral("外半径(r2)"));
        if (!men32->isChecked())
            return;
        SetRowCaption(3, diameter ? QStringLiteral("内直径(d1)") : QStringLiteral("内半径(r1)"));
        chk4_2->setEnabled(false);
        chk4_2->setChecked(diameter);
        SetRowCaption(4, diameter ? QStringLiteral("計算位置(d)") : QStringLiteral("計算位置(r)"));
        chk4_3->setEnabled(false);
        chk4_3->setChecked(diameter);
    });
}

void StressWindow::chk4_2_Click()
{
    Guarded(this, u"chk42にて内部エラーが発生しました。", [this] {
        SetRowCaption(3, chk4_2->isChecked() ? QStringLiteral("内直径(d1)") : QStringLiteral("内半径(r1)"));
    });
}

void StressWindow::chk4_3_Click()
{
    Guarded(this, u"chk43にて内部エラーが発生しました。", [this] {
        SetRowCaption(4, chk4_3->isChecked() ? QStringLiteral("計算位置(d)") : QStringLiteral("計算位置(r)"));
    });
}

int StressWindow::OutputUnitIndex() const
{
    return static_cast<int>(UnitOfIndex(opt5Group->checkedId()));
}

void StressWindow::opt5_Click(int)
{
    if (!men33->isChecked())
        return;
    // Closed rows follow too, so a row opened later already shows the output unit.
    const int index = OutputUnitIndex();
    opt4_1[index]->setChecked(true);
    opt4_2[index]->setChecked(true);
    opt4_3[index]->setChecked(true);
}

void StressWindow::CheckNumericInputs()
{
    for (int row = 0; row < 7; ++row) {
        if (CaseCode != 0 && RefusedWhileTyping(txt4[row]->text().toStdString())) {
            WindowDialogue(this).Tell(NonNumericInputMessage(RowCaption(row).toStdString()));
            cmd1->setEnabled(false);
            return;
        }
        // The linked position follows its radius while the user types; a real change of the r
        // box runs this check once more, nested.
        const bool linked = PositionLinkFlag == QLatin1String("y");
        if (row == 2 && linked && IsExternalThick(CaseCode))
            txt4[4]->setText(txt4[2]->text());
        if (row == 3 && linked && IsInternalThick(CaseCode))
            txt4[4]->setText(txt4[3]->text());
    }
    cmd1->setEnabled(true);
}

// =============================================================================================
// The calculation run and its result

void StressWindow::RunCalculation()
{
    ClearResults();
    WindowDialogue dialogue(this);
    if (const std::optional<StressRunResult> result = RunStress(Entry(), dialogue))
        ShowResult(*result);
}

StressEntry StressWindow::Entry() const
{
    StressEntry entry;
    entry.caseCode = CaseCode;
    entry.positionLinked = PositionLinkFlag == QLatin1String("y");
    for (int row = 0; row < kStressRowCount; ++row) {
        entry.texts[row] = txt4[row]->text().toStdString();
        entry.captions[row] = RowCaption(row).toStdString();
    }
    entry.diameters = {chk4_1->isChecked(), chk4_2->isChecked(), chk4_3->isChecked()};
    entry.externalPressureUnit = UnitOfIndex(opt4_1Group->checkedId());
    entry.internalPressureUnit = UnitOfIndex(opt4_2Group->checkedId());
    entry.youngsModulusUnit = UnitOfIndex(opt4_3Group->checkedId());
    entry.outputUnit = UnitOfIndex(opt5Group->checkedId());
    return entry;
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
    SetBoxColour(txta1, kWindowBackground);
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
    if (const std::optional<ProfileSource> source = StressProfileSource(Entry(), dialogue))
        OpenStressProfile(this, *source, dialogue);
}

void StressWindow::men62_Click() {}
