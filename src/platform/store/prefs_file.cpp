#include "prefs_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

#include "journal_files.h"
#include "platform/core/log.h"
#include "platform/core/timestamp.h"

namespace bl::prefs_file {

namespace {

namespace fs = std::filesystem;

// SQLite's answer sorted into "the bytes are not a store" and "the store is fine
// but we cannot use it now". Only the first may ever move a file aside.
Verdict classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return Verdict::NotOurs;
    default: return Verdict::Unusable;
  }
}

std::string text(sqlite3_stmt* st, int column) {
  const unsigned char* t = sqlite3_column_text(st, column);
  return t ? reinterpret_cast<const char*>(t) : "";
}

struct Checker {
  sqlite3* db;
  Opened out;

  Opened failRc(const std::string& what, int rc) {
    out.verdict = classify(rc);
    out.busy = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
    out.why = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return out;
  }
  Opened notOurs(const std::string& what) {
    out.verdict = Verdict::NotOurs;
    out.why = what;
    sqlite3_close(db);
    return out;
  }
  Opened ours() {
    out.db = db;
    out.verdict = Verdict::Ours;
    return out;
  }

  int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

  // integrity_check reads every page and checks each index against its table
  // (quick_check does not: a damaged key index passed it and then answered a
  // read with another key's row). A store of a few pages checks in well under
  // a millisecond.
  Opened check() {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    if (rc != SQLITE_OK) return failRc("cannot read", rc);
    rc = sqlite3_step(st);
    std::string first = rc == SQLITE_ROW ? text(st, 0) : "";
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failRc("cannot read", rc);
    if (first != "ok") return notOurs("integrity check failed: " + first);

    // WAL with synchronous=FULL: a returned write is on disk. A read-only file
    // may refuse the switch; it is still readable, and its writes will say so.
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    return checkShape();
  }

  // Our table, or none yet (made now); anything else under our name is not ours.
  Opened checkShape() {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type FROM sqlite_master WHERE name = 'prefs'", -1, &st, nullptr);
    if (rc != SQLITE_OK) return failRc("cannot read the schema", rc);
    rc = sqlite3_step(st);
    std::string type = rc == SQLITE_ROW ? text(st, 0) : "";
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failRc("cannot read the schema", rc);
    if (rc == SQLITE_DONE) {
      rc = exec(
          "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
          " value NOT NULL)");
      if (rc != SQLITE_OK) return failRc("cannot create the table", rc);
      return ours();
    }
    if (type != "table") return notOurs("'prefs' is a " + type + ", not a table");

    std::set<std::string> columns;
    bool keyIsPrimary = false;
    rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &st, nullptr);
    if (rc != SQLITE_OK) return failRc("cannot read the table", rc);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      std::string name = text(st, 1);
      columns.insert(name);
      if (name == "key" && sqlite3_column_int(st, 5) == 1) keyIsPrimary = true;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return failRc("cannot read the table", rc);
    if (columns != std::set<std::string>{"key", "kind", "value"} || !keyIsPrimary)
      return notOurs("the table has another layout");

    // SQLite lets a non-integer primary key hold NULL; every read would trip on it.
    rc = sqlite3_prepare_v2(db, "SELECT 1 FROM prefs WHERE key IS NULL LIMIT 1", -1, &st, nullptr);
    if (rc != SQLITE_OK) return failRc("cannot read the table", rc);
    rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc == SQLITE_ROW) return notOurs("the table holds a row without a key");
    if (rc != SQLITE_DONE) return failRc("cannot read the table", rc);
    return ours();
  }
};

bool existsAny(const std::string& base) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"})
    if (fs::exists(fs::symlink_status(base + suffix, ec))) return true;
  return false;
}

