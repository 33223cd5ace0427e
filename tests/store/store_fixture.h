#pragma once
// A fresh data folder for each test, removed afterwards, and small helpers to
// poke at the store's file from outside.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <string>

#include "platform/store/prefs.h"

namespace bl {

namespace test {
/// Calls the frame's retry of refused writes (as the game loop does) until
/// none is left; false when some are still unsaved after `seconds`.
inline bool retryUntilSaved(double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (Prefs::unsavedCount() > 0 && std::chrono::steady_clock::now() < until) {
    Prefs::retrySaving();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return Prefs::unsavedCount() == 0;
}
}  // namespace test

class PrefsFile : public ::testing::Test {
 public:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("bl-prefs-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    Prefs::close();
    std::error_code ec;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
    std::filesystem::remove_all(dir_, ec);
  }
  std::string file() const { return (dir_ / "prefs.db").string(); }
  /// Runs SQL on the store's file through a connection of its own.
  bool sql(const std::string& statement) const {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(file().c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
  }
  std::filesystem::path dir_;
};

}  // namespace bl
