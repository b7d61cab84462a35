// SPDX-License-Identifier: GPL-3.0-or-later
#include "thickness/code_thickness_window.h"

#include "common/case_file_ui.h"
#include "common/messages.h"
#include "common/number_text.h"
#include "common/numeric_key_filter.h"
#include "common/printing.h"
#include "common/sheet_pdf.h"
#include "common/window_design.h"
#include "common/window_look.h"
#include "thickness/code_thickness_case_file.h"
#include "thickness/code_thickness_sheet.h"
#include "thickness/materials_window.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStandardPaths>

namespace {

constexpr int kClientWidth = 9720, kClientHeight = 9300;

constexpr ControlDesign kDesign[] = {
    {"fra1", ControlKind::Frame, "", " 入力 ", "入力", 120, 120, 4800, 9060},
    {"fra2", ControlKind::Frame, "", " 結果 ", "結果", 5040, 120, 4560, 9060},

    {"fra1_1", ControlKind::Frame, "fra1", " 規格 ", "規格", 120, 240, 4560, 615},
    {"opt1_0", ControlKind::Option, "fra1_1", "ASME VIII-1", "", 120, 240, 1455, 255},
    {"opt1_1", ControlKind::Option, "fra1_1", "JIS B 8265", "", 1620, 240, 1395, 255},
    {"opt1_2", ControlKind::Option, "fra1_1", "JIS B 8267", "", 3060, 240, 1395, 255},

    {"fra1_2", ControlKind::Frame, "fra1", " 設計条件 ", "設計条件", 120, 960, 4560, 2640},
    {"lbl1_0", ControlKind::Label, "fra1_2", "設計圧力 P", "", 120, 300, 1455, 255},
    {"txt1_0", ControlKind::Input, "fra1_2", "", "設計圧力 P", 1620, 300, 1455, 270},
    {"fraU1", ControlKind::Group, "fra1_2", "", "圧力の単位", 120, 600, 4320, 300},
    {"opt2_0", ControlKind::Option, "fraU1", "Pa", "", 0, 30, 615, 255},
    {"opt2_1", ControlKind::Option, "fraU1", "kgf/mm^2", "", 660, 30, 1215, 255},
    {"opt2_2", ControlKind::Option, "fraU1", "psi", "", 1920, 30, 675, 255},
    {"opt2_3", ControlKind::Option, "fraU1", "N/mm^2", "", 2640, 30, 1095, 255},
    {"fraD", ControlKind::Group, "fra1_2", "", "与える直径", 120, 960, 4320, 300},
    {"opt3_0", ControlKind::Option, "fraD", "内径 Di", "", 0, 30, 1455, 255},
    {"opt3_1", ControlKind::Option, "fraD", "外径 Do", "", 1500, 30, 1455, 255},
    {"lbl1_1", ControlKind::Label, "fra1_2", "直径", "", 120, 1320, 1455, 255},
    {"txt1_1", ControlKind::Input, "fra1_2", "", "直径", 1620, 1320, 1455, 270},
    {"lblmm_1", ControlKind::Label, "fra1_2", "mm", "", 3120, 1320, 375, 255},
    {"lbl1_2", ControlKind::Label, "fra1_2", "腐れ代", "", 120, 1680, 1455, 255},
    {"txt1_2", ControlKind::Input, "fra1_2", "", "腐れ代", 1620, 1680, 1455, 270},
    {"lblmm_2", ControlKind::Label, "fra1_2", "mm", "", 3120, 1680, 375, 255},
    {"lbl1_3", ControlKind::Label, "fra1_2", "呼び厚さ", "", 120, 2040, 1455, 255},
    {"txt1_3", ControlKind::Input, "fra1_2", "", "呼び厚さ", 1620, 2040, 1455, 270},
    {"lblmm_3", ControlKind::Label, "fra1_2", "mm", "", 3120, 2040, 375, 255},

    {"fra1_3", ControlKind::Frame, "fra1", " 材料・許容応力 ", "材料・許容応力", 120, 3720, 4560, 2880},
    {"lbl1_4", ControlKind::Label, "fra1_3", "設計温度", "", 120, 660, 1455, 255},
    {"txt1_4", ControlKind::Input, "fra1_3", "", "設計温度", 1620, 660, 1455, 270},
    {"lblC", ControlKind::Label, "fra1_3", "℃", "", 3120, 660, 255, 255},
    {"cmd3", ControlKind::Button, "fra1_3", "表から", "", 3480, 645, 960, 300,
     "材料表の許容応力を設計温度で読み、許容応力と出典に入れる"},
    {"lbl1_5", ControlKind::Label, "fra1_3", "許容応力 S", "", 120, 1020, 1455, 255},
    {"txt1_5", ControlKind::Input, "fra1_3", "", "許容応力", 1620, 1020, 1455, 270},
    {"lbl1_6", ControlKind::Label, "fra1_3", "試験温度の S", "", 120, 1380, 1455, 255},
    {"txt1_6", ControlKind::Input, "fra1_3", "", "試験温度の許容応力 S", 1620, 1380, 1455, 270},
    {"fraU2", ControlKind::Group, "fra1_3", "", "応力の単位", 120, 1680, 4320, 300},
    {"opt4_0", ControlKind::Option, "fraU2", "Pa", "", 0, 30, 615, 255},
    {"opt4_1", ControlKind::Option, "fraU2", "kgf/mm^2", "", 660, 30, 1215, 255},
    {"opt4_2", ControlKind::Option, "fraU2", "psi", "", 1920, 30, 675, 255},
    {"opt4_3", ControlKind::Option, "fraU2", "N/mm^2", "", 2640, 30, 1095, 255},
    {"lbl1_7", ControlKind::Label, "fra1_3", "出典", "", 120, 2040, 1455, 255},
    {"txt1_7", ControlKind::Input, "fra1_3", "", "許容応力の出典", 1620, 2040, 2820, 270},
    {"chk1", ControlKind::Check, "fra1_3", "高合金鋼・非鉄金属（最小厚さ 1.5 mm）", "", 120, 2400, 4320, 255},

    {"fra1_4", ControlKind::Frame, "fra1", " 継手効率・負の公差 ", "継手効率・負の公差", 120, 6720, 4560,
     1860},
    {"lbl1_8", ControlKind::Label, "fra1_4", "E 長手継手", "", 120, 660, 1455, 255},
    {"txt1_8", ControlKind::Input, "fra1_4", "", "長手継手の継手効率", 1620, 660, 1455, 270},
    {"lbl1_9", ControlKind::Label, "fra1_4", "E 周継手", "", 120, 1020, 1455, 255},
    {"txt1_9", ControlKind::Input, "fra1_4", "", "周継手の継手効率", 1620, 1020, 1455, 270},
    {"lbl1_10", ControlKind::Label, "fra1_4", "負の公差", "", 120, 1380, 1455, 255},
    {"txt1_10", ControlKind::Input, "fra1_4", "", "負の公差", 1620, 1380, 1455, 270},
    {"fraU3", ControlKind::Group, "fra1_4", "", "負の公差の単位", 3120, 1365, 1320, 300},
    {"opt5_0", ControlKind::Option, "fraU3", "mm", "", 0, 30, 615, 255},
    {"opt5_1", ControlKind::Option, "fraU3", "%", "", 660, 30, 615, 255},

    {"cmd2", ControlKind::Button, "fra1", "Clear", "Clear 入力", 2400, 8640, 975, 285},
    {"cmd1", ControlKind::Button, "fra1", "Ans", "", 3600, 8640, 975, 285},

    {"lbla1_0", ControlKind::Label, "fra2", "計算厚さ t", "", 120, 300, 1455, 255},
    {"txt2_0", ControlKind::Input, "fra2", "", "計算厚さ t", 1620, 300, 2820, 270},
    {"lbla1_1", ControlKind::Label, "fra2", "腐れ代込み", "", 120, 660, 1455, 255},
    {"txt2_1", ControlKind::Input, "fra2", "", "腐れ代込みの板厚", 1620, 660, 2820, 270},
    {"lbla1_2", ControlKind::Label, "fra2", "必要な呼び厚さ", "", 120, 1020, 1455, 255},
    {"txt2_2", ControlKind::Input, "fra2", "", "必要な呼び厚さ", 1620, 1020, 2820, 270},
    {"lbla1_3", ControlKind::Label, "fra2", "MAWP", "", 120, 1380, 1455, 255},
    {"txt2_3", ControlKind::Input, "fra2", "", "MAWP", 1620, 1380, 2820, 270},
    {"lbla1_4", ControlKind::Label, "fra2", "試験圧力", "", 120, 1740, 1455, 255},
    {"txt2_4", ControlKind::Input, "fra2", "", "試験圧力", 1620, 1740, 2820, 270},
    {"txt3", ControlKind::TextArea, "fra2", "", "式と適用範囲の判定", 120, 2100, 4320, 6840},
};

constexpr AccessKeyDesign kAccessKeys[] = {
    {"cmd1", Qt::Key_A}, // Ans
    {"cmd2", Qt::Key_C}, // Clear
    {"cmd3", Qt::Key_M}, // 表から (material)
};

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

CodeThicknessWindow::CodeThicknessWindow(QWidget* parent) : QDialog(parent)
{
    ApplyWindowLook(this, QStringLiteral("規格による板厚"));
    setObjectName(QStringLiteral("frmCode"));
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    QAction* men10 = menuBar->addAction(QStringLiteral("終了(&X)"));
    men10->setObjectName(QStringLiteral("men10"));
    QAction* men20 = menuBar->addAction(QStringLiteral("印刷(&P)"));
    men20->setObjectName(QStringLiteral("men20"));
    connect(men10, &QAction::triggered, this, &QDialog::reject);
    connect(men20, &QAction::triggered, this, [this] { PrintWindow(client_); });
    QMenu* men60 = menuBar->addMenu(QStringLiteral("ツール(&T)"));
    men60->setObjectName(QStringLiteral("men60"));
    men60->menuAction()->setObjectName(QStringLiteral("men60"));
    QAction* men62 = men60->addAction(QStringLiteral("計算書を保存(&C)..."));
    men62->setObjectName(QStringLiteral("men62"));
    connect(men62, &QAction::triggered, this, &CodeThicknessWindow::men62_Click);
    QAction* men65 = men60->addAction(QStringLiteral("材料表を編集(&M)..."));
    men65->setObjectName(QStringLiteral("men65"));
    connect(men65, &QAction::triggered, this, [this] {
        MaterialsWindow materials(this);
        materials.exec();
        // The user's rows as now saved, in the list of the chosen code.
        userTableError_.clear();
        LoadUserTable();
        opt1_Click(std::max(0, opt1Group->checkedId()));
    });
    men60->addSeparator();
    // men65 is the materials editor here: the recent files are men68.
    AddCaseFileItems(
        this, men60, QStringLiteral("men68"), [this](const QString& path) { OpenCaseFile(path); },
        [this](const QString& path) { SaveCaseFile(path); });
    client_ = CreateClientArea(this, menuBar, kClientWidth, kClientHeight);
    LoadUserTable();
    CreateControls();
    CreateConnections();
    AcceptCaseFileDrops(this, [this](const QString& path) { OpenCaseFile(path); });
    cmd2_Click();
}

void CodeThicknessWindow::CreateControls()
{
    const DesignedControls made(kDesign, client_);
    made.Get(fra1, "fra1");
    made.Get(fra2, "fra2");
    made.Get(fra1_1, "fra1_1");
    made.Get(fra1_2, "fra1_2");
    made.Get(fra1_3, "fra1_3");
    made.Get(fra1_4, "fra1_4");
    made.GetArray(opt1, "opt1");
    made.GetArray(opt2, "opt2");
    made.GetArray(opt3, "opt3");
    made.GetArray(opt4, "opt4");
    made.GetArray(opt5, "opt5");
    made.Get(chk1, "chk1");
    made.GetArray(txt1, "txt1");
    for (std::size_t i = 0; i < lbl1.size(); ++i)
        made.Get(lbl1[i], QStringLiteral("lbl1_%1").arg(i).toLatin1().constData());
    made.Get(cmd1, "cmd1");
    made.Get(cmd2, "cmd2");
    made.Get(cmd3, "cmd3");
    made.GetArray(txt2, "txt2");
    made.GetArray(lbla1, "lbla1");
    made.Get(txt3, "txt3");

    // The pickers: the materials table and the joint efficiency table.
    cbo1 = new QComboBox(fra1_3);
    NameControl(cbo1, QStringLiteral("cbo1"), QStringLiteral("材料"));
    cbo1->setGeometry(TwipsRect(120, 285, 4320, 300));
    cbo2 = new QComboBox(fra1_4);
    NameControl(cbo2, QStringLiteral("cbo2"), QStringLiteral("継手効率の表"));
    cbo2->setGeometry(TwipsRect(120, 285, 4320, 300));
    cbo2->addItem(QStringLiteral("継手効率の表から選ぶ（手入力のまま）"));
    for (const JointEfficiencyRow& row : JointEfficiencyRows())
        cbo2->addItem(QStringLiteral("%1 %2  %3")
                          .arg(Q(row.joint), Q(row.examination), QString::number(row.efficiency, 'f', 2)));
    cbo2->setToolTip(QString::fromUtf8(kJointEfficiencySource));
    QWidget::setTabOrder(txt1[3], cbo1); // the pickers lead their frames
    QWidget::setTabOrder(cbo1, txt1[4]);
    QWidget::setTabOrder(chk1, cbo2);
    QWidget::setTabOrder(cbo2, txt1[8]);

    opt1Group = MakeButtonGroup(this, opt1);
    opt2Group = MakeButtonGroup(this, opt2);
    opt3Group = MakeButtonGroup(this, opt3);
    opt4Group = MakeButtonGroup(this, opt4);
    opt5Group = MakeButtonGroup(this, opt5);

    auto* keyFilter = new NumericKeyFilter(this);
    for (std::size_t i = 0; i < txt1.size(); ++i)
        if (i != 7) // the source is words
            keyFilter->Install(txt1[i]);
    for (QLineEdit* box : txt2)
        box->setReadOnly(true);
    txt3->setReadOnly(true);
    for (QPushButton* button : {cmd1, cmd2, cmd3})
        button->setAutoDefault(false);
    cmd1->setDefault(true);
    SetAccessKeys(this, kAccessKeys);
    ApplyControlLook(client_);
}

void CodeThicknessWindow::CreateConnections()
{
    connect(opt1Group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            opt1_Click(id);
    });
    connect(cbo1, &QComboBox::currentIndexChanged, this, &CodeThicknessWindow::cbo1_Click);
    connect(cbo2, &QComboBox::currentIndexChanged, this, &CodeThicknessWindow::cbo2_Click);
    connect(cmd1, &QPushButton::clicked, this, &CodeThicknessWindow::cmd1_Click);
    connect(cmd2, &QPushButton::clicked, this, &CodeThicknessWindow::cmd2_Click);
    connect(cmd3, &QPushButton::clicked, this, &CodeThicknessWindow::cmd3_Click);
}

