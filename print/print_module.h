// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seam between the windows and the module tesvali_print, which holds everything that needs
// Qt's print support: the print of a window's image through the print server, and Qt's print
// preview. A start never maps that library (nor libcups, which the module loads on its first
// print); the windows load the module on the first print (common/printing.cpp) as they load
// 応力分布, with the same checks (common/module_loader.h). The IID's number changes with every
// change of this interface or of the types it passes; the metadata names the program version and
// a digest of the headers the seam passes through.
#include "common/dialogue.h"

#include <QPageLayout>
#include <QString>
#include <QtPlugin>

#include <functional>

class QPagedPaintDevice;
class QWidget;

// Pages shown in Qt's print preview, from which the user prints them.
struct PagePreview {
    QString objectName; // the dialog's
    QString caption;
    QString documentName; // the print job's
    QPageLayout layout;
    std::function<void(QPagedPaintDevice&)> paint; // paints every page, on the preview or printer
};

class PrintModule {
public:
    virtual ~PrintModule() = default;
    // What PrintWindow (common/printing.h) does; every failure is told through dialogue.
    virtual void PrintWindow(QWidget* clientArea, Dialogue& dialogue) = 0;
    // Shows the preview modally over parent and returns when it is closed.
    virtual void Preview(QWidget* parent, const PagePreview& preview) = 0;
};

#define TESVALI_PRINT_MODULE_IID "org.tesvali.Tesvali.PrintModule/1"
Q_DECLARE_INTERFACE(PrintModule, TESVALI_PRINT_MODULE_IID)
