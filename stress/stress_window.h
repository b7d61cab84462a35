// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frm2 "応力値計算", the stress calculator.
//
// The user answers three Step questions (shape, loading, quantity); the Step 3 answer sets
// CaseCode, which decides the rows of Step 4 that open, the formula and the captions of the
// result. Three settings tie inputs together: the calculation position r may follow r2 or r1
// (men31, mirrored by PositionLinkFlag), the three diameter check boxes may follow chk4_1 (men32),
// and the unit groups of p2, p1 and E may follow the output unit (men33).
//
// Those rules live in the core's StressPanel, with the run behind "Ans" (RunStress). The window
// builds the controls, tells the panel every change the user makes (option arrays through
// QButtonGroup::idToggled on the newly selected button, check boxes through toggled, text boxes
// through textChanged) and paints the panel's state back with signals blocked, so that painting
// never counts as a change. The panel's messages and questions come up as message boxes over
// the painted window.
#include "common/calculator_window.h"
#include "common/messages.h"
#include "stress/stress_case_file.h"
#include "stress/stress_panel.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class NumericKeyFilter;

class StressWindow : public CalculatorWindow {
    Q_OBJECT
public:
    explicit StressWindow(QWidget* parent = nullptr);

    // The case and the position link as the panel holds them (for tests and diagnostics).
    float caseCode() const { return panel_.State().caseCode; }
    QString positionLinkFlag() const
    {
        const char flag = panel_.State().positionLinkFlag;
        return flag ? QString(QLatin1Char(flag)) : QString();
    }

private:
    friend class CalculatorWindow; // RestorePanelCase restores through the panel

    using UnitArray = std::array<QRadioButton*, 4>;

    // Building the window.
    void CreateMenus();
    void CreateControls();
    void CreateConnections();

    // Handlers: each tells the panel what the user changed, then paints the panel.
    void Form_Load();
    void opt1_Click(int index);
    void opt2_Click(int index);
    void opt3_Click(int index);
    void opt4_1_Click(int index);
    void opt4_2_Click(int index);
    void opt4_3_Click(int index);
    void opt5_Click(int index);
    void chk4_1_Click();
    void chk4_2_Click();
    void chk4_3_Click();
    void txt4_Change(int row);
    void cmd1_Click();
    void cmd2_Click();
    void cmd3_Click();
    void cmd4_Click();
    void cmd5_Click();
    void men31_Click();
    void men32_Click();
    void men33_Click();
    void men41_Click();
    void men42_Click();

    // ツール(&T).
    void men61_Click() override;
    void men62_Click() override;
    bool ToolsAvailable() const override { return panel_.CanRun(); }

    // Case files.
    CaseFile CurrentCase() const override;
    std::string RestoreCase(const CaseFile& file) override;
    void AddReview(CalculationSheet& sheet, const CaseDesign& design) const override;
    std::vector<AxialEnds> SheetAxialEnds() const override;
    // Keeps what a run of "Ans" was given, so that a saved case records its result only when
    // that result follows from the inputs saved with it.
    void Ran(const RecordedRun& run);

    // Painting the panel's state, the result frame only when it changed.
    void ShowPanel();
    void ClearResults();
    void ShowResult(const StressRunResult& result);

    // Row looks and captions.
    void SetRowCaption(int row, const QString& caption);
    QString RowCaption(int row) const;
    void SetUnitButtonsEnabled(int row, bool enabled);
    const UnitArray* UnitButtons(int row) const;

    // Menus (men10 and men20 come with the base window).
    QMenu* men30 = nullptr;   // 設定(&S)
    QAction* men31 = nullptr; // the position link, marked while PositionLinkFlag is "y"
    QAction* men32 = nullptr; // the diameter link: chk4_2 and chk4_3 follow chk4_1
    QAction* men33 = nullptr; // the unit link: the input units follow the output unit
    QMenu* men40 = nullptr;   // ヘルプ(&H)
    QAction* men41 = nullptr; // 公式(&F): the formula help window
    QAction* men42 = nullptr; // 設定(&S): the settings help window