// The user's rows come after the shipped ones; a file that cannot be used is named when the
// table is first asked for, and its rows are left out.
void CodeThicknessWindow::LoadUserTable()
{
    MaterialsTable table = LoadMaterialsTable();
    allowables_ = std::move(table.allowables);
    if (!table.error.empty())
        userTableError_ = std::move(table.error);
}

CodeEntry CodeThicknessWindow::Entry() const
{
    CodeEntry e;
    e.code = static_cast<DesignCode>(std::max(0, opt1Group->checkedId()));
    e.pressure = txt1[0]->text().toStdString();
    e.pressureUnit = UnitOfIndex(opt2Group->checkedId());
    e.diameter = txt1[1]->text().toStdString();
    e.outsideDiameter = opt3Group->checkedId() == 1;
    e.corrosionAllowance = txt1[2]->text().toStdString();
    e.nominalThickness = txt1[3]->text().toStdString();
    e.allowable = txt1[5]->text().toStdString();
    e.testAllowable = txt1[6]->text().toStdString();
    e.stressUnit = UnitOfIndex(opt4Group->checkedId());
    e.longitudinalEfficiency = txt1[8]->text().toStdString();
    e.circumferentialEfficiency = txt1[9]->text().toStdString();
    e.undertolerance = txt1[10]->text().toStdString();
    e.undertolerancePercent = opt5Group->checkedId() == 1;
    e.plateClass = chk1->isChecked() ? PlateClass::HighAlloyNonFerrous : PlateClass::CarbonLowAlloy;
    return e;
}

