#pragma once
/// A fresh, empty folder for one test: PREFIX-PID-TESTNAME under the temp
/// folder, so parallel test processes and tests never share one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace bl::test {

inline std::filesystem::path freshTestFolder(const std::string& prefix) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / (prefix + "-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

}  // namespace bl::test
