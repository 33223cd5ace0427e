#include "prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "platform/core/log.h"
#include "platform/core/timestamp.h"

namespace bl {

namespace fs = std::filesystem;

namespace {

enum Kind { kInt = 0, kFloat = 1 };

struct Store {
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* put = nullptr;
  std::string path;
  std::string movedAside;
  uint64_t generation = 0;  ///< bumped at every open and close
  int txDepth = 0;          ///< open Transaction scopes
  bool txFailed = false;    ///< a write or an inner scope of the batch failed

  void finalize() {
    if (get) sqlite3_finalize(get);
    if (put) sqlite3_finalize(put);
    // Closing with a batch open rolls it back: half a batch never lands.
    if (db) sqlite3_close(db);
    get = put = nullptr;
    db = nullptr;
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

// Opens the file and checks that it is a store we can use. Returns null (and
// closes) when it is not.
sqlite3* openChecked(const std::string& file, std::string& why) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 2000);
  auto fail = [&](const char* what) {
    why = std::string(what) + ": " + sqlite3_errmsg(db);
    sqlite3_close(db);
    return nullptr;
  };
  // quick_check reads every page: a garbage file fails here, not on a later read.
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK)
    return fail("not a database");
  bool ok = sqlite3_step(st) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
  sqlite3_finalize(st);
  if (!ok) return fail("integrity check failed");
  if (!exec(db, "PRAGMA journal_mode=WAL") || !exec(db, "PRAGMA synchronous=FULL"))
    return fail("cannot set journal");
  if (!exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL,"
                " kind INTEGER NOT NULL, value NOT NULL)"))
    return fail("cannot create table");
  // A table of another shape under our name is as bad as garbage.
  if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs LIMIT 1", -1, &st, nullptr) !=
      SQLITE_OK)
    return fail("unexpected table layout");
  sqlite3_finalize(st);
  return db;
}

bool prepare(Store& s) {
  return sqlite3_prepare_v2(s.db, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &s.get,
                            nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(s.db,
                            "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"
                            " ON CONFLICT(key) DO UPDATE SET kind = ?2, value = ?3",
                            -1, &s.put, nullptr) == SQLITE_OK;
}

void openMemory(Store& s) {
  s.finalize();
  sqlite3_open(":memory:", &s.db);
  exec(s.db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
             " value NOT NULL)");
  prepare(s);
  s.path.clear();
}

Store& ready() {
  Store& s = store();
  if (!s.db) openMemory(s);
  return s;
}

void write(const std::string& key, Kind kind, double value) {
  Store& s = ready();
  sqlite3_reset(s.put);
  sqlite3_bind_text(s.put, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(s.put, 2, kind);
  if (kind == kInt)
    sqlite3_bind_int(s.put, 3, static_cast<int32_t>(value));
  else
    sqlite3_bind_double(s.put, 3, value);
  int rc = sqlite3_step(s.put);
  if (rc != SQLITE_DONE) {
    logError("prefs: cannot store '", key, "': ", sqlite3_errmsg(s.db));
    if (s.txDepth > 0) s.txFailed = true;
  }
  sqlite3_reset(s.put);
}

// Reads a key of the given kind; nullopt when absent or of the other kind.
std::optional<double> read(const std::string& key, Kind kind) {
  Store& s = ready();
  sqlite3_reset(s.get);
  sqlite3_bind_text(s.get, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::optional<double> out;
  if (sqlite3_step(s.get) == SQLITE_ROW && sqlite3_column_int(s.get, 0) == kind)
    out = sqlite3_column_double(s.get, 1);
  sqlite3_reset(s.get);
  return out;
}

}  // namespace

bool Prefs::open(const std::string& dir) {
  Store& s = store();
  s.finalize();
  s.movedAside.clear();
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::string file = (fs::path(dir) / "prefs.db").string();
  std::string why;
  sqlite3* db = openChecked(file, why);
  if (!db) {
    std::string aside = file + ".corrupt-" + localTimestamp();
    fs::rename(file, aside, ec);
    if (ec) {
      logError("preferences file ", file, " is unusable (", why, ") and cannot be moved aside (",
               ec.message(), "); playing with defaults in memory");
      openMemory(s);
      return false;
    }
    // The journal files belong to the bad file; keep them beside it.
    for (const char* suffix : {"-wal", "-shm"}) {
      if (fs::exists(file + suffix)) fs::rename(file + suffix, aside + suffix, ec);
    }
    s.movedAside = aside;
    logError("preferences file ", file, " was not a valid store (", why, "); moved to ", aside,
             " and starting with defaults");
    db = openChecked(file, why);
    if (!db) {
      logError("cannot create preferences file ", file, ": ", why);
      openMemory(s);
      return false;
    }
  }
  s.db = db;
  s.path = file;
  if (!prepare(s)) {
    logError("prefs: cannot prepare statements: ", sqlite3_errmsg(db));
    openMemory(s);
    return false;
  }
  return true;
}

void Prefs::close() {
  Store& s = store();
  s.finalize();
  s.path.clear();
}

std::string Prefs::path() { return store().path; }
std::string Prefs::movedAsidePath() { return store().movedAside; }

namespace {
// A stored integer beyond int32 (written by hand, or by another tool) reads as
// the nearest limit rather than whatever the cast would make of it.
int32_t clampToInt32(double v) {
  constexpr double lo = std::numeric_limits<int32_t>::min();
  constexpr double hi = std::numeric_limits<int32_t>::max();
  if (!(v == v)) return 0;
  return static_cast<int32_t>(std::clamp(v, lo, hi));
}
}  // namespace

int32_t Prefs::getInt(const std::string& key) {
  auto v = read(key, kInt);
  return v ? clampToInt32(*v) : 0;
}

int32_t Prefs::addInt(const std::string& key, int64_t delta) {
  int64_t sum = static_cast<int64_t>(getInt(key)) + delta;
  int32_t value = static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                          std::numeric_limits<int32_t>::max()));
  setInt(key, value);
  return value;
}

