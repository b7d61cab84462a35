// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The print of a window's image, inside the module tesvali_print; the windows call PrintWindow
// (common/printing.h), which loads the module and comes here.
#include "common/dialogue.h"

class QWidget;

// PrintWindow's work: every failure is told through dialogue, as a notice over the window.
void PrintWindowImage(QWidget* clientArea, Dialogue& dialogue);
