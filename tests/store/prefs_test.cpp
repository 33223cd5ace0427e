// The preferences store on a real file: reads, writes, bad files, hard kills.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/store/prefs.h"
#include "store/child_process.h"
#include "store/store_fixture.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

TEST_F(PrefsFile, AbsentKeysReadZeroAndValuesRoundTrip) {
  ASSERT_TRUE(Prefs::open(dir_.string()));
  EXPECT_EQ(Prefs::getInt("GameMode"), 0);
  EXPECT_EQ(Prefs::getFloat("bestTenths"), 0.0f);
  const struct {
    const char* key;
    int32_t value;
  } ints[] = {{"totalScore", 2147483647}, {"TournamentDone", -1}, {"selected_car", 4}, {"GroundNameIndex", 0}};
  for (auto& c : ints) Prefs::setInt(c.key, c.value);
  Prefs::setFloat("bestTenths", 0.57f);
  for (auto& c : ints) EXPECT_EQ(Prefs::getInt(c.key), c.value) << c.key;
  EXPECT_FLOAT_EQ(Prefs::getFloat("bestTenths"), 0.57f);
  // Keys are case-sensitive and a key read as the other type reads as absent.
  EXPECT_EQ(Prefs::getInt("tournamentdone"), 0);
  EXPECT_EQ(Prefs::getInt("bestTenths"), 0);
  EXPECT_EQ(Prefs::getFloat("totalScore"), 0.0f);
  // Overwrite, then reopen: what was written last is what is read.
  Prefs::setInt("totalScore", 12);
  Prefs::close();
  ASSERT_TRUE(Prefs::open(dir_.string()));
  EXPECT_EQ(Prefs::getInt("totalScore"), 12);
  EXPECT_EQ(Prefs::getInt("TournamentDone"), -1);
  EXPECT_FLOAT_EQ(Prefs::getFloat("bestTenths"), 0.57f);
  EXPECT_EQ(Prefs::all().size(), 5u);
}

TEST_F(PrefsFile, GarbageFileIsMovedAsideNotDeleted) {
  const std::string garbage(8192, 'x');
  const struct {
    const char* name;
    std::string content;
  } cases[] = {{"text", garbage}, {"half a header", std::string("SQLite format 3\0", 16) + garbage}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::close();
    for (auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
    { std::ofstream(file(), std::ios::binary) << c.content; }
    Prefs::open(dir_.string());
    std::string aside = Prefs::movedAsidePath();
    ASSERT_FALSE(aside.empty());
    ASSERT_TRUE(fs::exists(aside));
    std::ifstream in(aside, std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, c.content);
    // The game goes on with defaults, on a fresh file.
    EXPECT_EQ(Prefs::getInt("totalScore"), 0);
    Prefs::setInt("totalScore", 5);
    Prefs::close();
    Prefs::open(dir_.string());
    EXPECT_TRUE(Prefs::movedAsidePath().empty());
    EXPECT_EQ(Prefs::getInt("totalScore"), 5);
  }
}

TEST_F(PrefsFile, ForeignDatabaseWithOurTableNameIsMovedAside) {
  Prefs::open(dir_.string());
  Prefs::close();
  // Someone else's table shape under our name.
  std::string cmd = "sqlite3 '" + file() + "' 'DROP TABLE prefs; CREATE TABLE prefs(a, b);'";
  if (std::system("command -v sqlite3 >/dev/null") != 0) GTEST_SKIP() << "no sqlite3 shell";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  Prefs::open(dir_.string());
  EXPECT_FALSE(Prefs::movedAsidePath().empty());
  Prefs::setInt("GameMode", 1);
  EXPECT_EQ(Prefs::getInt("GameMode"), 1);
}

// A child writes a counter as fast as it can and reports each returned write
// through a pipe; the parent kills it with SIGKILL at some moment. Every write
// the child reported must be there, and the file must open cleanly.
TEST_F(PrefsFile, WritesSurviveKillNine) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    Prefs::close();
    // Let it get going, then kill it in the middle of whatever it does.
    const int32_t last = test::killWriterAfter(40 + 37 * round, [&](int32_t i) {
      if (i == 1) Prefs::open(dir_.string());
      Prefs::setInt("counter", i);
      Prefs::setFloat("counterF", static_cast<float>(i));
      return true;
    });
    ASSERT_GT(last, 0) << "the child never wrote, or was not killed";
    Prefs::open(dir_.string());
    EXPECT_TRUE(Prefs::movedAsidePath().empty()) << "the store was damaged";
    EXPECT_GE(Prefs::getInt("counter"), last);
    EXPECT_GE(Prefs::getFloat("counterF"), static_cast<float>(last));
  }
}

TEST(DataDir, OverrideThenXdgThenHome) {
  auto tmp = fs::temp_directory_path() / ("bl-datadir-" + std::to_string(getpid()));
  fs::remove_all(tmp);
  auto d = resolveDataDir((tmp / "given").string());
  ASSERT_TRUE(d);
  EXPECT_EQ(*d, (tmp / "given").string());
  EXPECT_TRUE(fs::is_directory(*d));
  setenv("XDG_DATA_HOME", (tmp / "xdg").c_str(), 1);
  EXPECT_EQ(*resolveDataDir(""), (tmp / "xdg" / "brisklane").string());
  unsetenv("XDG_DATA_HOME");
  std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", (tmp / "home").c_str(), 1);
  EXPECT_EQ(*resolveDataDir(""), (tmp / "home" / ".local" / "share" / "brisklane").string());
  setenv("HOME", oldHome.c_str(), 1);
  // A path that cannot be a folder is refused, not half-used.
  { std::ofstream(tmp / "plainfile") << "x"; }
  EXPECT_FALSE(resolveDataDir((tmp / "plainfile").string()));
  fs::remove_all(tmp);
}

}  // namespace
}  // namespace bl