// The code decides which boxes are read and what the allowable is called; the material list shows
// the rows of that code's column.
void CodeThicknessWindow::opt1_Click(int index)
{
    const DesignCode code = static_cast<DesignCode>(index);
    const CodeInputUse use = InputUseOf(code);
    lbl1[5]->setText(QString::fromUtf8(use.allowableCaption));
    lbl1[8]->setText(QString::fromUtf8(use.efficiencyCaption));
    txt1[8]->setAccessibleName(QString::fromUtf8(use.efficiencyCaption));
    txt1[5]->setAccessibleName(QString::fromUtf8(use.allowableCaption));
    for (QWidget* w : std::initializer_list<QWidget*>{lbl1[9], txt1[9]})
        w->setEnabled(use.circumferentialEfficiency);
    SetBoxOpen(txt1[9], use.circumferentialEfficiency);
    lbl1[6]->setEnabled(use.testAllowable);
    SetBoxOpen(txt1[6], use.testAllowable);
    chk1->setEnabled(use.plateClass);
    cbo2->setEnabled(IsJis(code));

    const QSignalBlocker blocker(cbo1);
    cbo1->clear();
    listed_.clear();
    cbo1->addItem(QStringLiteral("材料表から選ぶ（手入力のまま）"));
    for (const AllowableRow& row : allowables_) {
        if (row.code != code)
            continue;
        listed_.push_back(&row);
        cbo1->addItem(Q(row.material) + (row.user ? QStringLiteral("（利用者の表）") : QString()));
    }
    cbo1->setCurrentIndex(0);
}

