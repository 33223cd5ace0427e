// The brisklane executable with a real window: a timed screenshot, and the
// clear error without a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stb/stb_image.h>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path gameBinary() { return fs::path(BL_TEST_BINARY_DIR) / "brisklane"; }

struct GameRun {
  int status = -1;
  std::string errors;
};

// Our own binary with fixed arguments and a temp folder; nothing from outside
// reaches the command line.
GameRun runGame(const std::string& env, const std::string& args, const fs::path& dir) {
  fs::path err = dir / "stderr.txt";
  std::string cmd = env + " '" + gameBinary().string() + "' --data-dir '" + dir.string() + "' " + args +
                    " 2>'" + err.string() + "' >/dev/null";
  GameRun r;
  int raw = std::system(cmd.c_str());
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
    if (!fs::exists(gameBinary())) GTEST_SKIP() << "brisklane is not built";
    dir = fs::temp_directory_path() / ("bl_game_window_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
  fs::path dir;
};

TEST_F(GameWindow, ScreenshotAtGameTimeIsWrittenAndNotBlank) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
  fs::path shot = dir / "shot.png";
  GameRun r = runGame("ALSOFT_DRIVERS=null",
                      "--scene 0 --windowed 640x360 --screenshot-at 0.5 '" + shot.string() + "' --seconds 1",
                      dir);
  if (r.status != 0 && r.errors.find("--headless") != std::string::npos)
    GTEST_SKIP() << "the display refused a window: " << r.errors;
  ASSERT_EQ(r.status, 0) << r.errors;
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(shot.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr) << "no screenshot at " << shot;
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
  long sum = 0;
  for (int i = 0; i < w * h * 3; ++i) sum += px[i];
  stbi_image_free(px);
  EXPECT_GT(sum / (w * h * 3), 20) << "not a black frame";
}

TEST_F(GameWindow, NoDisplayGivesOneLineThatSuggestsHeadless) {
  GameRun r = runGame("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11", "--seconds 0.1", dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.errors.find("--headless"), std::string::npos) << r.errors;
}

}  // namespace
