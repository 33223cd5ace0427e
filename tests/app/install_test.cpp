// cmake --install lays the game out like a desktop program, and the installed
// game finds its own data.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/game_command.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so the checks on its content fail instead
// of throwing.
std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Install, PlacesGameDataDesktopEntryAndIconAndTheGameRunsFromThere) {
  fs::path prefix = fs::temp_directory_path() / ("bl-install-" + std::to_string(getpid()));
  // Process ids are reused, so a folder left by an earlier run could otherwise satisfy the
  // exists() checks.
  fs::remove_all(prefix);
  std::string install = "cmake --install " + std::string(BL_TEST_BINARY_DIR) + " --prefix " + prefix.string() +
                        " >/dev/null 2>&1";
  ASSERT_EQ(std::system(install.c_str()), 0);
  EXPECT_TRUE(fs::exists(prefix / "bin" / "brisklane"));
  EXPECT_TRUE(fs::exists(prefix / "share" / "brisklane" / "data" / "winter.json"));
  EXPECT_TRUE(fs::exists(prefix / "share" / "icons" / "hicolor" / "scalable" / "apps" / "brisklane.svg"));
  std::string desktop = slurp(prefix / "share" / "applications" / "brisklane.desktop");
  // A newline at both ends makes the pattern match a whole line: "Exec=brisklane --x" would not
  // pass. Categories is left open at its end, so more categories may follow Game.
  for (const char* line : {"[Desktop Entry]", "\nType=Application\n", "\nName=Brisklane\n",
                           "\nExec=brisklane\n", "\nIcon=brisklane\n", "\nCategories=Game;"})
    EXPECT_NE(desktop.find(line), std::string::npos) << line;

  // From somewhere else, with no data folder around: the installed data is used.
  fs::path report = prefix / "r.json";
  // Starting in / with BRISKLANE_DATA unset rules out the working folder and the environment as
  // sources of data.
  std::string run = "cd / && env -u BRISKLANE_DATA " + bl::test::startCommand(prefix / "bin" / "brisklane") +
                    " --headless --scene 7 --seconds 1 --seed 1 --data-dir " + (prefix / "home").string() +
                    " --report " + report.string() + " 2>/dev/null";
  ASSERT_EQ(std::system(run.c_str()), 0);
  auto j = nlohmann::json::parse(slurp(report), nullptr, false);
  ASSERT_FALSE(j.is_discarded());
  // A run can exit with 0 and still have logged errors, so the report's error count is checked as
  // well.
  EXPECT_EQ(j["log"]["error"], 0) << "the installed game missed its data";
  std::string version = (prefix / "version").string();
  ASSERT_EQ(
      std::system((bl::test::startCommand(prefix / "bin" / "brisklane") + " --version >" + version).c_str()),
      0);
  EXPECT_EQ(slurp(version).rfind("brisklane ", 0), 0u);
  fs::remove_all(prefix);
}

}  // namespace
