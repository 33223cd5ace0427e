#pragma once
/// Checks made before a run creates anything: a run that cannot write what it
/// was asked to write stops at once, with the path, instead of after an hour.
#include <optional>
#include <string>

namespace bl {

/// Empty when `path` can be written as a file (its folder exists, it is not a
/// folder, we may write it); else why not. Never truncates an existing file,
/// and removes the file again when this made it.
std::optional<std::string> whyNotWritable(const std::string& path);

/// Empty when `dir` is (or can be made) a folder; else why not.
std::optional<std::string> whyNotAFolder(const std::string& dir);

}  // namespace bl
