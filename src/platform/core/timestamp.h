#pragma once
/// Local wall-clock time as "YYYYMMDD-HHMMSS", for file names that must not clash
/// across runs (screenshots, a store file moved aside).
#include <string>

namespace bl {

std::string localTimestamp();

}  // namespace bl
