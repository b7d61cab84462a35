#include "common/printing.h"

#include "common/messages.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

void PrintWindow(QWidget* clientArea)
{
    if (QPrinterInfo::defaultPrinter().isNull()) {
        ShowNotice(clientArea, QStringLiteral("印刷できるプリンタがありません。"));
        return;
    }
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    printer.setDocName(clientArea->window()->windowTitle());
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowNotice(clientArea, QStringLiteral("印刷を開始できませんでした。"));
        return;
    }
    // Drawn as vectors at the printer's resolution, at the size the window has on a 96 dpi screen.
    const double scale = printer.resolution() / 96.0;
    painter.scale(scale, scale);
    clientArea->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.end();
}
