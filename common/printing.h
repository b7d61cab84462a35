// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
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
