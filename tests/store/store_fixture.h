#pragma once
// A fresh data folder for each test, removed afterwards, and small helpers to
// poke at the store's file from outside.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/store/prefs.h"

namespace bl {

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
