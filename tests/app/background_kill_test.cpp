// Sent to the background, the game saves before the handler returns: a real
// game process is SIGKILLed the moment it says it went to the background, and
// every write made just before is in its store (a purchase; a race's result).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/store/prefs.h"
#include "shared/store_keys.h"
#include "support/game_command.h"
#include "support/test_folder.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWentAway = "to the background";

class BackgroundKill : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = test::freshTestFolder("bl-background-kill"); }
  void TearDown() override { fs::remove_all(dir_); }

  /// Runs the game headless on `script` and SIGKILLs it as soon as its log
  /// says it went to the background; false when it never said so. `stderr_`
  /// keeps what it wrote.
  bool runAndKillInTheBackground(const std::string& script, const std::vector<std::string>& flags) {
    std::string file = (dir_ / "steps.txt").string();
    std::ofstream(file) << script;
    std::vector<std::string> args = {"--headless", "--seed", "1", "--data-dir", (dir_ / "data").string(),
                                     "--script", file};
    args.insert(args.end(), flags.begin(), flags.end());
    setenv("BRISKLANE_PRIVACY_URL", "https://127.0.0.1:9/brisklane/index.html", 1);
    test::PipedGame game = test::startGamePiped(args);
    if (game.pid < 0) return false;
    const pid_t pid = game.pid;
    const int errFd = game.stderrFd;
    bool killed = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (!killed && std::chrono::steady_clock::now() < deadline) {
      pollfd p{errFd, POLLIN, 0};
      if (poll(&p, 1, 1000) <= 0) continue;
      char buf[4096];
      ssize_t n = read(errFd, buf, sizeof buf);
      if (n <= 0) break;  // the game ended by itself
      stderr_.append(buf, static_cast<size_t>(n));
      if (stderr_.find(kWentAway) != std::string::npos) {
        kill(pid, SIGKILL);  // no frame after the handler, no close, no exit handlers
        killed = true;
      }
    }
    if (!killed) kill(pid, SIGKILL);
    close(errFd);
    int status = 0;
    waitpid(pid, &status, 0);
    return killed && WIFSIGNALED(status);
  }

  /// Opens the killed game's store in this process.
  void openItsStore() { ASSERT_TRUE(Prefs::open((dir_ / "data").string())) << "the store was damaged"; }

  fs::path dir_;
  std::string stderr_;
};

// Both writes land as one batch each (a purchase; a race's four scores and
// money), made a frame or less before the background step.
TEST_F(BackgroundKill, APurchaseMadeJustBeforeIsStored) {
  ASSERT_TRUE(Prefs::open((dir_ / "data").string()));
  Prefs::setInt(keys::TotalScore, 10000);  // the LCoupe's price
  Prefs::close();
  ASSERT_TRUE(runAndKillInTheBackground(
      "click Single Race\nwait-scene ChooseCarScene\nclick ShowNextCarBtn\nclick LockOverlay\n"
      "click BuySubmitButton\nbackground\nwait 3600\n",
      {}))
      << stderr_;
  openItsStore();
  EXPECT_EQ(Prefs::getInt("LCoupe_v1"), 1) << stderr_;
  EXPECT_EQ(Prefs::getInt(keys::TotalScore), 0) << "the price is paid";
  Prefs::close();
}

TEST_F(BackgroundKill, ARaceResultMadeJustBeforeIsStored) {
  ASSERT_TRUE(runAndKillInTheBackground("wait-scene FinishScene 120\nbackground\nwait 3600\n",
                                        {"--autopilot", "--scene", "7"}))
      << stderr_;
  size_t scored = stderr_.find("race scored:");
  ASSERT_NE(scored, std::string::npos) << stderr_;
  int level = std::stoi(stderr_.substr(stderr_.find("level ", scored) + 6));
  openItsStore();
  EXPECT_GT(level, 0);
  EXPECT_EQ(Prefs::getInt(keys::TotalLevelScore), level) << stderr_;
  EXPECT_EQ(Prefs::getInt(keys::TotalScore), level) << "the race paid into a fresh store";
  Prefs::close();
}

}  // namespace
}  // namespace bl
