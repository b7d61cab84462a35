// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one program-wide variable: true while the launcher shows its enlarged size. Cleared at start
// and again when the launcher loads; only the launcher's mouse toggle sets it.
inline bool LauncherEnlarged = false;
