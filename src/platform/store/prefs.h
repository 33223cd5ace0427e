#pragma once
/// The preferences store: int and float values under text keys, on SQLite.
///
/// - An absent key reads 0 / 0.0; a key read as the other type also reads 0.
/// - Every write is committed (WAL journal, synchronous=FULL) before the call
///   returns, so a later read sees it and killing the process never loses it.
/// - A file that is not a valid store is moved aside as
///   "<file>.corrupt-YYYYMMDD-HHMMSS" (never deleted), one error line is logged,
///   and the store starts empty.
/// - Until open() is called, the store lives in memory (tests, tools).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace bl {

struct Prefs {
  using Value = std::variant<int32_t, float>;

  /// Opens (creating when needed) "<dir>/prefs.db". False only when even a fresh
  /// file cannot be made; the store then stays in memory for this run.
  static bool open(const std::string& dir);
  static void close();
  /// Path of the open file ("" in memory).
  static std::string path();
  /// Where the last open() moved a bad file to ("" when it did not).
  static std::string movedAsidePath();

  static int32_t getInt(const std::string& key);
  static float getFloat(const std::string& key);
  static void setInt(const std::string& key, int32_t value);
  static void setFloat(const std::string& key, float value);
  /// Every stored key with its value (reports, tests).
  static std::map<std::string, Value> all();
  /// Empties the store (tests).
  static void clearAll();
};

/// The data directory: --data-dir when given, else $XDG_DATA_HOME/brisklane,
/// else ~/.local/share/brisklane. Created when missing.
std::optional<std::string> resolveDataDir(const std::string& override);

}  // namespace bl
