#pragma once
/// What a test learns from running the game's executable.
#include <string>

struct RunResult {
  int status;  ///< exit status; -1 when killed by a signal or the time-out
  std::string err;
};
