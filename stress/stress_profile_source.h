// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stress profile of the wall a stress case reads: "Ans" first, with its checks and messages,
// then the wall it read, with the value it gave marked where it belongs.
#include "common/dialogue.h"
#include "profile/stress_profile.h"
#include "stress/stress_run.h"

#include <optional>

// Nothing when the run refused or failed.
std::optional<ProfileSource> StressProfileSource(const StressEntry& entry, Dialogue& dialogue);
// The source of a run already made (the sheet's, which files that run): no second run, no check
// of the thin comparison.
ProfileSource StressProfileSourceOf(const StressEntry& entry, const StressRunResult& result);
