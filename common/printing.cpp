#include "common/printing.h"

#include "common/messages.h"
#include "common/window_look.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace {

constexpr double kTwipsPerInch = 1440.0;

} // namespace

void PrintWindow(QWidget* clientArea)
{
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull()) {
        ShowNotice(clientArea, QStringLiteral("印刷できるプリンタがありません。"));
        return;
    }
    QPrinter printer(defaultPrinter, QPrinter::HighResolution);
    printer.setDocName(clientArea->window()->windowTitle());
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowNotice(clientArea, QStringLiteral("印刷を開始できませんでした。"));
        return;
    }
    // The controls paint themselves onto the printer at its resolution (text and lines as
    // vectors, not a screen bitmap), scaled so that one design pixel of 15 twips is 15/1440 inch
    // on paper: the window comes out at its designed physical size.
    const double scale = printer.resolution() * kTwipsPerPixel / kTwipsPerInch;
    painter.scale(scale, scale);
    clientArea->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // Ending the painter ends the job: the page goes to the printer now.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        ShowNotice(clientArea, QStringLiteral("印刷できませんでした。"));
}
