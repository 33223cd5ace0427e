// The monkey's short form: random input across every scene, no crash, and
// the same seed plays the same run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/game_command.h"

namespace {

namespace fs = std::filesystem;

// Both runs use the same folder, so it is wiped before and after: the second starts from an empty
// store like the first, and only the seed decides the play. The report lies beside the folder, and
// timeout turns a hang into a failed status.
nlohmann::json monkeyRun(const fs::path& dir, int seed, int& status) {
  fs::remove_all(dir);
  std::string report = (dir.string() + ".json");
  std::string cmd = "timeout -s KILL 60 " + bl::test::startCommand() + " --monkey 90 --seed " +
                    std::to_string(seed) + " --data-dir " + dir.string() + " --report " + report +
                    " 2>/dev/null";
  int raw = std::system(cmd.c_str());
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(report);
  auto j = nlohmann::json::parse(in, nullptr, false);
  fs::remove(report);
  fs::remove_all(dir);
  return j;
}

TEST(Monkey, PlaysEveryKindOfSceneWithoutCrashingAndRepeatsOnItsSeed) {
  fs::path dir = fs::temp_directory_path() / ("bl-monkey-" + std::to_string(getpid()));
  int status = -1;
  nlohmann::json first = monkeyRun(dir, 11, status);
  ASSERT_EQ(status, 0);
  ASSERT_FALSE(first.is_discarded());
  const nlohmann::json& m = first["monkey"];
  // 90 seconds at 60 frames each: 5400 frames.
  EXPECT_EQ(m["frames"], 90 * 60);
  EXPECT_GT(m["taps"].get<int>(), 100);
  EXPECT_GT(m["keys"].get<int>(), 50);
  EXPECT_GE(m["framesInScene"].size(), 3u) << m.dump();
  nlohmann::json again = monkeyRun(dir, 11, status);
  ASSERT_EQ(status, 0);
  // Compares the whole monkey section, so one tap or frame more in either run fails; the stored
  // prefs have to agree too.
  EXPECT_EQ(again["monkey"], m) << "the same seed played another run";
  EXPECT_EQ(again["prefs"], first["prefs"]);
}

}  // namespace
