#pragma once
/// Writing a whole file and knowing whether it worked.
#include <string>

namespace bl {

/// Writes `bytes` to `path` (replacing it) and reports any failure on the way
/// (a full disk, a device that takes nothing): true only when every byte
/// reached the file; `error` says why not.
bool writeFileChecked(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace bl
