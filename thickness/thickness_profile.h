// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stress profile of the wall a thickness run designed: the run first, with its checks and
// messages, then the wall of its result with its pressure and the stress it was designed for.
#include "common/dialogue.h"
#include "profile/stress_profile.h"
#include "thickness/thickness_run.h"

#include <optional>

std::optional<ProfileSource> ThicknessProfileSource(const ThicknessEntry& entry, Dialogue& dialogue);
// The source of a run already made; throws CalcFailure when the designed wall cannot carry a
// profile.
ProfileSource ThicknessProfileSourceOf(const ThicknessEntry& entry, const ThicknessRunResult& result);
