// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work a window's first frame does not need waits until that frame is painted: then it runs on the
// event loop, once, while the user looks at the window.
#include <functional>

class QWidget;

// Nothing runs when the window is destroyed before it paints.
void AfterFirstPaint(QWidget* window, std::function<void()> action);
