/*
 * Keeps preferences in three layers: the open transaction's batch, the writes the file has not
 * taken yet, and the SQLite table. A write lands in the batch while a transaction is open,
 * otherwise in `unsaved`, and flush() moves `unsaved` into the table as one SQLite transaction.
 * Reads search the layers from newest to oldest. All of it shares the single Store, which falls
 * back to an in-memory database when no file is open or the file cannot be used.
 */
#include "prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "platform/core/log.h"
#include "prefs_file.h"

namespace bl {

namespace fs = std::filesystem;

namespace {

enum Kind { kInt = 0, kFloat = 1 };

// A double holds every int32 and every float exactly, so one field serves both kinds.
struct Entry {
  Kind kind;
  double value;
};
using Entries = std::map<std::string, Entry>;

struct Store {
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* put = nullptr;
  std::string path;
  std::string movedAside;
  prefs_file::FolderLock lock;
  Prefs::Status status = Prefs::Status::Memory;
  // Writes not on disk yet because the last attempt failed (disk full, file
  // read-only): reads see them, and every later write tries them again.
  Entries unsaved;
  Entries batch;            ///< the open Transaction's writes, stored at its commit
  uint64_t generation = 0;  ///< bumped at every open and close
  int txDepth = 0;          ///< open Transaction scopes
  bool txFailed = false;    ///< an inner scope of the batch was given up

  // Statements go before the connection, because sqlite3_close refuses to close while any remain.
  // The lock, `status` and `movedAside` are left to the caller. Raising `generation` tells
  // Transaction objects still in scope that their batch is gone.
  void finalize() {
    if (get) sqlite3_finalize(get);
    if (put) sqlite3_finalize(put);
    if (db) sqlite3_close(db);
    get = put = nullptr;
    db = nullptr;
    path.clear();
    unsaved.clear();
    batch.clear();
    ++generation;
    txDepth = 0;
    txFailed = false;
  }
};

Store& store() {
  static Store s;
  return s;
}

bool exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    logDiag("prefs: '", sql, "' failed: ", err ? err : sqlite3_errstr(rc));
    sqlite3_free(err);
    return false;
  }
  return true;
}

// The upsert also replaces `kind`, so writing a key as the other type changes its type instead of
// failing.
bool prepare(Store& s) {
  return sqlite3_prepare_v2(s.db, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &s.get, nullptr) ==
             SQLITE_OK &&
         sqlite3_prepare_v2(s.db,
                            "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"
                            " ON CONFLICT(key) DO UPDATE SET kind = ?2, value = ?3",
                            -1, &s.put, nullptr) == SQLITE_OK;
}

// finalize() empties `path`, which is how reopenIfReadOnly() recognises a store without a file.
// The folder lock, if held, stays held until close().
void openMemory(Store& s, Prefs::Status status) {
  s.finalize();
  sqlite3_open(":memory:", &s.db);
  exec(s.db,
       "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
       " value NOT NULL)");
  prepare(s);
  s.status = status;
}

Store& ready() {
  Store& s = store();
  if (!s.db) openMemory(s, Prefs::Status::Memory);
  return s;
}

