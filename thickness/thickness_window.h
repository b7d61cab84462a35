// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frm5, the plate thickness calculator. The input frame fra1 holds two groups, one per mode: the
// thick-walled group fra1_1 (a radius or diameter, a pressure, a stress) and the thin-walled group
// fra1_2 (the inner size, the internal pressure, a stress of one of four kinds, and for the
// allowable tensile stress the joint efficiency and the corrosion allowance). opt1 chooses the
// mode, and only that mode's group takes input; both groups keep their entries across a switch.
//
// The rules live in the core's ThicknessPanel: the window tells it every change of the user and
// paints its state back (which frames and controls make up an input set is the window's part).
// "Ans" runs the core's RunThickness, which checks and reads the current mode's boxes and
// computes t, d2 and d1; only when every value is there does the result frame fra2 show them,
// with a verdict when the wall belongs to the other kind of cylinder. A refused input or a
// failed calculation therefore leaves the previous results on show.
#include "common/calculator_window.h"
#include "common/messages.h"
#include "thickness/thickness_case_file.h"
#include "thickness/thickness_panel.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class NumericKeyFilter;

class ThicknessWindow : public CalculatorWindow {
    Q_OBJECT
public:
    explicit ThicknessWindow(QWidget* parent = nullptr);

private:
    friend class CalculatorWindow; // RestorePanelCase restores through the panel

    // Frames.
    QGroupBox* fra1 = nullptr;     // " 入力 "
    QGroupBox* fra2 = nullptr;     // " 結果 "
    QGroupBox* fra1_1 = nullptr;   // thick-walled group, titled by opt1(0)
    QGroupBox* fra1_2 = nullptr;   // thin-walled group, titled by opt1(1)
    QGroupBox* fra1_1_1 = nullptr; // " 径入力 "
    QGroupBox* fra1_1_2 = nullptr; // " 圧力値 "
    QGroupBox* fra1_1_3 = nullptr; // " 応力値 "
    QGroupBox* fra1_2_1 = nullptr; // " 内径入力 "
    QGroupBox* fra1_2_2 = nullptr; // " 内圧値 "
    QGroupBox* fra1_2_3 = nullptr; // " 応力値 "
    QGroupBox* fra1_2_4 = nullptr; // " 付加情報 "
    QGroupBox* Frame6 = nullptr;   // unit of the pressure
    QGroupBox* Frame8 = nullptr;   // unit of the thick-walled stress
    QGroupBox* Frame11 = nullptr;  // unit of the internal pressure
    QGroupBox* Frame13 = nullptr;  // unit of the thin-walled stress

    // Option arrays; each has a button group whose ids are the indexes.
    std::array<QRadioButton*, 2> opt1{}; // mode: thick, thin
    std::array<QRadioButton*, 2> opt2{}; // size given: outer, inner
    std::array<QRadioButton*, 2> opt3{}; // pressure given: external, internal
    std::array<QRadioButton*, 4> opt4{}; // PressureUnit of txt1(1)
    std::array<QRadioButton*, 4> opt5{}; // PressureUnit of txt1(2)
    std::array<QRadioButton*, 4> opt6{}; // PressureUnit of txt1(4)
    std::array<QRadioButton*, 4> opt7{}; // stress kind: σ, σt, σz, σa
    std::array<QRadioButton*, 4> opt8{}; // PressureUnit of txt1(5)
    QButtonGroup* opt1Group = nullptr;
    QButtonGroup* opt2Group = nullptr;
    QButtonGroup* opt3Group = nullptr;
    QButtonGroup* opt4Group = nullptr;
    QButtonGroup* opt5Group = nullptr;
    QButtonGroup* opt6Group = nullptr;
    QButtonGroup* opt7Group = nullptr;
    QButtonGroup* opt8Group = nullptr;

    QCheckBox* chk1 = nullptr; // txt1(0) holds a diameter
    QCheckBox* chk2 = nullptr; // txt1(3) holds a diameter

    // Inputs: 0 size, 1 pressure, 2 stress (thick); 3 inner size, 4 internal pressure, 5 stress,
    // 6 joint efficiency, 7 corrosion allowance (thin).
    std::array<QLineEdit*, 8> txt1{};
    std::array<QLabel*, 4> lbl1{}; // "mm", "mm", "継手効率", "腐食定数"

    QPushButton* cmd1 = nullptr; // "Ans"
    QPushButton* cmd2 = nullptr; // "Reset"
    QPushButton* cmd3 = nullptr; // "Clear" of the inputs
    QPushButton* cmd4 = nullptr; // "Clear" of the results
    QPushButton* cmd5 = nullptr; // "応力値を表から": an allowable of the materials table
    QString designTemperature_;  // the picker's last design temperature, offered again

    // Result frame: t, d2, d1 with their labels and units, and the verdict.
    std::array<QLineEdit*, 3> txt2{};
    std::array<QLabel*, 6> lbla1{};
    QLabel* lbla2 = nullptr;

    QMenu* men30 = nullptr;   // ヘルプ(&H)
    QAction* men31 = nullptr; // 公式(&F)

    NumericKeyFilter* keyFilter_ = nullptr;

    void CreateControls();
    void CreateMenus();
    void CreateConnections();

    // Handlers: each tells the panel what the user changed, then paints the panel.
    void Form_Load();
    void opt1_Click(int index);
    void opt2_Click(int index);
    void opt3_Click(int index);
    void opt4_Click(int index);
    void opt5_Click(int index);
    void opt6_Click(int index);
    void opt7_Click(int index);
    void opt8_Click(int index);
    void chk1_Click();
    void chk2_Click();
    void txt1_Change(int box);
    void cmd1_Click();
    void cmd2_Click();
    void cmd3_Click();
    void cmd4_Click();
    void cmd5_Click();
    void men31_Click();

    // Painting the panel: the input sets onto their frames and controls, the result frame only
    // when it changed.
    void ShowPanel();
    void SetThickSetEnabled(bool enabled);
    void SetThinSetEnabled(bool enabled);
    void SetEfficiencySetEnabled(bool enabled);

    // ツール(&T).
    void men61_Click() override;
    void men62_Click() override;
    bool ToolsAvailable() const override { return panel_.HasResult(); }

    // Case files.
    CaseFile CurrentCase() const override;
    void AddReview(CalculationSheet& sheet, const CaseDesign& design) const override;
    std::string RestoreCase(const CaseFile& file) override;
    // Keeps what a run of "Ans" was given, so that a saved case records its result only when
    // that result follows from the inputs saved with it.
    void Ran(const RecordedRun& run);

    // The results.
    void ShowResult(const ThicknessRunResult& result);
    void ClearResults();

    // The panel's messages come up over the painted panel.
    PaintingDialogue dialogue_{this, [this] { ShowPanel(); }};
    ThicknessPanel panel_{dialogue_};            // modes, kept entries, efficiency inputs, the run
    std::optional<ThicknessCaseInputs> ranWith_; // the inputs of the run whose result is on show
    std::vector<CaseAnswer> answers_;            // the answers that run was given
    int shownResult_ = -1;                       // the panel's result version the frame shows
};