void CodeThicknessWindow::cbo1_Click(int index)
{
    if (index <= 0 || index > int(listed_.size()))
        return;
    const AllowableRow& row = *listed_[index - 1];
    chk1->setChecked(row.plateClass == PlateClass::HighAlloyNonFerrous);
    txt1[7]->setText(Q(row.source));
    txt1[7]->setCursorPosition(0);
}

void CodeThicknessWindow::cbo2_Click(int index)
{
    if (index <= 0 || index > int(JointEfficiencyRows().size()))
        return;
    const JointEfficiencyRow& row = JointEfficiencyRows()[index - 1];
    txt1[8]->setText(QString::number(row.efficiency, 'f', 2));
}

// The allowable of the chosen material at the design temperature, never beyond its table.
void CodeThicknessWindow::cmd3_Click()
{
    WindowDialogue dialogue(this);
    if (!userTableError_.empty()) {
        dialogue.Tell(Notice(userTableError_));
        userTableError_.clear();
    }
    const int index = cbo1->currentIndex();
    if (index <= 0 || index > int(listed_.size())) {
        dialogue.Tell(Notice("材料表から材料を選んでください。"));
        return;
    }
    const std::string temperature = txt1[4]->text().toStdString();
    const AllowableRow& row = *listed_[index - 1];
    const AllowableLookup at = AllowableAtTyped(row, temperature);
    if (!at.value) {
        dialogue.Tell(at.refusal);
        return;
    }
    txt1[5]->setText(QString::number(*at.value, 'g', 7));
    opt4[static_cast<int>(PressureUnit::NPerMm2)]->setChecked(true);
    txt1[7]->setText(Q(row.material) + QStringLiteral(" ") + QString::fromStdString(temperature) +
                     QStringLiteral(" ℃（直線補間）: ") + Q(row.source));
    txt1[7]->setCursorPosition(0);
    chk1->setChecked(row.plateClass == PlateClass::HighAlloyNonFerrous);
}