bool put(Store& s, const std::string& key, const Entry& e) {
  // SQLite refuses new bindings on a statement that has been stepped and not reset.
  sqlite3_reset(s.put);
  sqlite3_bind_text(s.put, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(s.put, 2, e.kind);
  if (e.kind == kInt)
    sqlite3_bind_int64(s.put, 3, static_cast<int64_t>(e.value));
  else
    sqlite3_bind_double(s.put, 3, e.value);
  int rc = sqlite3_step(s.put);
  sqlite3_reset(s.put);
  return rc == SQLITE_DONE;
}

// A connection that was opened read-only stays so; once the file may be
// writable again, only a fresh connection can tell.
void reopenIfReadOnly(Store& s) {
  // An empty path means the store is in memory, with no file to open again.
  if (s.path.empty() || sqlite3_db_readonly(s.db, "main") != 1) return;
  prefs_file::Opened o = prefs_file::openChecked(s.path, 0);
  if (o.verdict != prefs_file::Verdict::Ours) return;
  if (sqlite3_db_readonly(o.db, "main") == 1) {
    // Still read-only: drop the new connection and carry on with the old one and its statements.
    sqlite3_close(o.db);
    return;
  }
  sqlite3_finalize(s.get);
  sqlite3_finalize(s.put);
  sqlite3_close(s.db);
  s.db = o.db;
  s.get = s.put = nullptr;
  prepare(s);
}

// Stores every unsaved write in one SQLite transaction: all reach the file, or
// all stay in memory for the next try.
bool flush(Store& s) {
  if (s.unsaved.empty()) return true;
  reopenIfReadOnly(s);
  // IMMEDIATE takes the write lock at once, so a file locked by another writer fails here, before
  // any row is put.
  bool ok = exec(s.db, "BEGIN IMMEDIATE");
  for (auto it = s.unsaved.begin(); ok && it != s.unsaved.end(); ++it) ok = put(s, it->first, it->second);
  ok = ok && exec(s.db, "COMMIT");
  if (ok) {
    s.unsaved.clear();
    if (s.status == Prefs::Status::Retrying) {
      logInfo("progress is saved again to ", s.path);
      s.status = Prefs::Status::Saving;
    }
    return true;
  }
  // Copied before the ROLLBACK, which would replace the connection's error message.
  std::string why = sqlite3_errmsg(s.db);
  // Autocommit is off only while a transaction is open. If BEGIN failed, or SQLite already rolled
  // back by itself, there is nothing to undo.
  if (!sqlite3_get_autocommit(s.db)) exec(s.db, "ROLLBACK");
  // Logs on the change to Retrying, so a disk that stays full does not add an error line at every
  // write.
  if (s.status != Prefs::Status::Retrying) {
    logError("cannot save progress to ", s.path, " (", why,
             "); it is kept for this run and saved again at the next change");
    s.status = Prefs::Status::Retrying;
  }
  return false;
}

void write(const std::string& key, Kind kind, double value) {
  Store& s = ready();
  if (s.txDepth > 0) {
    s.batch[key] = Entry{kind, value};
    return;
  }
  // Queued before the flush, so a failed attempt leaves the value readable and due for the next
  // try.
  s.unsaved[key] = Entry{kind, value};
  flush(s);
}

std::optional<double> ofKind(const Entry& e, Kind kind) {
  return e.kind == kind ? std::optional<double>(e.value) : std::nullopt;
}

// Reads a key of the given kind; nullopt when absent or of the other kind. The
// open batch and the unsaved writes come before the file.
std::optional<double> read(const std::string& key, Kind kind) {
  Store& s = ready();
  // A newer entry of the other kind ends the search with nullopt; the older value beneath it must
  // not show through.
  if (auto it = s.batch.find(key); it != s.batch.end()) return ofKind(it->second, kind);
  if (auto it = s.unsaved.find(key); it != s.unsaved.end()) return ofKind(it->second, kind);
  sqlite3_reset(s.get);
  sqlite3_bind_text(s.get, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::optional<double> out;
  if (sqlite3_step(s.get) == SQLITE_ROW && sqlite3_column_int(s.get, 0) == kind)
    out = sqlite3_column_double(s.get, 1);
  // A SELECT that has returned a row stays active, and keeps its read transaction open, until it
  // is reset.
  sqlite3_reset(s.get);
  return out;
}

// A stored integer beyond int32 (written by hand, or by another tool) reads as
// the nearest limit rather than whatever the cast would make of it.
int32_t clampToInt32(double v) {
  constexpr double lo = std::numeric_limits<int32_t>::min();
  constexpr double hi = std::numeric_limits<int32_t>::max();
  // NaN is the one value unequal to itself. It would pass through the clamp, and casting it to an
  // integer is undefined.
  if (v != v) return 0;
  return static_cast<int32_t>(std::clamp(v, lo, hi));
}

Prefs::Value toValue(const Entry& e) {
  if (e.kind == kInt) return clampToInt32(e.value);
  return static_cast<float>(e.value);
}

}  // namespace

// Takes the folder lock before touching the file, so two copies of the game do not check or move
// it at once. Each failure path ends in openMemory(), which leaves the store usable although the
// result is false.
bool Prefs::open(const std::string& dir, double lockWaitSeconds) {
  Store& s = store();
  close();
  // close() keeps this path, so it is cleared here to describe this open alone.
  s.movedAside.clear();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!s.lock.acquire(dir, lockWaitSeconds)) {
    logError("another copy of Brisklane is using ", dir, ": progress will not be saved in this run");
    openMemory(s, Status::NotSaving);
    return false;
  }
  std::string file = (fs::path(dir) / "prefs.db").string();
  prefs_file::Opened o = prefs_file::openChecked(file, lockWaitSeconds);
  if (o.verdict == prefs_file::Verdict::NotOurs) {
    std::string error;
    std::string aside = prefs_file::moveAside(file, error);
    if (aside.empty()) {
      logError("preferences file ", file, " is not a valid store (", o.why, ") and cannot be moved aside (",
               error, "); progress will not be saved in this run");
      openMemory(s, Status::NotSaving);
      return false;
    }
    s.movedAside = aside;
    logError("preferences file ", file, " was not a valid store (", o.why, "); moved to ", aside,
             " and starting with defaults");
    // The bad file has left this path, so a second try can create a new one. If that fails too,
    // the next check handles it.
    o = prefs_file::openChecked(file, lockWaitSeconds);
  }
  if (o.verdict != prefs_file::Verdict::Ours) {
    // Locked, unreadable, a full disk: the file may hold the player's progress,
    // so it stays exactly as it is.
    logError("cannot use preferences file ", file, " (", o.why,
             "); the file is kept as it is and progress will not be saved in this run");
    openMemory(s, Status::NotSaving);
    return false;
  }
  // The Store owns the connection from here, so openMemory() below closes it through finalize().
  s.db = o.db;
  s.path = file;
  if (!prepare(s)) {
    logError("prefs: cannot prepare statements: ", sqlite3_errmsg(s.db));
    openMemory(s, Status::NotSaving);
    return false;
  }
  s.status = Status::Saving;
  if (sqlite3_db_readonly(s.db, "main") == 1) {
    logError("preferences file ", file,
             " is read-only: progress is kept for this run and saved once it can be written");
    // No write has failed yet, but this state lets the first successful flush() announce the
    // recovery and switch to Saving.
    s.status = Status::Retrying;
  }
  return true;
}

