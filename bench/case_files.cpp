// SPDX-License-Identifier: GPL-3.0-or-later
// Times the documents of one calculation in one process, as a user meets them: a stress case
// entered (thick, internal pressure, σt at the bore: p1 = 10 kgf/mm^2, d2 = 200, d1 = 100), then
// ツール > 計算書を保存 until the PDF/A sheet with its case is written (its run, title block and
// 応力分布 page included; the dialogs answered through their seams), and 計算条件を開く of the
// saved case in a fresh window until its result is on show.
// Prints one line "sheet_save_ms=.. case_open_ms=.." and exits 0, or 1.
#include "common/case_file_ui.h"
#include "common/sheet_pdf.h"
#include "common/sheet_title_dialog.h"
#include "stress/stress_window.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toLocal8Bit());
    const QString sheet = folder.filePath(QStringLiteral("sheet.pdf"));
    const QString caseFile = folder.filePath(QStringLiteral("case.tesvali"));
    SetSaveFileHandler([&sheet](const QString&) { return sheet; });
    SetSheetTitleHandler([](CaseTitleBlock& block, CaseDesign&) {
        block.subject = "benchmark";
        return true;
    });
    SetCaseFileDialogHandler([&caseFile](bool, const QString&) { return caseFile; });

    StressWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    for (const char* name : {"opt1_0", "opt2_1", "opt3_1", "opt5_1"})
        window.findChild<QRadioButton*>(QLatin1String(name))->click();
    const std::pair<const char*, const char*> texts[] = {
        {"txt4_1", "10"}, {"txt4_2", "200"}, {"txt4_3", "100"}};
    for (const auto& [name, text] : texts)
        window.findChild<QLineEdit*>(QLatin1String(name))->setText(QLatin1String(text));

    QElapsedTimer clock;
    clock.start();
    window.findChild<QAction*>(QStringLiteral("men62"))->trigger();
    const double sheetSave = clock.nsecsElapsed() / 1e6;
    if (!QFile::exists(sheet))
        return 1;
    window.findChild<QAction*>(QStringLiteral("men64"))->trigger();

    StressWindow fresh;
    fresh.show();
    if (!QTest::qWaitForWindowExposed(&fresh))
        return 1;
    clock.restart();
    fresh.findChild<QAction*>(QStringLiteral("men63"))->trigger();
    QApplication::processEvents(); // the result frame painted
    const double caseOpen = clock.nsecsElapsed() / 1e6;
    if (fresh.findChild<QLineEdit*>(QStringLiteral("txta1"))->text().isEmpty())
        return 1;
    std::printf("sheet_save_ms=%.2f case_open_ms=%.2f\n", sheetSave, caseOpen);
    return 0;
}
