#include "prefs.h"

#include <sqlite3.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "journal_files.h"
#include "layered_values.h"
#include "platform/core/log.h"
#include "prefs_file.h"

namespace bl {

namespace fs = std::filesystem;

namespace {

using prefs_file::Entries;
using prefs_file::Entry;
using prefs_file::kFloat;
using prefs_file::kInt;

// How often a frame tries again the writes the file refused.
constexpr double kRetrySeconds = 0.25;
// Another program's lock that lasts longer than this is said in the log and
// on the menu; a shorter one (another copy saving its race) is not.
constexpr double kLockNoticeSeconds = 2.0;

double steadyNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct Store {
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* put = nullptr;
  std::string path;
  std::string movedAside;
  prefs_file::FolderGuard guard;
  Prefs::Status status = Prefs::Status::Memory;
  bool readOnly = false;  ///< the connection only reads: the file refuses writes now
  // The file's values as last read, for a read the file refuses (another
  // program's exclusive lock) or a moment with no connection at all.
  Entries known;
  // Writes not on disk yet because the last attempt failed (disk full, file
  // read-only, locked): reads see them, and they are tried again.
  Entries unsaved;
  Entries batch;            ///< the open Transaction's writes, stored at its commit
  uint64_t generation = 0;  ///< bumped at every open and close
  int txDepth = 0;          ///< open Transaction scopes
  bool txFailed = false;    ///< an inner scope of the batch was given up
  double lockedSince = -1;  ///< when writes first met another program's lock
  double lastTry = 0;       ///< when the unsaved writes were last tried

  void closeConnection() {
    if (get) sqlite3_finalize(get);
    if (put) sqlite3_finalize(put);
    if (db) sqlite3_close(db);
    get = put = nullptr;
    db = nullptr;
  }
  void finalize() {
    closeConnection();
    path.clear();
    known.clear();
    unsaved.clear();
    batch.clear();
    ++generation;
    txDepth = 0;
    txFailed = false;
    readOnly = false;
    lockedSince = -1;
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
  if (!s.db && s.path.empty()) openMemory(s, Prefs::Status::Memory);
  return s;
}

Entry rowEntry(int kind, double value) { return Entry{kind == kInt ? kInt : kFloat, value, {}}; }

// Takes over a checked connection: the game thread never waits for a lock
// (a write that meets one is kept and tried again on a later frame).
bool useConnection(Store& s, prefs_file::Opened& o) {
  s.closeConnection();
  s.db = o.db;
  s.readOnly = o.readOnly;
  if (!prepare(s)) return false;
  sqlite3_busy_timeout(s.db, 0);
  s.known.clear();
  prefs_file::forEachRow(
      s.db, [&](const char* key, int kind, double value) { s.known[key] = rowEntry(kind, value); });
  return true;
}

// The file's value of `key`; the value last read when the file refuses the read.
std::optional<Entry> fileValue(Store& s, const std::string& key) {
  if (s.get) {
    sqlite3_reset(s.get);
    sqlite3_bind_text(s.get, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(s.get);
    std::optional<Entry> out;
    if (rc == SQLITE_ROW) out = rowEntry(sqlite3_column_int(s.get, 0), sqlite3_column_double(s.get, 1));
    sqlite3_reset(s.get);
    if (rc == SQLITE_ROW) return s.known[key] = *out;
    if (rc == SQLITE_DONE) {
      s.known.erase(key);
      return std::nullopt;
    }
  }
  auto it = s.known.find(key);
  return it == s.known.end() ? std::nullopt : std::optional<Entry>(it->second);
}

bool put(Store& s, const std::string& key, const Entry& e) {
  if (!s.put) return false;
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

// A connection that only reads, once the file may take writes again: only a
// fresh connection can tell. The old one is closed first: within one process
// SQLite shares a -shm it opened read-only with every later connection.
bool becomeWritable(Store& s) {
  if (s.path.empty() || !s.readOnly) return true;
  if (access(s.path.c_str(), W_OK) != 0 || !prefs_file::journalProblem(s.path).empty()) return false;
  s.closeConnection();
  prefs_file::Opened o = prefs_file::openStore(s.path, 0, false);
  if (o.verdict != prefs_file::Verdict::Ours || !useConnection(s, o)) {
    // Not even readable now: reads go on from the values last read.
    s.closeConnection();
    s.readOnly = true;
    return false;
  }
  return !s.readOnly;
}

// Stores every unsaved write in one SQLite transaction, each addition made to
// what the file holds inside it: all reach the file, or all stay for the next try.
bool flush(Store& s) {
  if (s.unsaved.empty()) return true;
  s.lastTry = steadyNow();
  bool writable = becomeWritable(s) && s.db;
  int rc = writable ? sqlite3_exec(s.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) : SQLITE_READONLY;
  bool ok = rc == SQLITE_OK;
  Entries written;
  for (auto it = s.unsaved.begin(); ok && it != s.unsaved.end(); ++it) {
    Entry e = it->second.relative() ? prefs_file::layered(fileValue(s, it->first), it->second) : it->second;
    ok = put(s, it->first, e);
    written[it->first] = e;
  }
  if (ok) ok = (rc = sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr)) == SQLITE_OK;
  if (ok) {
    s.unsaved.clear();
    for (auto& [key, e] : written) s.known[key] = e;
    s.lockedSince = -1;
    if (s.status == Prefs::Status::Retrying) {
      logInfo("progress is saved again to ", s.path);
      s.status = Prefs::Status::Saving;
    }
    return true;
  }
  std::string why = !writable ? "the file cannot be written now" : sqlite3_errmsg(s.db);
  const bool locked = writable && (sqlite3_extended_errcode(s.db) & 0xff) == SQLITE_BUSY;
  if (writable && !sqlite3_get_autocommit(s.db)) exec(s.db, "ROLLBACK");
  if (locked) {
    // Another program (or copy of the game) is writing: a moment is normal.
    if (s.lockedSince < 0) s.lockedSince = s.lastTry;
    if (s.lastTry - s.lockedSince < kLockNoticeSeconds) return false;
    why = "another program keeps the file locked";
  }
  if (s.status != Prefs::Status::Retrying && s.status != Prefs::Status::NotSaving) {
    logError("cannot save progress to ", s.path, " (", why,
             "); it is kept for this run and saved once the file takes it");
    s.status = Prefs::Status::Retrying;
  }
  return false;
}

void write(const std::string& key, const Entry& e) {
  Store& s = ready();
  if (s.txDepth > 0) {
    s.batch[key] = e;
    return;
  }
  s.unsaved[key] = e;
  flush(s);
}

// Reads a key as the layers make it: the file, under the unsaved writes, under
// the open batch. Nullopt when absent.
std::optional<Entry> read(const std::string& key) {
  Store& s = ready();
  std::optional<Entry> v = fileValue(s, key);
  for (const Entries* layer : {&s.unsaved, &s.batch})
    if (auto it = layer->find(key); it != layer->end()) v = prefs_file::layered(v, it->second);
  return v;
}

Prefs::Value toValue(const Entry& e) {
  if (e.kind == kInt) return prefs_file::clampToInt32(e.value);
  return static_cast<float>(e.value);
}

}  // namespace

bool Prefs::open(const std::string& dir, double waitSeconds) {
  Store& s = store();
  close();
  s.movedAside.clear();
  std::error_code ec;
  fs::create_directories(dir, ec);
  const bool alone = s.guard.enter(dir, waitSeconds);
  std::string file = (fs::path(dir) / "prefs.db").string();
  prefs_file::Opened o = prefs_file::openStore(file, waitSeconds, alone);
  if (o.verdict == prefs_file::Verdict::NotOurs) {
    std::string error = "another copy of the game is using it";
    std::string aside = alone ? prefs_file::moveAside(file, error) : "";
    if (aside.empty()) {
      logError("preferences file ", file, " is not a valid store (", o.why, ") and cannot be moved aside (",
               error, "); progress will not be saved in this run");
      s.guard.share();
      openMemory(s, Status::NotSaving);
      return false;
    }
    s.movedAside = aside;
    logError("preferences file ", file, " was not a valid store (", o.why, "); moved to ", aside,
             " and starting with defaults");
    o = prefs_file::openStore(file, waitSeconds, alone);
  }
  s.guard.share();
  if (o.verdict != prefs_file::Verdict::Ours) {
    // Locked, unreadable: the file may hold the player's progress, so it stays
    // exactly as it is, and nothing of this run (which began from defaults)
    // is ever written over it.
    logError("cannot use preferences file ", file, " (", o.why,
             "); the file is kept as it is and progress will not be saved in this run");
    openMemory(s, Status::NotSaving);
    return false;
  }
  s.finalize();
  s.path = file;
  if (!useConnection(s, o)) {
    logError("prefs: cannot prepare statements: ", sqlite3_errmsg(s.db));
    openMemory(s, Status::NotSaving);
    return false;
  }
  s.status = Status::Saving;
  if (s.readOnly) {
    logError("preferences file ", file, " cannot be written (", o.why,
             "): its progress is read, and changes are kept for this run and saved once it can be written");
    s.status = Status::Retrying;
  }
  return true;
}

void Prefs::close() {
  Store& s = store();
  if (!s.unsaved.empty() && !s.path.empty()) {
    // Leaving: a lock another program holds gets a moment to go.
    if (s.db) sqlite3_busy_timeout(s.db, 1000);
    flush(s);
  }
  if (!s.unsaved.empty()) logError(s.unsaved.size(), " change(s) could not be saved to ", s.path);
  s.finalize();
  s.guard.release();
  s.status = Status::Memory;
}

void Prefs::retrySaving() {
  Store& s = store();
  if (s.unsaved.empty() || s.path.empty() || s.txDepth > 0) return;
  if (steadyNow() - s.lastTry < kRetrySeconds) return;
  flush(s);
}

bool Prefs::saveNow(double waitSeconds) {
  Store& s = store();
  if (s.unsaved.empty() || s.path.empty()) return s.unsaved.empty();
  if (s.txDepth > 0) return false;
  if (s.db) sqlite3_busy_timeout(s.db, static_cast<int>(waitSeconds * 1000.0));
  flush(s);
  if (s.db) sqlite3_busy_timeout(s.db, 0);  // the game thread never waits otherwise
  return s.unsaved.empty();
}

std::string Prefs::path() { return store().path; }
std::string Prefs::movedAsidePath() { return store().movedAside; }
Prefs::Status Prefs::status() { return store().status; }
size_t Prefs::unsavedCount() { return store().unsaved.size(); }

int32_t Prefs::getInt(const std::string& key) {
  auto v = read(key);
  return v && v->kind == kInt ? prefs_file::clampToInt32(v->value) : 0;
}

float Prefs::getFloat(const std::string& key) {
  auto v = read(key);
  return v && v->kind == kFloat ? static_cast<float>(v->value) : 0.0f;
}

void Prefs::setInt(const std::string& key, int32_t value) { write(key, Entry{kInt, double(value), {}}); }
void Prefs::setFloat(const std::string& key, float value) { write(key, Entry{kFloat, double(value), {}}); }

int32_t Prefs::addInt(const std::string& key, int64_t delta) {
  Store& s = ready();
  prefs_file::addTo(s.txDepth > 0 ? s.batch : s.unsaved, key, delta);
  if (s.txDepth == 0) flush(s);
  return getInt(key);
}

std::map<std::string, Prefs::Value> Prefs::all() {
  Store& s = ready();
  Entries merged;
  if (s.db) {
    prefs_file::forEachRow(
        s.db, [&](const char* key, int kind, double value) { merged[key] = rowEntry(kind, value); });
  } else {
    merged = s.known;
  }
  for (const Entries* layer : {&s.unsaved, &s.batch})
    for (auto& [key, e] : *layer) {
      auto it = merged.find(key);
      merged[key] = prefs_file::layered(it == merged.end() ? std::nullopt : std::optional<Entry>(it->second),
                                        e);
    }
  std::map<std::string, Value> out;
  for (auto& [key, e] : merged) out[key] = toValue(e);
  return out;
}

void Prefs::clearAll() {
  Store& s = ready();
  s.unsaved.clear();
  s.batch.clear();
  s.known.clear();
  if (s.db) exec(s.db, "DELETE FROM prefs");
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
  batch.swap(s.batch);
  if (!keep || s.txFailed) return committed_ = false;
  prefs_file::layOver(s.unsaved, batch);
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
