// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens the window 応力分布 for a source, modally over parent. The window and Qt Charts are a
// module of their own, loaded when the window first opens: a program that never shows a profile
// never loads Charts and OpenGL, and the launcher starts as fast as before.
#include "common/dialogue.h"
#include "stress/stress_profile.h"

class QWidget;

// False when the module cannot be loaded; the dialogue has been told.
bool OpenStressProfile(QWidget* parent, const ProfileSource& source, Dialogue& dialogue);
