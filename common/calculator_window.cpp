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
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

namespace {
// The one local file a drag carries, or an empty text.
QString DraggedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return QString();
    return data->urls().front().toLocalFile();
}
} // namespace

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
    men63 = men60->addAction(QStringLiteral("計算条件を開く(&O)..."));
    men63->setObjectName(QStringLiteral("men63"));
    men63->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    men64 = men60->addAction(QStringLiteral("計算条件を保存(&S)..."));
    men64->setObjectName(QStringLiteral("men64"));
    men64->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    men65 = men60->addMenu(QStringLiteral("最近使った計算条件(&F)"));
    men65->setObjectName(QStringLiteral("men65"));
    men65->menuAction()->setObjectName(QStringLiteral("men65"));
    // The shortcuts work while the menu is closed too.
    addAction(men63);
    addAction(men64);
    connect(men63, &QAction::triggered, this, &CalculatorWindow::men63_Click);
    connect(men64, &QAction::triggered, this, &CalculatorWindow::men64_Click);
    // The settings are read when the menu opens, not while the window is being made.
    connect(men60, &QMenu::aboutToShow, this, &CalculatorWindow::ShowRecentFiles);
    men65->setEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// Case files

QString CalculatorWindow::CaseFileBaseName() const
{
    return QStringLiteral("計算条件_") + windowTitle() + QLatin1Char('.') + QLatin1String(kCaseFileSuffix);
}

void CalculatorWindow::men63_Click()
{
    const QString path = AskCaseFileToOpen(this);
    if (!path.isEmpty())
        OpenCaseFile(path);
}

void CalculatorWindow::men64_Click()
{
    const QString path = AskCaseFileToSave(this, CaseFileBaseName());
    if (!path.isEmpty())
        SaveCaseFile(path);
}

void CalculatorWindow::ShowRecentFiles()
{
    men65->clear();
    const QStringList files = RecentCaseFiles();
    for (int i = 0; i < files.size(); ++i) {
        QAction* item =
            men65->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(files[i]).fileName()));
        item->setObjectName(QStringLiteral("men65_%1").arg(i));
        item->setToolTip(QDir::toNativeSeparators(files[i]));
        item->setStatusTip(QDir::toNativeSeparators(files[i]));
        const QString path = files[i];
        connect(item, &QAction::triggered, this, [this, path] { OpenCaseFile(path); });
    }
    men65->setEnabled(!files.isEmpty());
}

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
    setAcceptDrops(true);
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->installEventFilter(this);
}

void CalculatorWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DraggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CalculatorWindow::dropEvent(QDropEvent* event)
{
    const QString path = DraggedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    OpenCaseFile(path);
}

bool CalculatorWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A box would take a dropped file's name as typed text; the window opens the file instead.
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (!DraggedFile(static_cast<QDropEvent*>(event)->mimeData()).isEmpty()) {
            static_cast<QDropEvent*>(event)->acceptProposedAction();
            return true;
        }
        break;
    case QEvent::Drop:
        if (!DraggedFile(static_cast<QDropEvent*>(event)->mimeData()).isEmpty()) {
            dropEvent(static_cast<QDropEvent*>(event));
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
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
