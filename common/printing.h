// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
class QWidget;

// Prints the image of a window's client area, as shown but without the text caret and the focus
// frame, on the default printer, at its designed physical size and at the printer's resolution,
// then ends the job under a plain ASCII title. Every failure (no printer, a server that does not
// answer within seconds, a job refused or not created) gives a notice with its reason; the window
// keeps painting meanwhile and nothing in it changes.
void PrintWindow(QWidget* clientArea);
