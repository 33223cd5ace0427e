#pragma once
#include "app/options.h"

namespace bl {

/// Runs the whole game with parsed options; returns the process exit status.
int runGame(const Options& options);

}  // namespace bl
