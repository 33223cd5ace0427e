/*
 * Stamps each message with game time and level, then sends it to stderr and to the open file, if
 * there is one. One process-wide state holds the file, the switches and the counts per level, and
 * a mutex keeps lines written by different threads whole.
 */
#include "log.h"

#include <cstdio>
#include <mutex>

#include "engine.h"

namespace bl {

namespace {
struct LogState {
  std::FILE* file = nullptr;
  bool verbose = false;
  bool quiet = false;
  std::array<long, 4> counts{};
  std::mutex mutex;  // the game is single-threaded; audio or curl callbacks may log
};
// Built on first use, so logging also works while other static objects are still being
// constructed.
LogState& logState() {
  static LogState s;
  return s;
}
const char* levelName(LogLevel l) {
  switch (l) {
    case LogLevel::Error: return "error";
    case LogLevel::Warning: return "warning";
    case LogLevel::Info: return "info";
    case LogLevel::Diagnostic: return "diag";
  }
  return "?";
}
}  // namespace

void Log::write(LogLevel level, std::string_view text) {
  LogState& s = logState();
  std::lock_guard lock(s.mutex);
  // Counted before the stderr filter, so lines hidden by quiet or verbose settings still show up
  // in counts().
  s.counts[static_cast<int>(level)]++;
  double t = Engine::exists() ? Engine::current().time() : 0.0;
  char stamp[48];
  // A warning at 12.5 seconds starts with "[   12.500] warning ".
  std::snprintf(stamp, sizeof stamp, "[%9.3f] %-7s ", t, levelName(level));
  bool toStderr = !s.quiet && (level != LogLevel::Diagnostic || s.verbose);
  if (toStderr) std::fprintf(stderr, "%s%.*s\n", stamp, static_cast<int>(text.size()), text.data());
  if (s.file) {
    std::fprintf(s.file, "%s%.*s\n", stamp, static_cast<int>(text.size()), text.data());
    std::fflush(s.file);
  }
}

bool Log::openFile(const std::string& path) {
  LogState& s = logState();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = std::fopen(path.c_str(), "a");
  // Printed directly: logError would lock the mutex this function already holds.
  if (!s.file) std::fprintf(stderr, "cannot open log file %s\n", path.c_str());
  return s.file != nullptr;
}

void Log::closeFile() {
  LogState& s = logState();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

void Log::setVerbose(bool verbose) { logState().verbose = verbose; }
void Log::setQuiet(bool quiet) { logState().quiet = quiet; }
std::array<long, 4> Log::counts() { return logState().counts; }
void Log::resetCounts() { logState().counts = {}; }

}  // namespace bl
