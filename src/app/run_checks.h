#pragma once
/// Checks made before a run creates anything: a run that cannot write what it
/// was asked to write, or that was given a bad script, stops at once with one
/// line naming the fault, instead of after an hour (or after making folders).
#include <optional>
#include <string>

#include "app/options.h"
#include "app/script_runner.h"

namespace bl {

/// What the checks settled for a run that may go ahead.
struct CheckedRun {
  int startScene = -1;
  std::optional<ScriptRunner> script;  ///< read whole, its scenes known
};

/// Everything a run was asked to do: the scenes, the report and screenshot
/// paths, the data folder, the script. "" when all is well (`run` filled in),
/// else the message. Creates nothing; call once the scenes are registered.
std::string checkRun(const Options& options, CheckedRun& run);

/// Empty when `path` can be written as a regular file: its folder exists, it is
/// not there yet or is a regular file (not a folder, a device, a pipe or a
/// kernel file under /proc or /sys), and we may write it; else why not. Never
/// truncates an existing file, and removes the file again when this made it.
std::optional<std::string> whyNotWritable(const std::string& path);

/// Empty when `dir` is a folder we can make files in, or can be made one (the
/// nearest part of it that exists is such a folder); else why not. Creates
/// nothing that outlives the call (a probe file is made and removed at once).
std::optional<std::string> whyNotAFolder(const std::string& dir);

}  // namespace bl
