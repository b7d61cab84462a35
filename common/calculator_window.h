// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the stress and the thickness windows share: the look, the menu bar that starts with
// men10 "終了(&X)" (close the calculator) and men20 "印刷(&P)" (print the client area), and the
// client area on which each window places its controls in twips. Both also carry the menu
// men60 "ツール(&T)", placed by each window where its menu bar has room for it, whose items work
// on the window's current calculation.
#include "common/calculation_sheet.h"
#include "common/case_file.h"

#include <QButtonGroup>
#include <QDialog>

#include <string>

class QAction;
class QMenu;
class QMenuBar;

class CalculatorWindow : public QDialog {
    Q_OBJECT
public:
    QWidget* ClientArea() const { return client_; }

    // Opens a case file into this window, as "計算条件を開く" does: a file that cannot be read
    // or restored is told, naming the file, and the window stays as it was. True when it opened.
    bool OpenCaseFile(const QString& path);
    // Saves the case as it stands to the path, atomically; a failure is told. True when saved.
    bool SaveCaseFile(const QString& path);

protected:
    CalculatorWindow(QWidget* parent, const QString& name, const QString& caption, int clientWidthTwips,
                     int clientHeightTwips, int lineLengthTwips);

    QMenuBar* menuBar = nullptr;
    QAction* men10 = nullptr; // 終了(&X)
    QAction* men20 = nullptr; // 印刷(&P)

    QMenu* men60 = nullptr;   // ツール(&T)
    QAction* men61 = nullptr; // 応力分布(&G)...: the stress state across the wall
    QAction* men62 = nullptr; // 計算書を保存(&C)...: the calculation as a sheet to file
    QAction* men63 = nullptr; // 計算条件を開く(&O)... (Ctrl+O): a case file into the window
    QAction* men64 = nullptr; // 計算条件を保存(&S)... (Ctrl+S): the inputs as a case file
    QMenu* men65 = nullptr;   // 最近使った計算条件(&F): up to eight recent case files
    QAction* men67 = nullptr; // 計算書を印刷(&R)...: the sheet's pages through the print preview

    // Option arrays act on the button that became selected (also when the program selects it,
    // and only on a real change), never on the one that lost the selection.
    template <typename Window> void ConnectOptions(QButtonGroup* group, void (Window::*handler)(int))
    {
        connect(group, &QButtonGroup::idToggled, this, [this, handler](int id, bool checked) {
            if (checked)
                (static_cast<Window*>(this)->*handler)(id);
        });
    }

    void CloseCalculator();
    void PrintWindow();
    void AddToolsMenu();
    // "キー操作一覧(&K)" at the end of the help menu: the window's keys, read from its bindings.
    void AddKeyListItem(QMenu* help);
    virtual void men61_Click() = 0;
    virtual void men62_Click() = 0;
    virtual bool ToolsAvailable() const = 0; // the panel's rule for men61 and men62

    // The case as it stands, for saving (the record's time is filled in by the window).
    virtual CaseFile CurrentCase() const = 0;
    // Validates the file's inputs for this calculator (throws CaseFileError before anything
    // changes), restores them through the panel, runs the case when the file recorded a result
    // (its questions answered from the file) and returns the result line the run gives now.
    virtual std::string RestoreCase(const CaseFile& file) = 0;
    // RestoreCase of a window that drives a panel (its panel_, dialogue_, ranWith_, answers_,
    // ShowPanel and Ran; the window befriends CalculatorWindow), as the user would: the inputs
    // read (read throws before anything changes) and put through the panel's own changes
    // (restore), then "Ans" when the file holds a result, its questions answered as they were when
    // it was saved; the result line (line) of that run.
    template <typename Window, typename Read, typename Restore, typename Line>
    static std::string RestorePanelCase(Window& window, const CaseFile& file, Read read, Restore restore,
                                        Line line)
    {
        const auto inputs = read(file);
        window.ranWith_.reset();
        window.answers_.clear();
        restore(window.panel_, inputs);
        window.ShowPanel();
        if (file.record.result.empty())
            return std::string();
        AnsweringDialogue answering(window.dialogue_, file.answers);
        window.Ran(window.panel_.RunCalculation(answering));
        window.ShowPanel();
        const auto& result = window.panel_.State().result;
        return result ? line(*result) : std::string();
    }
    // The case as it stands, dated now, as it is saved.
    CaseFile CaseForSaving() const;
    // Saves the sheet of the run just made: asks its title block and design conditions, adds the
    // calculator's review (AddReview), and carries the case file inside it.
    void SaveSheet(CalculationSheet sheet);
    // The design conditions and, where the calculator judges its result, the 判定; by default the
    // design conditions only.
    virtual void AddReview(CalculationSheet& sheet, const CaseDesign& design) const;
    // The axial assumptions the sheet's 応力分布 page can take; none (the default): no such page.
    virtual std::vector<AxialEnds> SheetAxialEnds() const { return {}; }
    bool printSheet_ = false;   // men67: the sheet that men62 makes is printed rather than saved
    CaseTitleBlock titleBlock_; // of the case opened or the last sheet, offered again
    CaseDesign design_;
    // A case file dropped anywhere on the window opens; the boxes then take no file names as
    // text. Called once the controls are made.
    void AcceptCaseFileDrops();

    // Escape would close the window and lose every input; a calculator closes only on purpose.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* client_ = nullptr;
};
