#pragma once
/// Opening the store's file: the folder lock, the checks that decide whether a
/// file is ours, and moving a bad one aside under a name that is never reused.
/// Internal to the store.
#include <sqlite3.h>

#include <string>

namespace bl::prefs_file {

/// What opening the file found.
enum class Verdict {
  Ours,      ///< a valid store (possibly read-only): use it
  NotOurs,   ///< SQLite says not a database / corrupt, or the table has another shape
  Unusable,  ///< a valid file we cannot use now (locked, unreadable, disk full, I/O)
};

struct Opened {
  sqlite3* db = nullptr;  ///< set only for Verdict::Ours
  Verdict verdict = Verdict::Unusable;
  std::string why;  ///< SQLite's words for what went wrong
};

/// Opens `file` (creating it when missing), sets the journal and checks it,
/// waiting up to `busySeconds` for another program's lock on it.
Opened openChecked(const std::string& file, double busySeconds = 2.0);
/// The checks of openChecked() on a connection already open; takes it over
/// (closed unless the verdict is Ours).
Opened checkConnection(sqlite3* db);

/// Calls `row` for every stored value: its key, kind (0 int, 1 float) and value.
/// Rows without a key are skipped.
template <class Row>
void forEachRow(sqlite3* db, Row&& row) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs ORDER BY key", -1, &st, nullptr) != SQLITE_OK)
    return;
  while (sqlite3_step(st) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(st, 0);
    if (!key) continue;
    row(reinterpret_cast<const char*>(key), sqlite3_column_int(st, 1), sqlite3_column_double(st, 2));
  }
  sqlite3_finalize(st);
}

/// Renames `file` (and its -wal/-shm) to "<file>.corrupt-YYYYMMDD-HHMMSS", with
/// "-2", "-3"... when that name is taken; never replaces an existing file.
/// Returns the new name, or "" (with `error` set) when it could not be moved.
std::string moveAside(const std::string& file, std::string& error);

/// An exclusive lock on the data folder ("<dir>/brisklane.lock"), so a second
/// copy of the game never writes to (or moves aside) the file the first uses.
class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock() { release(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  /// Tries for up to `waitSeconds`. False when another process holds it.
  /// A folder where no lock file can be made counts as taken by nobody.
  bool acquire(const std::string& dir, double waitSeconds);
  void release();

 private:
  int fd_ = -1;
};

}  // namespace bl::prefs_file