void Prefs::close() {
  Store& s = store();
  // Reported first, since finalize() clears both the unsaved writes and the path. The lock is
  // released last, once the database is closed.
  if (!s.unsaved.empty()) logError(s.unsaved.size(), " change(s) could not be saved to ", s.path);
  s.finalize();
  s.lock.release();
  s.status = Status::Memory;
}

std::string Prefs::path() { return store().path; }
std::string Prefs::movedAsidePath() { return store().movedAside; }
Prefs::Status Prefs::status() { return store().status; }
size_t Prefs::unsavedCount() { return store().unsaved.size(); }

int32_t Prefs::getInt(const std::string& key) {
  auto v = read(key, kInt);
  return v ? clampToInt32(*v) : 0;
}

float Prefs::getFloat(const std::string& key) {
  auto v = read(key, kFloat);
  return v ? static_cast<float>(*v) : 0.0f;
}

void Prefs::setInt(const std::string& key, int32_t value) { write(key, kInt, value); }
void Prefs::setFloat(const std::string& key, float value) { write(key, kFloat, value); }

int32_t Prefs::addInt(const std::string& key, int64_t delta) {
  // Summed in 64 bits so the clamp sees the true result: 2147483647 plus 1 is stored as
  // 2147483647. A key holding a float counts as 0 and becomes an int.
  int64_t sum = static_cast<int64_t>(getInt(key)) + delta;
  auto value = static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  setInt(key, value);
  return value;
}

std::map<std::string, Prefs::Value> Prefs::all() {
  Store& s = ready();
  std::map<std::string, Value> out;
  prefs_file::forEachRow(s.db, [&](const char* key, int kind, double value) {
    out[key] = toValue(Entry{kind == kInt ? kInt : kFloat, value});
  });
  // Later layers overwrite earlier ones, giving the batch the last word, as in read().
  for (const Entries* layer : {&s.unsaved, &s.batch})
    for (auto& [key, e] : *layer) out[key] = toValue(e);
  return out;
}

void Prefs::clearAll() {
  Store& s = ready();
  // Pending writes must go too, or the next flush would put them back into the emptied table.
  s.unsaved.clear();
  s.batch.clear();
  exec(s.db, "DELETE FROM prefs");
}

Prefs::Transaction::Transaction() {
  // ready() may open the memory store, which raises `generation`, so it has to run before the
  // number is copied.
  Store& s = ready();
  generation_ = s.generation;
  // The outermost scope alone starts a fresh batch; a nested one adds to what is there.
  if (s.txDepth++ == 0) {
    s.batch.clear();
    s.txFailed = false;
  }
}

Prefs::Transaction::~Transaction() {
  if (!done_) finish(false);
}

bool Prefs::Transaction::commit() { return done_ ? committed_ : finish(true); }

void Prefs::Transaction::rollback() {
  if (!done_) finish(false);
}

// Ends one scope. An inner scope just lowers the depth and, if abandoned, marks the whole batch
// failed: with two scopes open, an inner rollback takes the depth from 2 to 1 and sets `txFailed`,
// and the outer commit then reaches 0 and discards everything. Until then reads still see the
// inner scope's writes.
bool Prefs::Transaction::finish(bool keep) {
  done_ = true;
  Store& s = store();
  // The store was closed or reopened under this batch: it is gone already.
  if (s.generation != generation_ || s.txDepth == 0) return committed_ = false;
  if (--s.txDepth > 0) {
    if (!keep) s.txFailed = true;
    return committed_ = keep && !s.txFailed;
  }
  Entries batch;
  // Empties the shared batch on every outcome, so reads stop seeing writes that were dropped.
  batch.swap(s.batch);
  if (!keep || s.txFailed) return committed_ = false;
  for (auto& [key, e] : batch) s.unsaved[key] = e;
  // False here means not on disk yet: the writes stay in `unsaved`, still readable, and are
  // retried at the next write.
  return committed_ = flush(s);
}

bool Prefs::transaction(const std::function<void()>& fn) {
  Transaction t;
  // If `fn` throws, the destructor of `t` rolls the batch back.
  fn();
  return t.commit();
}

// An environment variable that is set but empty counts as unset. The first source that applies is
// final: when its folder cannot be made, the result is nullopt and the later ones are not tried.
std::optional<std::string> resolveDataDir(const std::string& override) {
  fs::path dir;
  if (!override.empty()) {
    dir = override;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    dir = fs::path(xdg) / "brisklane";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    dir = fs::path(home) / ".local" / "share" / "brisklane";
  } else {
    return std::nullopt;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) return std::nullopt;
  return dir.string();
}

}  // namespace bl
