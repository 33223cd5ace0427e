// The brisklane executable with a real window: a timed screenshot, and the
// clear error without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stb/stb_image.h>
#include <string>
#include <vector>

#include "support/game_command.h"
#include "support/window_display.h"

namespace {

namespace fs = std::filesystem;

// Joins the build-time folder BL_TEST_BINARY_DIR with the file name; SetUp checks that the file
// exists before a test runs it.
fs::path gameBinary() { return fs::path(BL_TEST_BINARY_DIR) / "brisklane"; }

struct GameRun {
  // Stays -1 unless the command exits normally, so it can't be mistaken for an exit code.
  int status = -1;
  std::string errors;
  bool windowOpened = false;
};

// Our own binary with fixed arguments and a temp folder; nothing from outside
// reaches the command line.
GameRun runGame(const std::string& env, const std::string& args, const fs::path& dir) {
  fs::path err = dir / "stderr.txt";
  // env comes first in the shell line, so it can be a plain assignment or a whole "env -u"
  // command. Stderr goes to a file that each run overwrites, so errors holds the text of the
  // latest run alone.
  std::string cmd = env + " " + bl::test::startCommand(gameBinary()) + " --data-dir '" + dir.string() + "' " +
                    args + " 2>'" + err.string() + "' >/dev/null";
  GameRun r;
  int raw = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit code: exit code 1 arrives as 256 on Linux and
  // has to be unpacked.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(err);
  std::stringstream s;
  s << in.rdbuf();
  r.errors = s.str();
  return r;
}

class GameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip leaves dir empty, and TearDown still runs after it, hence the check for an empty
    // path there.
    if (!fs::exists(gameBinary())) GTEST_SKIP() << "brisklane is not built";
    // The process id keeps test processes that run side by side out of each other's folder.
    dir = fs::temp_directory_path() / ("bl_game_window_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
  /// The game with a window, asked again while the display turns it away.
  GameRun runGameInAWindow(const std::string& args) {
    GameRun r;
    // Each attempt replaces r as a whole, windowOpened included, so the flag is set only once the
    // attempts are over.
    r.windowOpened = bl::test::openWindowPatiently([&] {
      r = runGame("ALSOFT_DRIVERS=null", args, dir);
      return !bl::test::gameRefusedAWindow(r.status, r.errors);
    });
    return r;
  }
  fs::path dir;
};

TEST_F(GameWindow, ScreenshotAtGameTimeIsWrittenAndNotBlank) {
  fs::path shot = dir / "shot.png";
  GameRun r = runGameInAWindow(
      "--scene 0 --windowed 640x360 --screenshot-at 0.5 '" + shot.string() + "' --seconds 1");
  BL_REQUIRE_WINDOW(r.windowOpened, r.errors);
  ASSERT_EQ(r.status, 0) << r.errors;
  int w = 0, h = 0, n = 0;
  // Asking for 3 channels gives RGB bytes whatever the file holds, so the buffer is w * h * 3
  // long; n would tell the file's own count.
  unsigned char* px = stbi_load(shot.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr) << "no screenshot at " << shot;
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
  long sum = 0;
  for (int i = 0; i < w * h * 3; ++i) sum += px[i];
  stbi_image_free(px);
  // Integer division: the mean of the 691200 bytes must reach 21 to pass.
  EXPECT_GT(sum / (w * h * 3), 20) << "not a black frame";
}

// The report's start-up steps come in the order the game takes them, from main
// to the first main-menu frame that takes presses, each with its own length.
TEST_F(GameWindow, ReportListsTheStartUpStepsInOrder) {
  fs::path report = dir / "r.json";
  GameRun r = runGameInAWindow("--windowed 640x360 --until-scene 0 --report '" + report.string() + "'");
  BL_REQUIRE_WINDOW(r.windowOpened, r.errors);
  ASSERT_EQ(r.status, 0) << r.errors;
  std::ifstream in(report);
  // With exceptions off, a missing or broken report becomes a discarded value, which the next line
  // turns into a plain failure.
  auto j = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(j.is_discarded());
  const auto& phases = j["startup"]["phases"];
  ASSERT_GE(phases.size(), 2u);
  EXPECT_EQ(phases.front()["phase"], "main");
  EXPECT_EQ(phases.back()["phase"], "first interactive frame");
  std::vector<std::string> names;
  double previous = 0;
  for (const auto& p : phases) {
    names.push_back(p["phase"]);
    EXPECT_GE(p["atMs"].get<double>(), previous) << p["phase"];
    // Steps at 0, 40 and 100 ms must report lengths of 0, 40 and 60.
    EXPECT_NEAR(p["tookMs"].get<double>(), p["atMs"].get<double>() - previous, 1e-6) << p["phase"];
    previous = p["atMs"];
  }
  auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
  const char* order[] = {"main",           "SDL loaded",        "window created",    "GL context made",
                         "renderer ready", "start scene built", "first frame drawn", "first interactive frame"};
  for (size_t i = 1; i < std::size(order); ++i) {
    // A missing name gets the index names.size(), which would pass as "later" in the comparison
    // below, so it is ruled out first. Other steps may stand between the listed ones.
    ASSERT_LT(at(order[i]), static_cast<long>(names.size())) << order[i] << " missing";
    EXPECT_LT(at(order[i - 1]), at(order[i])) << order[i - 1] << " before " << order[i];
  }
  EXPECT_GT(j["startup"]["mainAt"].get<double>(), 0.0);
  // One frame only: nothing after the first.
  EXPECT_TRUE(j["startup"]["framesAfterMs"].empty());
}

TEST_F(GameWindow, NoDisplayGivesOneLineThatSuggestsHeadless) {
  // Calls runGame directly, because the patient helper would take the expected refusal as a reason
  // to ask again.
  GameRun r = runGame("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11", "--seconds 0.1", dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.errors.find("--headless"), std::string::npos) << r.errors;
}

}  // namespace
