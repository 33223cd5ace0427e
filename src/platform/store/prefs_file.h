#pragma once
/// Opening the store's file: the folder guard, the checks that decide whether a
/// file is ours, reading one that cannot be written, and moving a bad one aside
/// under a name that is never reused. Internal to the store.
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
  std::string why;        ///< what went wrong (SQLite's words, or ours)
  bool readOnly = false;  ///< Ours, but opened only to read: the file refuses writes now
  bool busy = false;      ///< Unusable because another program holds the file's lock
};

/// Opens `file` (creating it when missing), sets the journal and checks it,
/// waiting up to `busySeconds` for another program's lock on it.
Opened openChecked(const std::string& file, double busySeconds = 2.0);

/// Opens the store as well as it can be: for writing (after repairing its
/// journal files, see repairJournals), else, when the file is there but cannot
/// be written (read-only file or mount, full disk, a journal that is not a
/// file), read-only so the player's progress is still read (`readOnly` set;
/// `why` says why it cannot be written). A read-only run opens it so that it
/// leaves no journal files behind. `alone`: no other copy has the folder.
Opened openStore(const std::string& file, double busySeconds, bool alone);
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

/// Who else has the data folder open ("<dir>/brisklane.lock", flock). Copies
/// of the game share the store itself: SQLite's WAL locking lets each write
/// its own transactions to one file. What SQLite cannot guard is what happens
/// to the files outside a connection: moving a bad file aside (another copy
/// would go on writing to the moved file, and its races would be lost) and
/// replacing or removing journal files (another copy maps the -shm). Those are
/// done only while the guard is held alone; every copy holds it shared for its
/// whole run, so it is held alone only by a copy that finds no other running.
class FolderGuard {
 public:
  FolderGuard() = default;
  ~FolderGuard() { release(); }
  FolderGuard(const FolderGuard&) = delete;
  FolderGuard& operator=(const FolderGuard&) = delete;
  /// Takes the guard alone when no other copy holds it, else shared (waiting
  /// up to `waitSeconds` for a copy that is opening the store right now).
  /// True when held alone. A folder where no guard file can be made is shared.
  bool enter(const std::string& dir, double waitSeconds);
  /// From alone to shared, once the store is open.
  void share();
  void release();

 private:
  int fd_ = -1;
};

}  // namespace bl::prefs_file
