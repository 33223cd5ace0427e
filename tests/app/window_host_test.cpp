// The window host's own duties: quitting, focus, F12 screenshots.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "app/app_lifecycle.h"
#include "app/frame_host.h"
#include "platform/core/application.h"
#include "platform/core/memory_trim.h"
#include "support/engine_fixture.h"
#include "support/window_display.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

class WindowHostTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    dir = fs::temp_directory_path() / ("bl_window_host_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Options o;
    o.windowWidth = 320;
    o.windowHeight = 180;
    o.dataDir = dir.string();
    adjust(o);
    std::string error;
    BL_REQUIRE_WINDOW(test::openWindowPatiently([&] { return (host = makeWindowHost(o, error)) != nullptr; }),
                      error);
  }
  /// Fixtures of other runs change the options here (one window per test).
  virtual void adjust(Options&) {}
  void TearDown() override {
    host.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
    test::EngineTest::TearDown();
  }
  bool frame() {
    float dt = 0;
    bool open = host->beginFrame(dt);
    engine->frame(dt);
    host->endFrame(*engine);
    return open;
  }
  static void push(SDL_Event e) { SDL_PushEvent(&e); }
  static SDL_Event key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    return e;
  }
  fs::path dir;
  std::unique_ptr<FrameHost> host;
};

TEST_F(WindowHostTest, F12WritesOneScreenshotIntoTheDataDir) {
  ASSERT_TRUE(frame());
  push(key(SDLK_F12));
  ASSERT_TRUE(frame());
  ASSERT_TRUE(frame());
  int pngs = 0;
  for (auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".png" && fs::file_size(entry.path()) > 0) ++pngs;
  EXPECT_EQ(pngs, 1);
}

TEST_F(WindowHostTest, FocusChangesReachTheGameAndQuitEndsTheLoop) {
  // Let the X server's own focus events for the new window arrive first.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(frame());
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  push(lost);
  ASSERT_TRUE(frame());
  EXPECT_FALSE(Application::hasFocus());
  SDL_Event gained = lost;
  gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  push(gained);
  ASSERT_TRUE(frame());
  EXPECT_TRUE(Application::hasFocus());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  EXPECT_FALSE(frame());
}

// A phone's life-cycle events: the window asks for landscape only; leaving
// the screen is handled inside SDL's call that reports it (an event watch),
// before any frame, and on another thread it waits for the frame in progress;
// coming back and low memory are handled at the next poll.
TEST_F(WindowHostTest, TheSystemsLifeCycleEventsReachTheGame) {
  const char* turns = SDL_GetHint(SDL_HINT_ORIENTATIONS);
  ASSERT_NE(turns, nullptr);
  EXPECT_STREQ(turns, "LandscapeLeft LandscapeRight");
  ASSERT_TRUE(frame());
  SDL_Event e{};
  e.type = SDL_APP_WILLENTERBACKGROUND;
  {
    std::unique_lock frameInProgress(app_lifecycle::frameGate());
    std::thread system([&] { push(e); });  // a phone's activity thread
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(Application::inBackground()) << "it waits for the frame to end";
    frameInProgress.unlock();
    system.join();
  }
  EXPECT_TRUE(Application::inBackground()) << "done when SDL's call returned, no frame between";
  int trims = 0;
  int trimmer = addMemoryTrimmer("test", [&] {
    ++trims;
    return size_t{0};
  });
  e.type = SDL_APP_DIDENTERFOREGROUND;
  push(e);
  e.type = SDL_APP_LOWMEMORY;
  push(e);
  ASSERT_TRUE(frame());
  EXPECT_FALSE(Application::inBackground());
  EXPECT_EQ(trims, 1);
  removeMemoryTrimmer(trimmer);
}

// A run that ends by itself (--seconds) keeps running when the window loses
// focus: pausing would freeze it for ever on a desktop nobody watches.
class TimedWindowRun : public WindowHostTest {
  void adjust(Options& o) override { o.seconds = 5.0; }
};

TEST_F(TimedWindowRun, IgnoresFocusLoss) {
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(frame());
  Application::setFocus(true);
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  push(lost);
  ASSERT_TRUE(frame());
  EXPECT_TRUE(Application::hasFocus());
}

// A screenshot that cannot be written (a device that takes nothing) is a
// failure of the run, never "written".
class ScreenshotToFullDevice : public WindowHostTest {
  void adjust(Options& o) override {
    o.screenshotAt = 0.0;
    o.screenshotFile = "/dev/full";
  }
};

TEST_F(ScreenshotToFullDevice, FailsTheRun) {
  EXPECT_FALSE(host->failed());
  ASSERT_TRUE(frame());
  EXPECT_TRUE(host->failed());
}

}  // namespace
}  // namespace bl