std::optional<CodeResult> CodeThicknessWindow::RunCheck()
{
    const CodeOutcome outcome = RunCodeThickness(Entry());
    if (!outcome.result) {
        WindowDialogue(this).Tell(outcome.refusal);
        return std::nullopt;
    }
    ShowResult(*outcome.result);
    return outcome.result;
}

void CodeThicknessWindow::cmd1_Click()
{
    RunCheck();
}

// The sheet files the check exactly as "Ans" makes it: one run, shown and put down.
void CodeThicknessWindow::men62_Click()
{
    const CodeEntry entry = Entry();
    if (const std::optional<CodeResult> result = RunCheck()) {
        CalculationSheet sheet =
            CodeThicknessSheet(entry, *result, txt1[7]->text().toStdString(), SheetTimeNow());
        // The sheet carries its case, so that it opens again and tesvali-calc check re-runs it.
        sheet.caseFile = WriteCaseFile(CurrentCase());
        SaveCalculationSheet(this, sheet);
    }
}

// Clear: the fresh window. ASME, N/mm^2, the inside diameter, efficiencies 1, no undertolerance;
// the corrosion allowance stays empty, since the user must state it.
void CodeThicknessWindow::cmd2_Click()
{
    for (QLineEdit* box : txt1)
        box->clear();
    txt1[8]->setText(QStringLiteral("1"));
    txt1[9]->setText(QStringLiteral("1"));
    txt1[10]->setText(QStringLiteral("0"));
    opt2[static_cast<int>(PressureUnit::NPerMm2)]->setChecked(true);
    opt4[static_cast<int>(PressureUnit::NPerMm2)]->setChecked(true);
    opt3[0]->setChecked(true);
    opt5[0]->setChecked(true);
    chk1->setChecked(false);
    if (opt1[0]->isChecked())
        opt1_Click(0);
    else
        opt1[0]->setChecked(true);
    cbo2->setCurrentIndex(0);
    for (QLineEdit* box : txt2)
        box->clear();
    txt3->clear();
    shown_.reset();
}

