// The lifecycle handler: leaving the screen commits what the store still held,
// at once; low memory runs every trimmer; focus loss saves too.
#include "app/app_lifecycle.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "platform/core/application.h"
#include "platform/core/memory_trim.h"
#include "platform/store/prefs.h"
#include "support/test_folder.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

class AppLifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::freshTestFolder("bl-lifecycle");
    ASSERT_TRUE(Prefs::open(dir_.string()));
    Prefs::setInt("seed", 1);  // the table exists before another program locks it
    file_ = (dir_ / "prefs.db").string();
  }
  void TearDown() override {
    if (holder_) sqlite3_close(holder_);
    if (Application::inBackground()) app_lifecycle::handle(AppEvent::DidEnterForeground);
    Application::setFocus(true);
    Prefs::close();
    fs::remove_all(dir_);
  }
  // Another program takes the write lock, as a backup tool might.
  void lockTheFile() {
    ASSERT_EQ(sqlite3_open(file_.c_str(), &holder_), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  void unlockTheFile() {
    sqlite3_exec(holder_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder_);
    holder_ = nullptr;
  }
  // What the file itself holds, read by another connection.
  std::optional<int> onDisk(const char* key) const {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    std::optional<int> v;
    if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
  }

  fs::path dir_;
  std::string file_;
  sqlite3* holder_ = nullptr;
};

// A write the file refused (locked) waits for a retry a quarter second off;
// a phone may end the app before that. Either background event, or a desktop
// window losing focus, writes it before the handler returns.
TEST_F(AppLifecycle, LeavingTheScreenWritesWhatTheStoreStillHeld) {
  struct Case {
    const char* name;
    void (*leave)();
  } cases[] = {
      {"will enter background", [] { app_lifecycle::handle(AppEvent::WillEnterBackground); }},
      {"did enter background alone", [] { app_lifecycle::handle(AppEvent::DidEnterBackground); }},
      {"terminating", [] { app_lifecycle::handle(AppEvent::Terminating); }},
      {"window focus lost", [] { app_lifecycle::handleFocus(false); }},
  };
  int value = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lockTheFile();
    Prefs::setInt("money", ++value);
    ASSERT_EQ(Prefs::unsavedCount(), 1u) << "the lock kept the write back";
    unlockTheFile();
    c.leave();
    EXPECT_EQ(onDisk("money"), value) << "on disk when the handler returned";
    EXPECT_EQ(Prefs::unsavedCount(), 0u);
    app_lifecycle::handle(AppEvent::DidEnterForeground);
    Application::setFocus(true);
    Application::resetQuit();
  }
}

// A lock that stays: the handler gives up within its wait, says so, and the
// write is still held for later, never dropped.
TEST_F(AppLifecycle, AWriteTheFileStillRefusesIsKeptAndTheHandlerReturns) {
  lockTheFile();
  Prefs::setInt("money", 7);
  auto start = std::chrono::steady_clock::now();
  app_lifecycle::handle(AppEvent::WillEnterBackground);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(Prefs::unsavedCount(), 1u);
  EXPECT_EQ(Prefs::getInt("money"), 7);
  unlockTheFile();
  app_lifecycle::handle(AppEvent::DidEnterForeground);
  EXPECT_TRUE(Prefs::saveNow());
  EXPECT_EQ(onDisk("money"), 7);
}

TEST_F(AppLifecycle, BackgroundStateAndLowMemoryReachTheirListeners) {
  std::vector<AppEvent> heard;
  int id = Application::addAppEventListener([&](AppEvent e) { heard.push_back(e); });
  int trims = 0;
  int trimmer = addMemoryTrimmer("test cache", [&] {
    ++trims;
    return size_t{4096};
  });
  app_lifecycle::handle(AppEvent::WillEnterBackground);
  app_lifecycle::handle(AppEvent::DidEnterBackground);
  EXPECT_TRUE(Application::inBackground());
  app_lifecycle::handle(AppEvent::WillEnterForeground);
  EXPECT_TRUE(Application::inBackground()) << "until it is back on the screen";
  app_lifecycle::handle(AppEvent::DidEnterForeground);
  EXPECT_FALSE(Application::inBackground());
  app_lifecycle::handle(AppEvent::LowMemory);
  EXPECT_EQ(trims, 1);
  EXPECT_EQ(heard.size(), 5u);
  removeMemoryTrimmer(trimmer);
  Application::removeAppEventListener(id);
  app_lifecycle::handle(AppEvent::LowMemory);
  EXPECT_EQ(trims, 1) << "a removed trimmer is not called";
}

}  // namespace
}  // namespace bl