// The path as a URI's path: what is not plain is percent-escaped.
std::string uriPath(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// A store that cannot be written, opened to be read. With changes in its -wal
// it is opened read-only ("mode=ro": SQLite reads the -wal through the -shm,
// read-only if need be); without, "immutable=1" reads the file alone and makes
// no journal files (SQLite would make them with the file's own read-only mode,
// and a later run that can write the file could then not write them).
Opened openForReading(const std::string& file, double busySeconds) {
  const bool changes = journalHoldsChanges(file) && journalProblem(file).empty();
  Opened last;
  for (const char* how : {"mode=ro", "immutable=1"}) {
    if (!changes && std::strcmp(how, "mode=ro") == 0) continue;
    const std::string uri = "file:" + uriPath(file) + "?" + how;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
      last = Checker{db, {}}.failRc("cannot open to read", rc);
      continue;
    }
    sqlite3_busy_timeout(db, static_cast<int>(busySeconds * 1000));
    last = checkConnection(db);
    if (last.verdict != Verdict::Unusable || last.busy) break;
  }
  if (last.verdict == Verdict::Ours) last.readOnly = true;
  return last;
}

// rename() that fails instead of replacing what is there.
bool renameNoReplace(const std::string& from, const std::string& to) {
  return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

}  // namespace

Opened openChecked(const std::string& file, double busySeconds) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) return Checker{db, {}}.failRc("cannot open", rc);
  // Another program holding the file's lock gets a moment to let go.
  sqlite3_busy_timeout(db, static_cast<int>(busySeconds * 1000));
  return checkConnection(db);
}

Opened openStore(const std::string& file, double busySeconds, bool alone) {
  const std::string problem = journalProblem(file);
  struct stat st {};
  const bool exists = stat(file.c_str(), &st) == 0;
  std::string notWritable = problem;
  if (problem.empty()) {
    if (exists && access(file.c_str(), W_OK) != 0) {
      notWritable = std::string("the file cannot be written: ") + std::strerror(errno);
    } else {
      repairJournals(file, alone);
      Opened o = openChecked(file, busySeconds);
      if (o.verdict == Verdict::Ours) o.readOnly = sqlite3_db_readonly(o.db, "main") == 1;
      if (o.verdict != Verdict::Unusable || o.busy || !exists) return o;
      notWritable = o.why;
    }
  }
  if (!exists) return Opened{nullptr, Verdict::Unusable, notWritable};
  Opened r = openForReading(file, busySeconds);
  if (r.verdict == Verdict::Ours && journalHoldsChanges(file) && !problem.empty())
    logWarning("prefs: the latest changes in ", file, "-wal cannot be read until the journal files are usable");
  r.why = r.verdict == Verdict::Ours ? notWritable : notWritable + "; reading it: " + r.why;
  return r;
}

Opened checkConnection(sqlite3* db) {
  sqlite3_extended_result_codes(db, 1);
  return Checker{db, {}}.check();
}

std::string moveAside(const std::string& file, std::string& error) {
  const std::string stem = file + ".corrupt-" + localTimestamp();
  for (int n = 1; n < 1000; ++n) {
    std::string aside = n == 1 ? stem : stem + "-" + std::to_string(n);
    if (existsAny(aside)) continue;
    if (!renameNoReplace(file, aside)) {
      if (errno == EEXIST) continue;
      error = std::strerror(errno);
      return "";
    }
    // The journal files belong to the bad file; keep them beside it.
    for (const char* suffix : {"-wal", "-shm"}) {
      std::error_code ec;
      if (fs::exists(fs::symlink_status(file + suffix, ec)) && !renameNoReplace(file + suffix, aside + suffix))
        logWarning("cannot move ", file, suffix, " beside ", aside, ": ", std::strerror(errno));
    }
    return aside;
  }
  error = "no free name";
  return "";
}

bool FolderGuard::enter(const std::string& dir, double waitSeconds) {
  release();
  std::string path = (fs::path(dir) / "brisklane.lock").string();
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);  // flock needs no write access
  if (fd_ < 0) {
    // No copy can hold a guard that cannot exist (a read-only folder without one).
    logDiag("prefs: no guard file in ", dir, " (", std::strerror(errno), ")");
    return true;
  }
  if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
  // Others run here: share it. One that is opening the store holds it alone
  // for those few milliseconds.
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
  while (flock(fd_, LOCK_SH | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= until) {
      logDiag("prefs: going on without the folder guard of ", dir);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

void FolderGuard::share() {
  if (fd_ >= 0) flock(fd_, LOCK_SH);
}

void FolderGuard::release() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the flock
  fd_ = -1;
}

}  // namespace bl::prefs_file
