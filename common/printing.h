#pragma once
class QWidget;

// Prints the image of a window's client area, as shown, on the default printer, at its designed
// physical size and at the printer's resolution, then ends the job. Without a printer a message
// says so; the program goes on either way.
void PrintWindow(QWidget* clientArea);
