// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmCode, 規格による板厚: the wall of a cylindrical shell by ASME VIII-1 or JIS B 8265/8267,
// opened from the thickness window's ツール menu. The input frame fra1 holds the code (opt1), the
// design conditions (pressure with its unit, inside or outside diameter, corrosion allowance,
// nominal thickness), the material (a row of the materials table at a design temperature fills
// the allowable and its source; or both are typed) and the joint efficiencies with the mill
// undertolerance. "Ans" builds the core's CodeEntry from the boxes as typed and runs
// RunCodeThickness: the result frame fra2 shows the governing values and, in txt3, every formula
// with its source and numbers, the applicability checks and the convention; a refusal comes up as
// a message and leaves the results as they were. Which boxes a code reads is the core's answer
// (InputUseOf). Its ツール menu saves the check as a 計算書 (carrying its case) and the inputs as a
// case file, and opens a case file again, also from the recent files or dropped on the window.
#include "thickness/code_thickness.h"
#include "thickness/code_thickness_case_file.h"
#include "thickness/materials.h"

#include <QDialog>

#include <array>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class CodeThicknessWindow : public QDialog {
    Q_OBJECT
public:
    explicit CodeThicknessWindow(QWidget* parent = nullptr);

    // The entry as the boxes hold it now.
    CodeEntry Entry() const;
    // A case file into the window, as 計算条件を開く does (also from the command line).
    bool OpenCaseFile(const QString& path);

private:
    QMenuBar* menuBar = nullptr;
    QWidget* client_ = nullptr;

    QGroupBox* fra1 = nullptr;   // " 入力 "
    QGroupBox* fra1_1 = nullptr; // " 規格 "
    QGroupBox* fra1_2 = nullptr; // " 設計条件 "
    QGroupBox* fra1_3 = nullptr; // " 材料・許容応力 "
    QGroupBox* fra1_4 = nullptr; // " 継手効率・負の公差 "
    QGroupBox* fra2 = nullptr;   // " 結果 "

    std::array<QRadioButton*, 3> opt1{}; // code: ASME VIII-1, JIS B 8265, JIS B 8267
    std::array<QRadioButton*, 4> opt2{}; // PressureUnit of the pressures
    std::array<QRadioButton*, 2> opt3{}; // the diameter given: inside, outside
    std::array<QRadioButton*, 4> opt4{}; // PressureUnit of the stresses
    std::array<QRadioButton*, 2> opt5{}; // undertolerance in mm, in %
    QButtonGroup* opt1Group = nullptr;
    QButtonGroup* opt2Group = nullptr;
    QButtonGroup* opt3Group = nullptr;
    QButtonGroup* opt4Group = nullptr;
    QButtonGroup* opt5Group = nullptr;
    QCheckBox* chk1 = nullptr; // high-alloy steel or non-ferrous (JIS minimum plate 1.5 mm)

    // Inputs: 0 P, 1 diameter, 2 corrosion allowance, 3 nominal thickness, 4 design temperature,
    // 5 S or σa, 6 S at the test temperature, 7 source of the allowable (text), 8 E of the
    // longitudinal joints or η, 9 E of the circumferential joints, 10 undertolerance.
    std::array<QLineEdit*, 11> txt1{};
    std::array<QLabel*, 11> lbl1{};
    QComboBox* cbo1 = nullptr;   // material of the table
    QComboBox* cbo2 = nullptr;   // η of the joint efficiency table
    QPushButton* cmd1 = nullptr; // "Ans"
    QPushButton* cmd2 = nullptr; // "Clear" of the inputs
    QPushButton* cmd3 = nullptr; // "表から": the allowable of the material at the temperature

    // Results: 0 t, 1 with the allowance, 2 nominal to order, 3 MAWP, 4 test pressure.
    std::array<QLineEdit*, 5> txt2{};
    std::array<QLabel*, 5> lbla1{};
    QPlainTextEdit* txt3 = nullptr; // formulas, checks and convention

    std::vector<AllowableRow> allowables_; // shipped and the user's, as cbo1 lists them
    std::vector<const AllowableRow*> listed_;
    std::string userTableError_;

    void CreateControls();
    void CreateConnections();
    void LoadUserTable();

    void opt1_Click(int index);
    void cbo1_Click(int index);
    void cbo2_Click(int index);
    void cmd1_Click();
    void cmd2_Click();
    void cmd3_Click();
    void men62_Click(); // 計算書を保存(&C)...

    std::optional<CodeResult> RunCheck(); // "Ans": the result shown, or the refusal told

    // 計算条件を開く / 保存 (Ctrl+O, Ctrl+S): a case file of these inputs.
    bool SaveCaseFile(const QString& path);
    CaseFile CurrentCase() const;      // the inputs and the result on show, dated now
    std::optional<std::string> shown_; // the result on show as one line, for the record
    nlohmann::json shownEntry_;        // the inputs it was made from

    void ShowCodeInputs();
    void ShowResult(const CodeResult& result);
};
