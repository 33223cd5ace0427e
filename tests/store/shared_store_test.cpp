// One store file used by more than this copy of the game: a second copy on the
// same folder, or another program holding SQLite's lock. Every race's money is
// added, and the game thread never waits for the lock.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/store/prefs.h"
#include "store/child_process.h"
#include "store/store_fixture.h"

namespace bl {
namespace {

using test::ChildChecks;
using test::inChild;

constexpr int32_t kStoredMoney = 5000;
constexpr int32_t kRace = 3572;

class SharedStore : public PrefsFile {
 public:
  void makeStore() {
    ASSERT_TRUE(Prefs::open(dir_.string()));
    Prefs::setInt("totalScore", kStoredMoney);
    Prefs::close();
  }
};

// A race's result as the finish saves it: the scores and the money in one batch.
bool saveRace(int32_t level) {
  Prefs::Transaction result;
  Prefs::setInt("fightScore", level / 2);
  Prefs::setInt("totallevelScore", level);
  Prefs::addInt("totalScore", level);
  return result.commit();
}

// Two copies on one folder at once, both open before either saves, then each
// saving many results as fast as it can: the money holds every one of them.
TEST_F(SharedStore, TwoCopiesOnOneFolderEachAddTheirRaces) {
  makeStore();
  constexpr int kRaces = 40;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    Prefs::close();
    int opened[2], go[2];
    ASSERT_EQ(pipe(opened), 0);
    ASSERT_EQ(pipe(go), 0);
    pid_t kids[2];
    for (int k = 0; k < 2; ++k) {
      kids[k] = fork();
      if (kids[k] == 0) {
        close(go[1]);
        Prefs::open(dir_.string());
        char saving = Prefs::status() == Prefs::Status::Saving ? 1 : 0;
        if (write(opened[1], &saving, 1) != 1) _exit(4);
        char c;
        if (read(go[0], &c, 1) != 0) _exit(4);  // both go when the pipe closes
        for (int i = 0; i < kRaces; ++i) saveRace(k == 0 ? 100 : 1);
        Prefs::close();  // what met the other's lock lands here at the latest
        _exit(saving && Prefs::unsavedCount() == 0 ? 0 : 3);
      }
    }
    close(opened[1]);
    close(go[0]);
    char saving[2] = {0, 0};
    for (char& s : saving) ASSERT_EQ(read(opened[0], &s, 1), 1);
    EXPECT_TRUE(saving[0] && saving[1]) << "a copy does not save";
    close(opened[0]);
    close(go[1]);
    for (pid_t kid : kids) {
      int status = 0;
      waitpid(kid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    ASSERT_TRUE(Prefs::open(dir_.string()));
    EXPECT_EQ(Prefs::getInt("totalScore"), kStoredMoney + (round + 1) * kRaces * 101);
    EXPECT_TRUE(Prefs::movedAsidePath().empty());
  }
}

// A second copy started while the first plays: it reads the first's progress
// at once, and each sees the other's races added to its own.
TEST_F(SharedStore, ASecondCopyReadsAndAddsToTheFirstsProgress) {
  makeStore();
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    Prefs::open(dir_.string());
    saveRace(kRace);
    char c = 1;
    if (write(ready[1], &c, 1) != 1 || read(release[0], &c, 1) != 1) _exit(1);
    int32_t money = Prefs::getInt("totalScore");  // the second copy's race is in
    saveRace(10);
    Prefs::close();
    _exit(money == kStoredMoney + 2 * kRace ? 0 : 2);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  std::string failures = inChild([&](ChildChecks& check) {
    check.expect(Prefs::open(dir_.string(), 0.1), "the second copy did not open the store");
    check.expect(Prefs::status() == Prefs::Status::Saving, "the second copy does not save");
    check.expect(Prefs::getInt("totalScore") == kStoredMoney + kRace, "the first copy's race is not read");
    check.expect(saveRace(kRace), "the second copy's race was not saved");
    Prefs::close();
  });
  EXPECT_EQ(failures, "");
  ASSERT_EQ(write(release[1], &c, 1), 1);
  int status = 0;
  waitpid(first, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  ASSERT_TRUE(Prefs::open(dir_.string(), 0.1));
  EXPECT_EQ(Prefs::getInt("totalScore"), kStoredMoney + 2 * kRace + 10);
}

// Another program holding SQLite's write lock (and adding 1 to the money in
// it): a child process with its own connection. It takes the lock at once and
// commits `releaseAfter` seconds after go(), or at release() when that is 0.
class LockHolder {
 public:
  LockHolder(const std::string& file, double releaseAfter) {
    if (pipe(locked_) != 0 || pipe(command_) != 0) return;
    pid_ = fork();
    if (pid_ != 0) return;
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE; UPDATE prefs SET value = value + 1 WHERE key = 'totalScore';",
                          nullptr, nullptr, nullptr);
    char c = rc == SQLITE_OK ? 1 : 0;
    if (write(locked_[1], &c, 1) != 1 || read(command_[0], &c, 1) != 1) _exit(1);
    if (releaseAfter > 0) std::this_thread::sleep_for(std::chrono::duration<double>(releaseAfter));
    rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    _exit(rc == SQLITE_OK ? 0 : 2);
  }
  ~LockHolder() {
    for (int fd : {locked_[0], locked_[1], command_[0], command_[1]})
      if (fd >= 0) close(fd);
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  /// True once the child holds the lock.
  bool holding() {
    char c = 0;
    return pid_ > 0 && read(locked_[0], &c, 1) == 1 && c == 1;
  }
  void go() { release(); }
  void release() {
    char c = 1;
    if (write(command_[1], &c, 1) != 1) ADD_FAILURE() << "the holder is gone";
  }
  /// Waits for the child; true when its own change was committed.
  bool committed() {
    int status = 0;
    waitpid(pid_, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  int locked_[2] = {-1, -1}, command_[2] = {-1, -1};
  pid_t pid_ = -1;
};

// A result met by the lock is kept and shown at once, without waiting for the
// lock (which goes 1.5 s later: a save that waited would have landed), and
// lands, beside the holder's own change, once the lock is gone.
TEST_F(SharedStore, AResultMetByAnotherProgramsLockNeverWaitsAndLandsWhenItGoes) {
  makeStore();
  ASSERT_TRUE(Prefs::open(dir_.string()));
  LockHolder holder(file(), 1.5);
  ASSERT_TRUE(holder.holding());
  EXPECT_EQ(Prefs::getInt("totalScore"), kStoredMoney) << "reads wait for no writer";
  holder.go();
  EXPECT_FALSE(saveRace(kRace)) << "the save waited for the lock";
  Prefs::setInt("GroundNameIndex", 2);  // the finish screen's own write does not wait either
  EXPECT_EQ(Prefs::unsavedCount(), 4u);
  EXPECT_EQ(Prefs::getInt("totalScore"), kStoredMoney + kRace) << "the kept result is not shown";
  EXPECT_EQ(Prefs::status(), Prefs::Status::Saving) << "a moment's lock is no news";
  EXPECT_TRUE(test::retryUntilSaved(10.0));
  EXPECT_TRUE(holder.committed());
  Prefs::close();
  ASSERT_TRUE(Prefs::open(dir_.string()));
  EXPECT_EQ(Prefs::getInt("totalScore"), kStoredMoney + 1 + kRace);
  EXPECT_EQ(Prefs::getInt("totallevelScore"), kRace);
  EXPECT_EQ(Prefs::getInt("GroundNameIndex"), 2);
}

// A lock that lasts is said (the menu's notice turns on), nothing waits for it
// meanwhile, and the kept result still lands once it goes.
TEST_F(SharedStore, ALockThatLastsIsSaidAndTheResultStillLands) {
  makeStore();
  ASSERT_TRUE(Prefs::open(dir_.string()));
  LockHolder holder(file(), 0);
  ASSERT_TRUE(holder.holding());
  EXPECT_FALSE(saveRace(kRace));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Prefs::status() != Prefs::Status::Retrying && std::chrono::steady_clock::now() < until) {
    Prefs::retrySaving();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(Prefs::status(), Prefs::Status::Retrying);
  EXPECT_EQ(Prefs::unsavedCount(), 3u);
  holder.release();
  EXPECT_TRUE(holder.committed());
  EXPECT_TRUE(test::retryUntilSaved(5.0));
  EXPECT_EQ(Prefs::status(), Prefs::Status::Saving);
  Prefs::close();
  ASSERT_TRUE(Prefs::open(dir_.string()));
  EXPECT_EQ(Prefs::getInt("totalScore"), kStoredMoney + 1 + kRace);
}

}  // namespace
}  // namespace bl
