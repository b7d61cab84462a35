// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calculation sheet on paper: an A4 PDF whose text is real text in the window font's Japanese
// face, embedded, so that the page can be searched, copied and read anywhere. Where it goes is
// asked in the standard save dialog, which tests answer through a seam, as they answer message
// boxes.
#include "common/calculation_sheet.h"

#include <QString>

#include <functional>

class QWidget;

// Writes the sheet as a PDF to path, whole or not at all; false with the reason when the file cannot
// be written, and any old file stays as it was.
bool WriteSheetPdf(const CalculationSheet& sheet, const QString& path, QString* reason);

// The local time now, for a new sheet.
SheetTime SheetTimeNow();

// Asks where to save the sheet, suggesting its file name in the documents folder, and writes it
// there. Nothing happens when the user cancels; a notice tells when the file cannot be written.
void SaveCalculationSheet(QWidget* parent, const CalculationSheet& sheet);

// Shows the same pages in Qt's print preview, from which the user prints them as vector text.
void PrintCalculationSheet(QWidget* parent, const CalculationSheet& sheet);

// Test seam: while a handler is installed it answers the save dialog in place of the user. It is
// given the suggested path and returns the chosen one, or an empty text to cancel; a bare name
// gets the suffix, as the dialog gives it.
using SaveFileHandler = std::function<QString(const QString& suggestedPath)>;
void SetSaveFileHandler(SaveFileHandler handler); // an empty handler restores the real dialog
