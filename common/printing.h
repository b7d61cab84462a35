// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing, which the windows ask for here. The work is done in the module tesvali_print
// (print/print_module.h), loaded on the first print; a module that is missing or damaged costs
// only the print, which then ends in a notice saying that nothing was printed and why.
#include <QPageLayout>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QWidget;

// Prints the image of a window's client area, as shown but without the text caret and the focus
// frame, on the default printer, at its designed physical size and at the printer's resolution,
// under a job title in words ("Tesvali 応力値計算", or plain English where the printer does not
// take UTF-8). Every failure (no printer, a server that does not answer within seconds, a job
// refused or not created, a full temporary folder) gives a notice with its reason; the window
// keeps painting meanwhile and nothing in it changes. A print told as not printed never prints:
// once the window has given up waiting, nothing more is sent and a job already created is
// cancelled; where the whole page had already gone out, the notice says it may still print.
void PrintWindow(QWidget* clientArea);

// Shows pages in Qt's print preview, modally over parent (a dialog of the given object name and
// caption), laid out as layout and painted by paint; the user prints them from there under the
// job name documentName.
void PreviewPrint(QWidget* parent, const QString& objectName, const QString& caption,
                  const QString& documentName, const QPageLayout& layout,
                  std::function<void(QPagedPaintDevice&)> paint);