float Prefs::getFloat(const std::string& key) {
  auto v = read(key, kFloat);
  return v ? static_cast<float>(*v) : 0.0f;
}

void Prefs::setInt(const std::string& key, int32_t value) { write(key, kInt, value); }
void Prefs::setFloat(const std::string& key, float value) { write(key, kFloat, value); }

std::map<std::string, Prefs::Value> Prefs::all() {
  Store& s = ready();
  std::map<std::string, Value> out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(s.db, "SELECT key, kind, value FROM prefs ORDER BY key", -1, &st,
                         nullptr) != SQLITE_OK)
    return out;
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (sqlite3_column_int(st, 1) == kInt)
      out[key] = clampToInt32(sqlite3_column_double(st, 2));
    else
      out[key] = static_cast<float>(sqlite3_column_double(st, 2));
  }
  sqlite3_finalize(st);
  return out;
}

void Prefs::clearAll() { exec(ready().db, "DELETE FROM prefs"); }

Prefs::Transaction::Transaction() {
  Store& s = ready();
  generation_ = s.generation;
  if (s.txDepth++ == 0) {
    // IMMEDIATE takes the write lock now, so the commit cannot meet a busy file
    // after half the batch was computed from reads inside it.
    s.txFailed = !exec(s.db, "BEGIN IMMEDIATE");
    if (s.txFailed) logError("prefs: cannot begin a transaction: ", sqlite3_errmsg(s.db));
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
  bool failed = s.txFailed || !keep;
  s.txFailed = false;
  if (!failed && exec(s.db, "COMMIT")) return committed_ = true;
  if (keep) logError("prefs: a batch of writes could not be stored: ", sqlite3_errmsg(s.db));
  if (!sqlite3_get_autocommit(s.db)) exec(s.db, "ROLLBACK");
  return committed_ = false;
}

bool Prefs::transaction(const std::function<void()>& fn) {
  Transaction t;
  fn();
  return t.commit();
}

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
