#pragma once
/// The engine log: levels error, warning, info and diagnostic; each line carries
/// the game time. Lines go to stderr (diagnostic lines only when verbose) and,
/// once a file is opened, to that file (all levels).
///
///   logInfo("scene ", index, " loaded in ", ms, " ms");
///
/// One entry is one line: the text of an entry is written through
/// escapeControls(), so outside text (a server's answer, a file, a flag) can
/// neither start a line of its own nor send escape sequences to a terminal.
/// The file rotates: past kRotateBytes it becomes `<file>.1` (the one before is
/// dropped) and a fresh file starts.
#include <array>
#include <sstream>
#include <string>
#include <string_view>

namespace bl {

enum class LogLevel { Error = 0, Warning = 1, Info = 2, Diagnostic = 3 };

struct Log {
  static void write(LogLevel level, std::string_view text);
  /// Size at which the log file rotates (bytes).
  static constexpr long kRotateBytes = 1 << 20;
  /// Opens (appends to) the log file, rotating it first when it is already past
  /// kRotateBytes; false with a line on stderr when it cannot.
  static bool openFile(const std::string& path);
  static void closeFile();
  static void setVerbose(bool verbose);
  /// Lines written since start (or the last resetCounts) per level.
  static std::array<long, 4> counts();
  static void resetCounts();
  /// Silences stderr (tests that provoke errors on purpose); the file and counts go on.
  static void setQuiet(bool quiet);
};

/// `text` with every control character (C0, DEL, C1) and every byte that is not
/// part of valid UTF-8 written as an escape: \n, \r, \t, else \xNN for each
/// byte. Printable ASCII and valid UTF-8 text stay as they are.
std::string escapeControls(std::string_view text);

namespace detail {
template <class... Args>
std::string concat(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}
}  // namespace detail

template <class... Args>
void logError(const Args&... args) {
  Log::write(LogLevel::Error, detail::concat(args...));
}
template <class... Args>
void logWarning(const Args&... args) {
  Log::write(LogLevel::Warning, detail::concat(args...));
}
template <class... Args>
void logInfo(const Args&... args) {
  Log::write(LogLevel::Info, detail::concat(args...));
}
template <class... Args>
void logDiag(const Args&... args) {
  Log::write(LogLevel::Diagnostic, detail::concat(args...));
}

}  // namespace bl
