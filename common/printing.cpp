// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/printing.h"

#include "common/messages.h"
#include "common/module_loader.h"
#include "modules/tesvali_print_seam.h"
#include "print/print_module.h"

#include <QWidget>

namespace {

ModuleLoader& Loader()
{
    static auto* loader =
        new ModuleLoader("tesvali_print.so", "印刷部品", TESVALI_PRINT_MODULE_IID, kPrintSeam);
    return *loader;
}

// The module's entry, or nullptr when the user has been told that nothing was printed and why.
PrintModule* Module(Dialogue& dialogue)
{
    QString notice;
    PrintModule* module = Loader().Get<PrintModule>(&notice);
    if (!module)
        dialogue.Tell(Notice(std::string(kNotPrintedText).append("\r").append(notice.toStdString())));
    return module;
}

} // namespace

void PrintWindow(QWidget* clientArea)
{
    WindowDialogue dialogue(clientArea);
    if (PrintModule* module = Module(dialogue))
        module->PrintWindow(clientArea, dialogue);
}

void PreviewPrint(QWidget* parent, const QString& objectName, const QString& caption,
                  const QString& documentName, const QPageLayout& layout,
                  std::function<void(QPagedPaintDevice&)> paint)
{
    WindowDialogue dialogue(parent);
    if (PrintModule* module = Module(dialogue))
        module->Preview(parent, {objectName, caption, documentName, layout, std::move(paint)});
}
