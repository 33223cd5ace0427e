// The SDL window host: events to input, the engine frame, the 3D scene, the UI
// on top, screenshots, then the swap.
#include <SDL.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "app/frame_host.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/gl_window.h"
#include "platform/render/renderer.h"
#include "platform/store/prefs.h"
#if __has_include("platform/ui/ui_draw.h")
#include "platform/ui/ui_draw.h"
#else
#include "platform/ui/ui_system.h"
#endif

namespace bl {

namespace {

// F12 names files by wall-clock time so several shots in one run never clash.
std::string timestampedName() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[64];
  std::strftime(buf, sizeof buf, "brisklane-%Y%m%d-%H%M%S.png", &local);
  return buf;
}

class WindowHost : public FrameHost {
 public:
  WindowHost(const Options& options, std::unique_ptr<GlWindow> window)
      : options_(options), window_(std::move(window)) {
    last_ = SDL_GetPerformanceCounter();
    auto dir = resolveDataDir(options.dataDir);
    shotDir_ = dir ? *dir : std::filesystem::current_path().string();
  }

  bool initRenderer(std::string& error) { return renderer_.init(error); }

  bool beginFrame(float& dt) override {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          open = false;
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::setFocus(true);
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::setFocus(false);
          break;
        case SDL_KEYDOWN:
          if (!e.key.repeat && e.key.keysym.sym == SDLK_F11)
            window_->setFullscreen(!window_->fullscreen());
          if (!e.key.repeat && e.key.keysym.sym == SDLK_F12) shotRequested_ = true;
          break;
        default:
          break;
      }
      Input::handleEvent(e);
    }
    Uint64 now = SDL_GetPerformanceCounter();
    dt = static_cast<float>(static_cast<double>(now - last_) /
                            static_cast<double>(SDL_GetPerformanceFrequency()));
    last_ = now;
    if (dt > 0.1f) dt = 0.1f;  // a stall (window drag, breakpoint) must not leap the game
    Input::beginFrame(dt);
    return open;
  }

  void endFrame(Engine& engine) override {
    int w = 0, h = 0;
    window_->drawableSize(w, h);
    renderer_.render(w, h);
    drawUi(w, h);
    if (options_.screenshotAt && !timedShotDone_ && engine.time() >= *options_.screenshotAt) {
      timedShotDone_ = true;
      Renderer::writePng(options_.screenshotFile, w, h, Renderer::readPixels(w, h));
    }
    if (shotRequested_) {
      shotRequested_ = false;
      auto path = (std::filesystem::path(shotDir_) / timestampedName()).string();
      Renderer::writePng(path, w, h, Renderer::readPixels(w, h));
    }
    window_->swap();
  }

 private:
  Options options_;
  std::unique_ptr<GlWindow> window_;
  Renderer renderer_;
  Uint64 last_ = 0;
  std::string shotDir_;
  bool shotRequested_ = false;
  bool timedShotDone_ = false;
};

}  // namespace

std::unique_ptr<FrameHost> makeWindowHost(const Options& options, std::string& error) {
  WindowConfig config;
  config.width = options.windowWidth;
  config.height = options.windowHeight;
  config.fullscreen = options.fullscreen;
  auto window = GlWindow::open(config, error);
  if (!window) return nullptr;
  auto host = std::make_unique<WindowHost>(options, std::move(window));
  std::string renderError;
  if (!host->initRenderer(renderError)) {
    error = "cannot start the renderer (" + renderError + "); run with --headless to play without one";
    return nullptr;
  }
  Application::setFocus(true);
  return host;
}

}  // namespace bl
