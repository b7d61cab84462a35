// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/calculator_window.h"

#include "common/case_file_ui.h"
#include "common/key_list.h"
#include "common/messages.h"
#include "common/printing.h"
#include "common/sheet_pdf.h"
#include "common/sheet_title_dialog.h"
#include "common/window_look.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

CalculatorWindow::CalculatorWindow(QWidget* parent, const QString& name, const QString& caption,
                                   int clientWidthTwips, int clientHeightTwips, int lineLengthTwips)
    : QDialog(parent)
{
    ApplyWindowLook(this, caption);
    setObjectName(name);
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    men10 = menuBar->addAction(QStringLiteral("終了(&X)"));
    men10->setObjectName(QStringLiteral("men10"));
    men20 = menuBar->addAction(QStringLiteral("印刷(&P)"));
    men20->setObjectName(QStringLiteral("men20"));
    connect(men10, &QAction::triggered, this, &CalculatorWindow::CloseCalculator);
    connect(men20, &QAction::triggered, this, &CalculatorWindow::PrintWindow);
    client_ = CreateClientArea(this, menuBar, clientWidthTwips, clientHeightTwips);

    // Line1: the rule under the menu bar.
    auto* line = new QFrame(client_);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setGeometry(0, 0, Twips(lineLengthTwips), 1);
}

// The launcher made this window for one showing; closing ends it and the next opening is fresh.
void CalculatorWindow::CloseCalculator()
{
    reject();
}

void CalculatorWindow::AddToolsMenu()
{
    men60 = menuBar->addMenu(QStringLiteral("ツール(&T)"));
    men60->setObjectName(QStringLiteral("men60"));
    men60->menuAction()->setObjectName(QStringLiteral("men60"));
    men61 = men60->addAction(QStringLiteral("応力分布(&G)..."));
    men61->setObjectName(QStringLiteral("men61"));
    men62 = men60->addAction(QStringLiteral("計算書を保存(&C)..."));
    men62->setObjectName(QStringLiteral("men62"));
    connect(men61, &QAction::triggered, this, [this] { men61_Click(); });
    connect(men62, &QAction::triggered, this, [this] { men62_Click(); });
    men67 = men60->addAction(QStringLiteral("計算書を印刷(&R)..."));
    men67->setObjectName(QStringLiteral("men67"));
    // The same run and sheet as 計算書を保存, to the printer.
    connect(men67, &QAction::triggered, this, [this] {
        printSheet_ = true;
        men62_Click();
        printSheet_ = false;
    });
    // Both items run the window's calculation: they are offered exactly when the panel can run it.
    connect(men60, &QMenu::aboutToShow, this, [this] {
        const bool available = ToolsAvailable();
        men61->setEnabled(available);
        men62->setEnabled(available);
        men67->setEnabled(available);
    });

    men60->addSeparator();
    const CaseFileMenuItems items = AddCaseFileItems(
        this, men60, QStringLiteral("men65"), [this](const QString& path) { OpenCaseFile(path); },
        [this](const QString& path) { SaveCaseFile(path); });
    men63 = items.open;
    men64 = items.save;
    men65 = items.recent;
}

// ---------------------------------------------------------------------------------------------
// Case files

bool CalculatorWindow::OpenCaseFile(const QString& path)
{
    WindowDialogue dialogue(this);
    std::string now;
    CaseFile file;
    const bool opened = OpenCaseFileAt(path, dialogue, [&](const CaseFile& read) {
        file = read;
        now = RestoreCase(file);
        titleBlock_ = file.titleBlock;
        design_ = file.design;
    });
    if (!opened)
        return false;
    AddRecentCaseFile(path);
    if (!file.record.result.empty() && now != file.record.result)
        dialogue.Tell(
            CaseResultChanged(QDir::toNativeSeparators(path).toStdString(), file.record.result, now));
    return true;
}

CaseFile CalculatorWindow::CaseForSaving() const
{
    CaseFile file = CurrentCase();
    file.titleBlock = titleBlock_;
    file.design = design_;
    const QDateTime moment = QDateTime::currentDateTime();
    file.record.saved = CaseTimeText(moment.date().year(), moment.date().month(), moment.date().day(),
                                     moment.time().hour(), moment.time().minute(), moment.time().second());
    return file;
}

void CalculatorWindow::SaveSheet(CalculationSheet sheet)
{
    CaseTitleBlock block = titleBlock_;
    CaseDesign design = design_;
    if (!AskSheetTitle(this, block, design, SheetAxialEnds()))
        return;
    titleBlock_ = block;
    design_ = design;
    sheet.titleBlock = block;
    AddReview(sheet, design);
    sheet.caseFile = WriteCaseFile(CaseForSaving());
    if (printSheet_)
        PrintCalculationSheet(this, sheet);
    else
        SaveCalculationSheet(this, sheet);
}

void CalculatorWindow::AddReview(CalculationSheet& sheet, const CaseDesign& design) const
{
    if (const std::optional<SheetSection> conditions = DesignSection(design))
        sheet.sections.push_back(*conditions);
}

bool CalculatorWindow::SaveCaseFile(const QString& path)
{
    const CaseFile file = CaseForSaving();
    WindowDialogue dialogue(this);
    if (!SaveCaseFileBytes(path, WriteCaseFile(file), dialogue))
        return false;
    AddRecentCaseFile(path);
    return true;
}

void CalculatorWindow::AcceptCaseFileDrops()
{
    ::AcceptCaseFileDrops(this, [this](const QString& path) { OpenCaseFile(path); });
}

void CalculatorWindow::AddKeyListItem(QMenu* help)
{
    QAction* item = help->addAction(QStringLiteral("キー操作一覧(&K)"));
    item->setObjectName(QStringLiteral("menKeys"));
    connect(item, &QAction::triggered, this, [this] { ShowKeyList(this); });
}

void CalculatorWindow::PrintWindow()
{
    ::PrintWindow(client_);
}

void CalculatorWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
