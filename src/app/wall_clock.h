#pragma once
/// Wall-clock seconds (steady, from an arbitrary start), for the run's own timings.
#include <chrono>

namespace bl {

inline double wallNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace bl
