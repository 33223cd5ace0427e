// The store under every kind of bad file: a file that is not a store is moved
// aside (never over an earlier one); a valid store that cannot be used now is
// kept exactly as it is, the game says so, and what it could not write is
// kept for the run and saved once the file takes writes again.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <random>
#include <sched.h>
#include <sys/resource.h>
#include <csignal>

#include "platform/store/prefs.h"
#include "store/child_process.h"
#include "store/store_fixture.h"

namespace bl {
namespace {

namespace fs = std::filesystem;
using test::ChildChecks;
using test::inChild;
using Status = Prefs::Status;

constexpr int32_t kMoney = 1234;
// The engine's tests do not see the game's key list; any names serve.
namespace keys {
constexpr const char* TotalScore = "totalScore";
constexpr const char* GameMode = "GameMode";
constexpr const char* SelectedCar = "selected_car";
constexpr const char* GroundNameIndex = "GroundNameIndex";
}  // namespace keys

std::string readAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeAll(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<fs::path> asideFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".corrupt-") != std::string::npos &&
        e.path().extension() != ".db-wal" && e.path().string().find("-shm") == std::string::npos &&
        e.path().string().find("-wal") == std::string::npos)
      out.push_back(e.path());
  return out;
}

class StoreFaults : public PrefsFile {
 public:
  // A valid store holding the player's money, closed.
  void makeStore() {
    ASSERT_TRUE(Prefs::open(dir_.string()));
    Prefs::setInt(keys::TotalScore, kMoney);
    Prefs::close();
  }
  // A journal file the store's owner cannot write breaks every later run.
  void expectNoUnwritableJournal() {
    for (const char* suffix : {"-wal", "-shm"}) {
      struct stat st {};
      if (lstat((file() + suffix).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        EXPECT_NE(st.st_mode & S_IWUSR, 0u) << suffix << " left unwritable";
      }
    }
  }
  // Replaces the store's table by `schema` (SQL run on the file).
  void reshape(const std::string& schema) {
    makeStore();
    ASSERT_TRUE(sql("DROP TABLE prefs; " + schema));
  }
};

struct BadFileCase {
  const char* name;
  std::function<void(StoreFaults&)> damage;
};

TEST_F(StoreFaults, FilesThatAreNotAStoreAreMovedAsideAndTheGameGoesOn) {
  std::mt19937 rng(7);
  std::string random(20000, '\0');
  for (char& c : random) c = static_cast<char>(rng());
  const BadFileCase cases[] = {
      {"random bytes", [&](StoreFaults& t) { writeAll(t.file(), random); }},
      {"truncated store",
       [](StoreFaults& t) {
         t.makeStore();
         ASSERT_TRUE(t.sql("CREATE TABLE pad(x); INSERT INTO pad VALUES(randomblob(20000));"));
         fs::resize_file(t.file(), 4096);
       }},
      {"another format",
       [](StoreFaults& t) { writeAll(t.file(), "\x89PNG\r\n\x1a\n" + std::string(4000, 'p')); }},
      {"header and garbage",
       [&](StoreFaults& t) { writeAll(t.file(), std::string("SQLite format 3\0", 16) + random); }},
      {"table without our columns", [](StoreFaults& t) { t.reshape("CREATE TABLE prefs(a, b);"); }},
      {"key that is no key",
       [](StoreFaults& t) {
         t.reshape(
             "CREATE TABLE prefs(key TEXT, kind, value); INSERT INTO prefs VALUES('a',0,1);"
             "INSERT INTO prefs VALUES('a',0,2);");
       }},
      {"a view under our name",
       [](StoreFaults& t) { t.reshape("CREATE VIEW prefs AS SELECT 'k' AS key, 0 AS kind, 1 AS value;"); }},
      // Passes a quick check, but its key index points "fuzzed" at another row.
      {"key index that disagrees with its table",
       [](StoreFaults& t) { fs::copy_file(BL_SOURCE_DIR "/tests/store/data/index_mismatch.db", t.file()); }},
      {"NULL keys",
       [](StoreFaults& t) {
         t.reshape(
             "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind, value);"
             "INSERT INTO prefs VALUES(NULL, 0, 5); INSERT INTO prefs VALUES('totalScore', 0, 9);");
       }},
  };
  for (const BadFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::close();
    for (auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    c.damage(*this);
    std::string bad = readAll(file());
    Prefs::open(dir_.string());
    std::string aside = Prefs::movedAsidePath();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(readAll(aside), bad) << "the bad file is kept byte for byte";
    EXPECT_EQ(Prefs::status(), Status::Saving);
    EXPECT_EQ(Prefs::getInt(keys::TotalScore), 0);
    Prefs::all();  // reading everything must not trip on what was there
    Prefs::setInt(keys::TotalScore, 5);
    Prefs::close();
    ASSERT_TRUE(Prefs::open(dir_.string()));
    EXPECT_TRUE(Prefs::movedAsidePath().empty());
    EXPECT_EQ(Prefs::getInt(keys::TotalScore), 5);
  }
}

// Two bad files moved in the same second both survive, under different names.
TEST_F(StoreFaults, MovedAsideFilesNeverOverwriteEachOther) {
  std::vector<std::string> contents;
  for (int i = 0; i < 3; ++i) {
    Prefs::close();
    contents.push_back("not a store, number " + std::to_string(i) + std::string(3000, 'z'));
    writeAll(file(), contents.back());
    // A wal left beside an earlier moved file must not be taken over either.
    Prefs::open(dir_.string());
    ASSERT_FALSE(Prefs::movedAsidePath().empty());
  }
  auto files = asideFiles(dir_);
  ASSERT_EQ(files.size(), 3u);
  std::vector<std::string> kept;
  for (auto& f : files) kept.push_back(readAll(f.string()));
  std::sort(kept.begin(), kept.end());
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(kept, contents);
}

struct KeptFileCase {
  const char* name;
  std::function<void(StoreFaults&)> damage;  ///< after makeStore()
  std::function<void(StoreFaults&)> repair;
  Status status;  ///< after open
  int32_t money;  ///< what the game reads
  bool asNobody = false;
};

// Valid stores that cannot be used as they are: never moved, never changed.
TEST_F(StoreFaults, ValidStoresThatCannotBeUsedAreKept) {
  sqlite3* holder = nullptr;
  const KeptFileCase cases[] = {
      {"locked by another program",
       [&](StoreFaults& t) {
         sqlite3_open(t.file().c_str(), &holder);
         ASSERT_EQ(sqlite3_exec(holder,
                                "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                                "UPDATE prefs SET value = value;",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK);
       },
       [&](StoreFaults&) {
         sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
         sqlite3_close(holder);
       },
       Status::NotSaving, 0},
      // The file is read; its writes wait until the journal is a file again.
      {"journal that is a folder", [](StoreFaults& t) { fs::create_directory(t.file() + "-wal"); },
       [](StoreFaults& t) { fs::remove(t.file() + "-wal"); }, Status::Retrying, kMoney},
      {"shared-memory file that is a folder", [](StoreFaults& t) { fs::create_directory(t.file() + "-shm"); },
       [](StoreFaults& t) { fs::remove(t.file() + "-shm"); }, Status::Retrying, kMoney},
      {"shared-memory file that is a link",
       [](StoreFaults& t) { fs::create_symlink(t.dir_ / "elsewhere", t.file() + "-shm"); },
       [](StoreFaults& t) { fs::remove(t.file() + "-shm"); }, Status::Retrying, kMoney},
      {"no read permission", [](StoreFaults& t) { chmod(t.file().c_str(), 0200); },
       [](StoreFaults& t) { chmod(t.file().c_str(), 0644); }, Status::NotSaving, 0, true},
      {"read-only file",
       [](StoreFaults& t) {
         chmod(t.dir_.c_str(), 0777);
         chmod(t.file().c_str(), 0444);
       },
       [](StoreFaults& t) { chmod(t.file().c_str(), 0666); }, Status::Retrying, kMoney, true},
      // A read-only mount as a user sees it: neither the file nor the folder takes writes.
      {"read-only folder",
       [](StoreFaults& t) {
         chmod(t.file().c_str(), 0444);
         chmod(t.dir_.c_str(), 0555);
       },
       [](StoreFaults& t) {
         chmod(t.dir_.c_str(), 0755);
         chmod(t.file().c_str(), 0644);
       },
       Status::Retrying, kMoney, true},
  };
  for (const KeptFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::close();
    for (auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    makeStore();
    c.damage(*this);
    std::string before = readAll(file());
    std::string failures = inChild(
        [&](ChildChecks& check) {
          Prefs::open(dir_.string(), 0.2);
          check.expect(Prefs::movedAsidePath().empty(), "moved aside");
          check.expect(Prefs::status() == c.status,
                       "status " + std::to_string(static_cast<int>(Prefs::status())));
          check.expect(Prefs::getInt(keys::TotalScore) == c.money,
                       "money " + std::to_string(Prefs::getInt(keys::TotalScore)));
          // The game goes on: a write reads back in this run.
          Prefs::setInt(keys::GameMode, 1);
          check.expect(Prefs::getInt(keys::GameMode) == 1, "a write in this run was lost");
          Prefs::close();
        },
        c.asNobody);
    EXPECT_EQ(failures, "");
    EXPECT_TRUE(asideFiles(dir_).empty());
    expectNoUnwritableJournal();
    c.repair(*this);
    EXPECT_EQ(readAll(file()), before) << "the kept file changed";
    ASSERT_TRUE(Prefs::open(dir_.string()));
    EXPECT_EQ(Prefs::getInt(keys::TotalScore), kMoney) << "the player's money is gone";
  }
}

// A read-only file: its money is read, changes live in memory, and the first
// write after the file becomes writable saves all of them.
TEST_F(StoreFaults, WritesRefusedByTheFileAreSavedOnceItTakesThem) {
  makeStore();
  chmod(dir_.c_str(), 0777);
  // Owned by the child's user, so the child itself can make it writable again.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(file().c_str(), test::kNobody, test::kNobody), 0);
  }
  chmod(file().c_str(), 0444);
  std::string failures = inChild(
      [&](ChildChecks& check) {
        Prefs::open(dir_.string());
        check.expect(Prefs::status() == Status::Retrying, "read-only file not noticed");
        Prefs::addInt(keys::TotalScore, 100);
        Prefs::Transaction t;
        Prefs::setInt(keys::GameMode, 1);
        Prefs::setInt(keys::SelectedCar, 2);
        check.expect(!t.commit(), "a refused batch reported as stored");
        check.expect(Prefs::unsavedCount() == 3, "unsaved writes not kept");
        check.expect(Prefs::getInt(keys::TotalScore) == kMoney + 100, "kept write not read");
        // The player makes the store writable; nothing else.
        chmod(file().c_str(), 0644);
        Prefs::setInt(keys::GroundNameIndex, 3);
        check.expect(Prefs::status() == Status::Saving, "not saving once writable");
        check.expect(Prefs::unsavedCount() == 0, "kept writes not saved");
        Prefs::close();
      },
      true);
  EXPECT_EQ(failures, "");
  ASSERT_TRUE(Prefs::open(dir_.string()));
  EXPECT_EQ(Prefs::getInt(keys::TotalScore), kMoney + 100);
  EXPECT_EQ(Prefs::getInt(keys::GameMode), 1);
  EXPECT_EQ(Prefs::getInt(keys::SelectedCar), 2);
  EXPECT_EQ(Prefs::getInt(keys::GroundNameIndex), 3);
}

// Leaves the store with changes in its -wal and its -shm beside it, as a run
// that was killed leaves them: money `money` is only in the -wal.
void leaveJournal(const std::string& file, int32_t money) {
  pid_t pid = fork();
  if (pid == 0) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
    std::string sql = "UPDATE prefs SET value = " + std::to_string(money) + " WHERE key = 'totalScore'";
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    _exit(rc == SQLITE_OK ? 0 : 1);  // no close: the journal stays
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(fs::exists(file + "-wal") && fs::exists(file + "-shm"));
}

// Hands the store's files to the user the child runs as (when root), so that
// user's file modes are what counts.
void giveToChildUser(const fs::path& dir) {
  chmod(dir.c_str(), 0777);
  if (geteuid() != 0) return;
  for (auto& e : fs::directory_iterator(dir))
    ASSERT_EQ(chown(e.path().c_str(), test::kNobody, test::kNobody), 0);
}

struct JournalCase {
  const char* name;
  std::function<void(StoreFaults&)> setup;  ///< after makeStore()
  int32_t money;                            ///< what the next run reads
  bool needsRoot = false;                   ///< a file of another user
};

// Whatever a run left beside the store, the next run that can write the file
// saves again: journal files it cannot write are made writable, replaced or
// removed, and their changes are kept.
TEST_F(StoreFaults, JournalFilesLeftUnwritableAreRepaired) {
  const JournalCase cases[] = {
      {"a read-only run, then the file made writable",
       [](StoreFaults& t) {
         giveToChildUser(t.dir_);
         chmod(t.file().c_str(), 0444);
         std::string failures = inChild(
             [&](ChildChecks& check) {
               Prefs::open(t.dir_.string());
               check.expect(Prefs::status() == Status::Retrying, "read-only file not noticed");
               check.expect(Prefs::getInt(keys::TotalScore) == kMoney, "money not read");
               Prefs::addInt(keys::TotalScore, 100);  // lost: this run never could write
               Prefs::close();
             },
             true);
         EXPECT_EQ(failures, "");
         t.expectNoUnwritableJournal();
         chmod(t.file().c_str(), 0644);  // what the player does; nothing else
       },
       kMoney},
      {"journal files an older run left read-only",
       [](StoreFaults& t) {
         leaveJournal(t.file(), kMoney + 7);
         giveToChildUser(t.dir_);
         for (const char* suffix : {"-wal", "-shm"}) chmod((t.file() + suffix).c_str(), 0444);
       },
       kMoney + 7},
      {"journal files of another user",
       [](StoreFaults& t) {
         leaveJournal(t.file(), kMoney + 9);
         giveToChildUser(t.dir_);
         for (const char* suffix : {"-wal", "-shm"}) {
           ASSERT_EQ(chown((t.file() + suffix).c_str(), 0, 0), 0);
           chmod((t.file() + suffix).c_str(), 0444);
         }
       },
       kMoney + 9, true},
  };
  for (const JournalCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && geteuid() != 0) continue;
    Prefs::close();
    for (auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    makeStore();
    c.setup(*this);
    std::string failures = inChild(
        [&](ChildChecks& check) {
          Prefs::open(dir_.string());
          check.expect(Prefs::status() == Status::Saving,
                       "not saving: status " + std::to_string(static_cast<int>(Prefs::status())));
          check.expect(Prefs::getInt(keys::TotalScore) == c.money,
                       "money " + std::to_string(Prefs::getInt(keys::TotalScore)));
          Prefs::addInt(keys::TotalScore, 10);
          check.expect(Prefs::unsavedCount() == 0, "a race result was not saved");
          Prefs::close();
        },
        true);
    EXPECT_EQ(failures, "");
    ASSERT_TRUE(Prefs::open(dir_.string()));
    EXPECT_EQ(Prefs::getInt(keys::TotalScore), c.money + 10);
    EXPECT_TRUE(asideFiles(dir_).empty());
  }
}

// A disk that is full before the game starts: the progress is read and shown,
// and what the run earns lands once there is room. Needs a mount namespace.
TEST_F(StoreFaults, FullDiskAtStartStillReadsTheProgress) {
  makeStore();
  std::string failures = inChild([&](ChildChecks& check) {
    const std::string dir = dir_.string();
    const std::string stored = readAll(file());
    if (!(unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
          mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") == 0)) {
      check.expect(false, "SKIP");
      return;
    }
    writeAll(file(), stored);
    {
      std::ofstream fill(dir + "/fill", std::ios::binary);
      std::string block(4096, 'f');
      while (fill.write(block.data(), block.size()).flush()) {
      }
    }
    Prefs::open(dir);
    check.expect(Prefs::status() == Status::Retrying, "a full disk went unnoticed");
    check.expect(Prefs::getInt(keys::TotalScore) == kMoney, "money not read");
    Prefs::addInt(keys::TotalScore, 3572);
    check.expect(Prefs::getInt(keys::TotalScore) == kMoney + 3572, "the kept write is not read");
    fs::remove(dir + "/fill");
    check.expect(test::retryUntilSaved(5.0), "the kept write never landed");
    check.expect(Prefs::status() == Status::Saving, "not saving once there is room");
    Prefs::close();
    Prefs::open(dir);
    check.expect(Prefs::getInt(keys::TotalScore) == kMoney + 3572, "kept write not saved");
    Prefs::close();
  });
  if (failures == "SKIP\n") GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(failures, "");
}

// A full disk: a small tmpfs in a mount namespace of a child where the machine
// allows it, else a file-size limit on the child.
TEST_F(StoreFaults, FullDiskKeepsTheFileAndSavesOnceThereIsRoom) {
  makeStore();
  std::string failures = inChild([&](ChildChecks& check) {
    const std::string dir = dir_.string();
    const std::string stored = readAll(file());
    bool tmpfs = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                 mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") == 0;
    if (tmpfs) writeAll(file(), stored);
    Prefs::open(dir);
    check.expect(Prefs::status() == Status::Saving, "store not opened");
    check.expect(Prefs::getInt(keys::TotalScore) == kMoney, "money not read");
    if (tmpfs) {
      std::ofstream fill(dir + "/fill", std::ios::binary);
      std::string block(4096, 'f');
      while (fill.write(block.data(), block.size()).flush()) {
      }
    } else {
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{40000, RLIM_INFINITY};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    Prefs::setInt(std::string(50000, 'b'), 1);
    Prefs::addInt(keys::TotalScore, 10);
    check.expect(Prefs::status() == Status::Retrying, "a failed write went unnoticed");
    check.expect(Prefs::getInt(keys::TotalScore) == kMoney + 10, "the kept write is not read");
    if (tmpfs) {
      fs::remove(dir + "/fill");
    } else {
      rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    Prefs::setInt(keys::GameMode, 1);
    check.expect(Prefs::status() == Status::Saving, "not saving once there is room");
    Prefs::close();
    Prefs::open(dir);
    check.expect(Prefs::getInt(keys::TotalScore) == kMoney + 10, "kept write not saved");
    check.expect(Prefs::getInt(keys::GameMode) == 1, "later write not saved");
    check.expect(Prefs::movedAsidePath().empty(), "moved aside");
    Prefs::close();
  });
  EXPECT_EQ(failures, "");
  EXPECT_TRUE(asideFiles(dir_).empty());
}

}  // namespace
}  // namespace bl
