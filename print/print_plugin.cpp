// SPDX-License-Identifier: GPL-3.0-or-later
// The module's one entry: the plugin object Qt's loader makes, which prints a window or shows
// pages in Qt's print preview.
#include "print/print_module.h"
#include "print/window_print.h"

#include <QObject>
#include <QPrintPreviewDialog>
#include <QPrinter>

class PrintPlugin : public QObject, public PrintModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TESVALI_PRINT_MODULE_IID FILE "tesvali_print.json")
    Q_INTERFACES(PrintModule)
public:
    void PrintWindow(QWidget* clientArea, Dialogue& dialogue) override
    {
        PrintWindowImage(clientArea, dialogue);
    }
    void Preview(QWidget* parent, const PagePreview& pages) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(pages.layout);
        printer.setDocName(pages.documentName);
        QPrintPreviewDialog preview(&printer, parent);
        preview.setObjectName(pages.objectName);
        preview.setWindowTitle(pages.caption);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&pages](QPrinter* target) { pages.paint(*target); });
        preview.exec();
    }
};

#include "print_plugin.moc"
