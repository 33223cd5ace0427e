// The brisklane executable as a whole: flags, exit codes, the run report.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/run_result.h"
#include "support/game_command.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs the game through the shell and returns its exit status with whatever it wrote to stderr;
// stdout is thrown away. The arguments go in unquoted, so one string can hold several flags. The
// process id in the capture file's name keeps test processes running side by side from overwriting
// each other's output.
RunResult runGame(const std::string& args) {
  std::string errFile = (fs::temp_directory_path() / ("bl-err-" + std::to_string(getpid()))).string();
  std::string cmd = bl::test::startCommand() + " " + args + " 2>" + errFile + " >/dev/null";
  int raw = std::system(cmd.c_str());
  std::ifstream in(errFile);
  std::string err((std::istreambuf_iterator<char>(in)), {});
  fs::remove(errFile);
  // system() returns a wait status, so the exit code has to be unpacked. -1 is a value no exit
  // code can take, so an abnormal end matches neither 0 nor 2.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, err};
}

class Executable : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = bl::test::freshTestFolder("bl-exe");
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The leading blank lets a test append this straight after its last flag.
  std::string data() const { return " --data-dir " + dir_.string(); }
  fs::path dir_;
};

TEST_F(Executable, BadFlagsExitTwoWithAUsageLine) {
  // Covers unknown flags, missing values, non-numbers and values out of range. Since data()
  // follows each case, a flag without its value is followed by --data-dir here; OptionParsing
  // tries --quality as the very last argument.
  const char* cases[] = {"--bogus",
                         "--seconds",
                         "--seconds abc",
                         "--seconds -1",
                         "--seed x",
                         "--windowed 12",
                         "--until-scene 13",
                         "--scene NoSuchScene --headless",
                         "--scene 99 --headless",
                         "--screenshot-at 2",
                         "--difficulty",
                         "--difficulty insane"};
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    RunResult r = runGame(std::string(c) + data());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage: brisklane"), std::string::npos) << r.err;
  }
}

TEST_F(Executable, HeadlessRunWritesTheReport) {
  std::string report = (dir_ / "r.json").string();
  RunResult r = runGame("--headless --scene 0 --seconds 5 --seed 3 --report " + report + data());
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream in(report);
  // With exceptions off, a missing or broken report parses to a discarded value, which has to be
  // ruled out before the fields are indexed.
  auto j = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(j.is_discarded());
  for (const char* key : {"scenes", "labels", "log", "frames", "physicsSteps", "gameSeconds", "wallSeconds",
                          "realTimeFactor", "peakRssBytes", "prefs"})
    EXPECT_TRUE(j.contains(key)) << key;
  // 5 game seconds at 60 frames each give 300 frames; the 250 physics steps below are 50 a second,
  // or 0.02 s each, which is also the tolerance on gameSeconds.
  EXPECT_EQ(j["frames"].get<int>(), 300);
  EXPECT_EQ(j["physicsSteps"].get<int>(), 250);
  EXPECT_NEAR(j["gameSeconds"].get<double>(), 5.0, 0.02);
  EXPECT_EQ(j["scenes"][0]["buildIndex"].get<int>(), 0);
  EXPECT_EQ(j["scenes"][0]["name"].get<std::string>(), "MainMenuScene");
  EXPECT_TRUE(j["labels"].is_array());
  EXPECT_GT(j["peakRssBytes"].get<long>(), 0);
  EXPECT_TRUE(fs::exists(dir_ / "brisklane.log"));
}

TEST_F(Executable, GarbageStoreIsMovedAsideAndTheRunGoesOn) {
  { std::ofstream(dir_ / "prefs.db") << std::string(4096, '\x7f'); }
  // The temporary stream above is destroyed at the end of its statement, so all 4096 bytes are on
  // disk before the game opens the store.
  RunResult r = runGame("--headless --seconds 1" + data());
  EXPECT_EQ(r.status, 0) << r.err;
  int aside = 0;
  // rfind from position 0 is a prefix test: whatever follows "corrupt-" in the name is accepted.
  for (auto& e : fs::directory_iterator(dir_))
    if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) ++aside;
  EXPECT_EQ(aside, 1);
  EXPECT_NE(r.err.find("moved to"), std::string::npos) << r.err;
}

TEST(OptionParsing, ValuesLandInTheirFields) {
  auto r = bl::parseOptions({"--headless", "--scene", "WinterScene", "--seconds", "2.5", "--seed", "9",
                             "--windowed", "800x600", "--screenshot-at", "2", "s.png", "--autopilot",
                             "--until-scene", "11", "--quality", "low", "--difficulty", "hard"});
  // Has to be an ASSERT, as the lines below dereference the options.
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_TRUE(r.options->headless);
  EXPECT_EQ(r.options->scene, "WinterScene");
  EXPECT_DOUBLE_EQ(*r.options->seconds, 2.5);
  EXPECT_EQ(*r.options->seed, 9u);
  EXPECT_EQ(r.options->windowWidth, 800);
  EXPECT_EQ(r.options->windowHeight, 600);
  EXPECT_DOUBLE_EQ(*r.options->screenshotAt, 2.0);
  EXPECT_EQ(r.options->screenshotFile, "s.png");
  EXPECT_TRUE(r.options->autopilot);
  EXPECT_EQ(*r.options->untilScene, 11);
  EXPECT_EQ(r.options->quality, "low");
  // Names match by exact case: "low" is accepted above, "LOW" is not.
  for (const char* bad : {"ultra", "", "LOW"})
    EXPECT_FALSE(bl::parseOptions({"--quality", bad}).options) << bad;
  EXPECT_FALSE(bl::parseOptions({"--quality"}).options) << "no value";
  EXPECT_EQ(r.options->difficulty, "hard");
  for (const char* bad : {"insane", "", "Hard"})
    EXPECT_FALSE(bl::parseOptions({"--difficulty", bad}).options) << bad;
}

}  // namespace
