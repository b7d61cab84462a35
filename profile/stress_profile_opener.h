// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens the window 応力分布 for a source, modally over parent. The window is a module of its own,
// loaded when the window first opens: a program that never shows a profile never maps it, and the
// launcher starts as fast as before.
#include "common/dialogue.h"
#include "profile/stress_profile.h"

#include <QPicture>
#include <QSize>

#include <optional>

class QWidget;

// False when the module cannot be loaded; the dialogue has been told.
bool OpenStressProfile(QWidget* parent, const ProfileSource& source, Dialogue& dialogue);

// The window's plot for a calculation sheet (StressProfileModule::Plot); nothing when the module
// cannot be loaded or the formulas fail, and the dialogue has been told why.
std::optional<QPicture> StressProfilePlot(const ProfileSource& source, AxialEnds ends, QSize chartSize,
                                          Dialogue& dialogue);

// Loads the module on a thread of its own once the calculator window has shown its first frame,
// so that the first opening finds it loaded and the window shows without the wait. Only the
// calculators call it: the launcher starts as before.
void PreloadStressProfile(QWidget* calculatorWindow);
