#include "log.h"

#include <sys/stat.h>

#include <cstdio>
#include <mutex>

#include "engine.h"
#include "utf8.h"

namespace bl {

namespace {
struct LogState {
  std::FILE* file = nullptr;
  std::string path;
  long fileBytes = 0;  // the file's size as this process has seen it
  bool verbose = false;
  bool quiet = false;
  std::array<long, 4> counts{};
  std::mutex mutex;  // the game is single-threaded; audio or curl callbacks may log
};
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

bool plainAscii(std::string_view text) {
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b >= 0x7f) return false;
  }
  return true;
}

void appendByteEscape(std::string& out, unsigned char b) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[b >> 4];
  out += kHex[b & 0xF];
}

long sizeOf(std::FILE* file) {
  struct stat st {};
  return file && ::fstat(::fileno(file), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

bool namesOpenFile(const std::string& path, std::FILE* file) {
  struct stat named {}, open {};
  return ::stat(path.c_str(), &named) == 0 && ::fstat(::fileno(file), &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// The file becomes <path>.1 and a fresh one starts. A second copy of the game
// on the same folder may have rotated it already (our file is then the .1):
// that copy's fresh file is joined instead of being pushed aside at once.
void rotateLocked(LogState& s) {
  const bool stillOurs = namesOpenFile(s.path, s.file);
  std::fclose(s.file);
  if (stillOurs) std::rename(s.path.c_str(), (s.path + ".1").c_str());
  s.file = std::fopen(s.path.c_str(), "a");
  if (!s.file) std::fprintf(stderr, "cannot open log file %s after rotating it\n", escapeControls(s.path).c_str());
  s.fileBytes = sizeOf(s.file);
  // A file that could not be moved aside grows on; try again a full size later.
  if (s.fileBytes >= Log::kRotateBytes) s.fileBytes = 0;
}
}  // namespace

std::string escapeControls(std::string_view text) {
  if (plainAscii(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 16);
  for (size_t at = 0; at < text.size();) {
    const size_t start = at;
    char32_t cp = 0;
    const bool valid = utf8::nextIsValid(text, at, cp);
    if (cp == '\n') {
      out += "\\n";
    } else if (cp == '\r') {
      out += "\\r";
    } else if (cp == '\t') {
      out += "\\t";
    } else if (!valid || utf8::isControl(cp)) {
      for (size_t i = start; i < at; ++i) appendByteEscape(out, static_cast<unsigned char>(text[i]));
    } else {
      out.append(text, start, at - start);
    }
  }
  return out;
}

void Log::write(LogLevel level, std::string_view text) {
  LogState& s = logState();
  std::lock_guard lock(s.mutex);
  s.counts[static_cast<int>(level)]++;
  double t = Engine::exists() ? Engine::current().time() : 0.0;
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, "[%9.3f] %-7s ", t, levelName(level));
  std::string line = stamp + escapeControls(text) + "\n";
  bool toStderr = !s.quiet && (level != LogLevel::Diagnostic || s.verbose);
  if (toStderr) std::fwrite(line.data(), 1, line.size(), stderr);
  if (s.file) {
    std::fwrite(line.data(), 1, line.size(), s.file);
    std::fflush(s.file);
    s.fileBytes += static_cast<long>(line.size());
    if (s.fileBytes >= kRotateBytes) rotateLocked(s);
  }
}

bool Log::openFile(const std::string& path) {
  LogState& s = logState();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.path = path;
  s.file = std::fopen(path.c_str(), "a");
  if (!s.file) {
    std::fprintf(stderr, "cannot open log file %s\n", escapeControls(path).c_str());
    return false;
  }
  s.fileBytes = sizeOf(s.file);
  if (s.fileBytes >= kRotateBytes) rotateLocked(s);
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