    // Frames.
    QGroupBox* fra1 = nullptr;   // " Step 1 ": the shape
    QGroupBox* fra2 = nullptr;   // " Step 2 ": the loading
    QGroupBox* fra3 = nullptr;   // " Step 3 ": the quantity
    QGroupBox* fra4 = nullptr;   // " Step 4 ": the seven input rows
    QGroupBox* fra5 = nullptr;   // " 出力単位 ": the output unit
    QGroupBox* fra6 = nullptr;   // " 入力 ": around Steps 1 to 4, the output unit and the buttons
    QGroupBox* fra7 = nullptr;   // " 結果 ": the result frame
    QGroupBox* fra4_1 = nullptr; // unit buttons of p2, drawn as no frame
    QGroupBox* fra4_2 = nullptr; // unit buttons of p1
    QGroupBox* fra4_3 = nullptr; // unit buttons of E

    // Step 1 to 3.
    std::array<QRadioButton*, 2> opt1{}; // thick, thin
    std::array<QRadioButton*, 3> opt2{}; // external, internal, both pressures
    std::array<QRadioButton*, 6> opt3{}; // σr, σt, σz, σ, τr, u
    QButtonGroup* opt1Group = nullptr;
    QButtonGroup* opt2Group = nullptr;
    QButtonGroup* opt3Group = nullptr;

    // Step 4: seven rows.
    std::array<QLabel*, 7> lbl4{};    // row captions; they also name the boxes
    std::array<QLineEdit*, 7> txt4{}; // p2, p1, r2, r1, r, E, ν as typed
    std::array<QLabel*, 3> lbl4_2{};  // "mm" of rows 2, 3, 4
    QCheckBox* chk4_1 = nullptr;      // row 2 typed as a diameter
    QCheckBox* chk4_2 = nullptr;      // row 3 typed as a diameter
    QCheckBox* chk4_3 = nullptr;      // row 4 typed as a diameter
    UnitArray opt4_1{};               // PressureUnit of p2
    UnitArray opt4_2{};               // PressureUnit of p1
    UnitArray opt4_3{};               // PressureUnit of E
    QButtonGroup* opt4_1Group = nullptr;
    QButtonGroup* opt4_2Group = nullptr;
    QButtonGroup* opt4_3Group = nullptr;
    NumericKeyFilter* keyFilter = nullptr; // on every txt4 box

    // Output unit and buttons.
    UnitArray opt5{}; // PressureUnit of the result
    QButtonGroup* opt5Group = nullptr;
    QPushButton* cmd1 = nullptr; // Ans
    QPushButton* cmd2 = nullptr; // Reset
    QPushButton* cmd3 = nullptr; // Clear (Step 4)
    QPushButton* cmd4 = nullptr; // Clear (result)
    QPushButton* cmd5 = nullptr; // 表から: E and ν of a material of the table (displacement cases)

    // Result frame.
    QLabel* lbla1 = nullptr;    // the symbol, "σt =", ...
    QLabel* lbla2 = nullptr;    // the unit label
    QLabel* lbla3 = nullptr;    // the formula heading, "公式: σt =", ...
    QLabel* lbla4 = nullptr;    // a formula of one term
    QLabel* lbla5 = nullptr;    // numerator of a fraction
    QLabel* lbla6 = nullptr;    // denominator of a fraction
    QLabel* lbla7 = nullptr;    // the "*" between two fractions
    QLabel* lbla8 = nullptr;    // the note on the shape
    QLineEdit* txta1 = nullptr; // the value as shown
    QFrame* lia1 = nullptr;     // the fraction bar

    // The panel's messages and questions, shown over the painted panel.
    PaintingDialogue dialogue_{this, [this] { ShowPanel(); }};
    StressPanel panel_{dialogue_};            // the Step choices, the rows, the links, the run
    std::optional<StressCaseInputs> ranWith_; // the inputs of the run whose result is on show
    std::vector<CaseAnswer> answers_;         // the answers that run was given
    int shownResult_ = -1;                    // the panel's result version the frame shows
};