// ---- Case files: the boxes as typed go out; coming in, they are set as a user sets them, so the
// code's handler opens and closes what it reads.

bool CodeThicknessWindow::OpenCaseFile(const QString& path)
{
    WindowDialogue dialogue(this);
    CaseFile file;
    CodeCaseInputs in;
    const bool opened = OpenCaseFileAt(path, dialogue, [&](const CaseFile& read) {
        file = read;
        in = ReadCodeInputs(file);
    });
    if (!opened)
        return false;
    cmd2_Click();
    const CodeEntry& e = in.entry;
    opt1[static_cast<int>(e.code)]->setChecked(true);
    opt2[static_cast<int>(e.pressureUnit)]->setChecked(true);
    opt3[e.outsideDiameter ? 1 : 0]->setChecked(true);
    opt4[static_cast<int>(e.stressUnit)]->setChecked(true);
    opt5[e.undertolerancePercent ? 1 : 0]->setChecked(true);
    chk1->setChecked(e.plateClass == PlateClass::HighAlloyNonFerrous);
    const std::pair<int, const std::string*> texts[] = {{0, &e.pressure},
                                                        {1, &e.diameter},
                                                        {2, &e.corrosionAllowance},
                                                        {3, &e.nominalThickness},
                                                        {4, &in.temperature},
                                                        {5, &e.allowable},
                                                        {6, &e.testAllowable},
                                                        {7, &in.allowableSource},
                                                        {8, &e.longitudinalEfficiency},
                                                        {9, &e.circumferentialEfficiency},
                                                        {10, &e.undertolerance}};
    for (const auto& [box, text] : texts)
        txt1[box]->setText(Q(*text));
    txt1[7]->setCursorPosition(0);
    AddRecentCaseFile(path);
    if (!file.record.result.empty()) {
        const std::optional<CodeResult> result = RunCheck();
        const std::string now = result ? CodeResultLine(*result) : std::string();
        if (now != file.record.result)
            dialogue.Tell(
                CaseResultChanged(QDir::toNativeSeparators(path).toStdString(), file.record.result, now));
    }
    return true;
}

CaseFile CodeThicknessWindow::CurrentCase() const
{
    CaseFile file;
    file.calculator = kCodeThicknessCalculator;
    file.inputs = CodeInputsJson({Entry(), txt1[4]->text().toStdString(), txt1[7]->text().toStdString()});
    // The record holds the result on show only when it still follows from these inputs.
    if (shown_ && shownEntry_ == file.inputs)
        file.record.result = *shown_;
    file.record.program = CaseProgram();
    const QDateTime moment = QDateTime::currentDateTime();
    file.record.saved = CaseTimeText(moment.date().year(), moment.date().month(), moment.date().day(),
                                     moment.time().hour(), moment.time().minute(), moment.time().second());
    return file;
}

bool CodeThicknessWindow::SaveCaseFile(const QString& path)
{
    WindowDialogue dialogue(this);
    if (!SaveCaseFileBytes(path, WriteCaseFile(CurrentCase()), dialogue))
        return false;
    AddRecentCaseFile(path);
    return true;
}

void CodeThicknessWindow::ShowResult(const CodeResult& r)
{
    shown_ = CodeResultLine(r);
    shownEntry_ = CodeInputsJson({Entry(), txt1[4]->text().toStdString(), txt1[7]->text().toStdString()});
    const QString none = QStringLiteral("—");
    txt2[0]->setText(r.thickness ? Q(r.thickness->netText) : none);
    txt2[1]->setText(r.thickness ? Q(r.thickness->withAllowanceText) : none);
    txt2[2]->setText(r.thickness ? Q(r.thickness->nominalText) : none);
    txt2[3]->setText(r.mawp ? Q(r.mawp->valueText) : none);
    txt2[4]->setText(r.test.formula  ? Q(r.test.formula->valueText)
                     : IsJis(r.code) ? QStringLiteral("規定なし（下記）")
                                     : none);

    QString text = QString::fromUtf8(DesignCodeTitle(r.code)) + QStringLiteral("  ") + Q(r.radiusText) + '\n';
    const auto formula = [&text](const CodeFormula& f, bool governing) {
        text += Q(f.name) + (governing ? QStringLiteral("（支配）") : QString()) + QStringLiteral("\n  ") +
                Q(f.source) + QStringLiteral("\n  ") + Q(f.formula) + QStringLiteral("\n  ") +
                Q(f.substituted) + QStringLiteral("\n  = ") + Q(f.valueText) + '\n';
    };
    if (r.thickness)
        for (std::size_t i = 0; i < r.thickness->formulas.size(); ++i)
            formula(r.thickness->formulas[i],
                    r.thickness->formulas.size() > 1 && int(i) == r.thickness->governing);
    if (r.mawp) {
        text += QStringLiteral("MAWP の肉厚 t = ") + Q(r.mawp->availableText) +
                QStringLiteral("（呼び厚さ − 負の公差 − 腐れ代）\n");
        for (std::size_t i = 0; i < r.mawp->formulas.size(); ++i)
            formula(r.mawp->formulas[i], r.mawp->formulas.size() > 1 && int(i) == r.mawp->governing);
    }
    if (r.test.formula)
        formula(*r.test.formula, false);
    else
        text += Q(r.test.note) + '\n';
    text += QStringLiteral("適用範囲の判定\n");
    for (const CodeCheck& c : r.checks)
        text += (c.ok ? QStringLiteral("  [OK] ") : QStringLiteral("  [NG] ")) + Q(c.name) +
                QStringLiteral(": ") + Q(c.values) +
                (c.consequence.empty() ? QString() : QStringLiteral(" → ") + Q(c.consequence)) + '\n';
    for (const std::string& note : r.notes)
        text += Q(note) + '\n';
    if (!txt1[7]->text().isEmpty())
        text += QStringLiteral("許容応力の出典: ") + txt1[7]->text() + '\n';
    txt3->setPlainText(text);
}
