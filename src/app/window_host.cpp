// The SDL window host: events to input, the engine frame, the 3D scene, the UI
// on top, screenshots, then the swap.
#include "platform/sdl/sdl_library.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/app_lifecycle.h"
#include "app/frame_host.h"
#include "app/window_frame_meter.h"
#include "frontend/graphics_quality.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/timestamp.h"
#include "platform/core/run_report.h"
#include "platform/core/startup_timeline.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "platform/net/http_client.h"
#include "platform/render/gl_window.h"
#include "platform/render/render_quality.h"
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
std::string timestampedName() { return "brisklane-" + localTimestamp() + ".png"; }

// SDL's application events and ours, both ways.
struct AppEventName {
  Uint32 sdl;
  AppEvent app;
};
constexpr AppEventName kAppEvents[] = {
    {SDL_APP_WILLENTERBACKGROUND, AppEvent::WillEnterBackground},
    {SDL_APP_DIDENTERBACKGROUND, AppEvent::DidEnterBackground},
    {SDL_APP_WILLENTERFOREGROUND, AppEvent::WillEnterForeground},
    {SDL_APP_DIDENTERFOREGROUND, AppEvent::DidEnterForeground},
    {SDL_APP_LOWMEMORY, AppEvent::LowMemory},
    {SDL_APP_TERMINATING, AppEvent::Terminating},
};
std::optional<AppEvent> appEventOf(Uint32 type) {
  for (const AppEventName& n : kAppEvents)
    if (n.sdl == type) return n.app;
  return std::nullopt;
}
Uint32 sdlTypeOf(AppEvent event) {
  for (const AppEventName& n : kAppEvents)
    if (n.app == event) return n.sdl;
  return SDL_FIRSTEVENT;
}
// Handled inside SDL's call that reports them (an event watch), not at the
// next poll: a phone may freeze or end the app as soon as that call returns.
bool handledInTheWatch(AppEvent e) { return leavesTheScreen(e) || e == AppEvent::Terminating; }

int SDLCALL watchAppEvents(void*, SDL_Event* e) {
  if (auto event = appEventOf(e->type); event && handledInTheWatch(*event)) app_lifecycle::handle(*event);
  return 1;
}

class WindowHost : public FrameHost {
 public:
  WindowHost(const Options& options, std::unique_ptr<GlWindow> window)
      : options_(options), window_(std::move(window)) {
    last_ = sdl::api().GetPerformanceCounter();
    // Layout and hit tests before the first frame is drawn see the real size.
    int w = 0, h = 0;
    window_->drawableSize(w, h);
    Input::setViewportSize(w, h);
    auto dir = resolveDataDir(options.dataDir);
    shotDir_ = dir ? *dir : std::filesystem::current_path().string();
    if (auto q = graphics_quality::parse(options.quality)) graphics_quality::setCurrent(*q);
    // libcurl maps while the first frame's pixels are made (endFrame), not
    // while its shaders compile: see holdLibraryLoad.
    HttpClient::holdLibraryLoad(true);
    // Runs that write a report swap without vsync (see makeWindowHost).
    autoQuality_.setPacedByDisplay(options.reportFile.empty());
    // BL_FRAME_TRACE=file.csv: every frame's cost, counts and passes, to find the slow ones.
    if (const char* trace = std::getenv("BL_FRAME_TRACE"); trace && *trace) meter_.traceTo(trace);
    // BL_FRAME_STEP=seconds: every frame moves the game on by exactly that, so
    // two builds compared in turn draw the very same frames.
    if (const char* step = std::getenv("BL_FRAME_STEP"); step && std::atof(step) > 0.0)
      frameStep_ = static_cast<float>(std::min(std::atof(step), 0.1));
    sdl::api().AddEventWatch(watchAppEvents, nullptr);
    RunReport::addSection("render", [this] {
      nlohmann::json j = meter_.summary();
      j["quality"] = graphics_quality::name(graphics_quality::current());
      j["renderScale"] = RenderQuality::renderScale;
      j["presentPath"] = window_->presentPath();
      return j;
    });
  }
  ~WindowHost() override {
    sdl::api().DelEventWatch(watchAppEvents, nullptr);
    RunReport::removeSection("render");
    HttpClient::holdLibraryLoad(false);
  }

  bool requestScreenshot(const std::string& path) override {
    scriptShots_.push_back(path);
    return true;
  }

  // Posted to SDL like the system's own, so it takes the watch and the poll.
  void sendAppEvent(AppEvent event) override {
    SDL_Event e{};
    e.type = sdlTypeOf(event);
    sdl::api().PushEvent(&e);
  }

  bool initRenderer(std::string& error) { return renderer_.init(error); }
  /// See GlWindow::touchBuffers; the first frame clears again before it is shown.
  void touchBuffers() { window_->touchBuffers(); }
  bool failed() const override { return failed_; }

  bool beginFrame(float& dt) override {
    // Controllers and sensors after the first frames (see openDevices), which
    // carry the start's other one-off work (libcurl's set-up, the first request).
    if (framesOut_ >= kFramesBeforeDevices && !devicesOpened_) {
      devicesOpened_ = true;
      sdl_input::openDevices();
    }
    SDL_Event e;
    bool open = true;
    while (sdl::api().PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: open = false; break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) app_lifecycle::handleFocus(true);
          // A run asked to end by itself (--seconds) must not wait for ever,
          // paused, for a focus that may never come back.
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !options_.seconds) app_lifecycle::handleFocus(false);
          break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
        case SDL_APP_LOWMEMORY: app_lifecycle::handle(*appEventOf(e.type)); break;
        case SDL_KEYDOWN:
          if (!e.key.repeat && e.key.keysym.sym == SDLK_F11) window_->setFullscreen(!window_->fullscreen());
          if (!e.key.repeat && e.key.keysym.sym == SDLK_F12) shotRequested_ = true;
          break;
        default: break;
      }
      sdl_input::handleEvent(e);
    }
    Uint64 now = sdl::api().GetPerformanceCounter();
    dt = static_cast<float>(static_cast<double>(now - last_) /
                            static_cast<double>(sdl::api().GetPerformanceFrequency()));
    last_ = now;
    if (dt > 0.1f) dt = 0.1f;  // a stall (window drag, breakpoint) must not leap the game
    if (frameStep_) dt = *frameStep_;
    Input::beginFrame(dt);
    return open;
  }

  void endFrame(Engine& engine) override {
    int w = 0, h = 0;
    window_->drawableSize(w, h);
    Uint64 drawStart = sdl::api().GetPerformanceCounter();
    renderer_.render(w, h);
    Uint64 uiStart = sdl::api().GetPerformanceCounter();
    drawUi(w, h);
    Uint64 drawEnd = sdl::api().GetPerformanceCounter();
    if (!startup_timeline::finished()) startup_timeline::mark("first frame drawn");
    uiTicks_ = drawEnd - uiStart;
    if (options_.screenshotAt && !timedShotDone_ && engine.time() >= *options_.screenshotAt) {
      timedShotDone_ = true;
      if (!Renderer::writePng(options_.screenshotFile, w, h, Renderer::readPixels(w, h))) failed_ = true;
    }
    for (const std::string& path : scriptShots_) Renderer::writePng(path, w, h, Renderer::readPixels(w, h));
    scriptShots_.clear();
    if (shotRequested_) {
      shotRequested_ = false;
      auto path = (std::filesystem::path(shotDir_) / timestampedName()).string();
      Renderer::writePng(path, w, h, Renderer::readPixels(w, h));
    }
    // The game thread now waits for the rasteriser threads and the X server.
    if (!firstFrameOut_) HttpClient::holdLibraryLoad(false);
    Uint64 swapStart = sdl::api().GetPerformanceCounter();
    window_->swap();
    Uint64 swapEnd = sdl::api().GetPerformanceCounter();
    swapTicks_ = swapEnd - swapStart;
    Uint64 loopTicks = lastFrameEnd_ ? swapEnd - lastFrameEnd_ : 0;
    firstFrameOut_ = true;
    ++framesOut_;
    recordFrame(engine, (drawEnd - drawStart) + (swapEnd - swapStart), swapEnd);
    followQuality(engine, loopTicks);
  }

 private:
  static double toMs(Uint64 ticks) {
    return 1000.0 * static_cast<double>(ticks) / static_cast<double>(sdl::api().GetPerformanceFrequency());
  }
  // Screenshots are left out of the cost; the first frames of a scene build
  // batches and upload meshes, so they are warm-up, not the steady frame.
  void recordFrame(Engine& engine, Uint64 costTicks, Uint64 now) {
    if (engine.activeSceneIndex() != meteredScene_) {
      meteredScene_ = engine.activeSceneIndex();
      framesInScene_ = 0;
    }
    FrameSample s;
    s.costMs = toMs(costTicks);
    s.loopMs = lastFrameEnd_ ? toMs(now - lastFrameEnd_) : s.costMs;
    s.drawCalls = renderer_.stats().drawCalls;
    s.triangles = renderer_.stats().triangles;
    s.warmup = framesInScene_++ < kWarmupFrames;
    if (!firstFrameEnd_) firstFrameEnd_ = now;
    s.atSeconds = toMs(now - firstFrameEnd_) / 1000.0;
    s.scene = meteredScene_;
    const RenderStats& r = renderer_.stats();
    s.uploads = r.meshUploads;
    s.particles = r.particlesDrawn;
    s.shadowDrawn = r.shadowDrawn;
    s.renderScale = RenderQuality::renderScale;
    s.pass(FramePass::shadow) = r.shadowMs;
    s.pass(FramePass::objects) = r.objectsMs;
    s.pass(FramePass::scenery) = r.sceneryMs;
    s.pass(FramePass::sky) = r.skyMs;
    s.pass(FramePass::transparent) = r.transparentMs;
    s.pass(FramePass::particles) = r.particlesMs;
    s.pass(FramePass::upscale) = r.upscaleMs;
    s.pass(FramePass::ui) = toMs(uiTicks_);
    s.pass(FramePass::present) = toMs(swapTicks_);
    lastFrameEnd_ = now;
    meter_.add(s);
  }
  static constexpr int kWarmupFrames = 10;

  // A fixed choice is applied as it is made; automatic watches the frames
  // that draw the 3D scene (the loop time, which is what the player sees).
  void followQuality(Engine& engine, Uint64 loopTicks) {
    GraphicsQuality q = graphics_quality::current();
    if (q != appliedQuality_) {
      appliedQuality_ = q;
      graphics_quality::applyLevel(q == GraphicsQuality::automatic ? autoQuality_.level()
                                                                   : graphics_quality::levelOf(q));
      autoQuality_.beginScene();
    }
    if (q != GraphicsQuality::automatic) return;
    if (engine.activeSceneIndex() != qualityScene_) {
      qualityScene_ = engine.activeSceneIndex();
      autoQuality_.beginScene();
    }
    if (renderer_.stats().camerasRendered > 0 && loopTicks > 0) autoQuality_.addFrame(toMs(loopTicks));
  }
  graphics_quality::AutoQuality autoQuality_;
  std::optional<GraphicsQuality> appliedQuality_;
  int qualityScene_ = -1;

  Options options_;
  std::unique_ptr<GlWindow> window_;
  Renderer renderer_;
  Uint64 last_ = 0;
  std::optional<float> frameStep_;  ///< BL_FRAME_STEP: a fixed frame length, seconds
  std::string shotDir_;
  bool shotRequested_ = false;
  std::vector<std::string> scriptShots_;
  bool timedShotDone_ = false;
  bool firstFrameOut_ = false;
  int framesOut_ = 0;
  static constexpr int kFramesBeforeDevices = 10;  ///< a sixth of a second at 60 frames a second
  bool devicesOpened_ = false;
  bool failed_ = false;  ///< the --screenshot-at file could not be written
  FrameCostMeter meter_;
  int meteredScene_ = -1;
  int framesInScene_ = 0;
  Uint64 lastFrameEnd_ = 0, firstFrameEnd_ = 0;
  Uint64 uiTicks_ = 0, swapTicks_ = 0;
};

}  // namespace

std::unique_ptr<FrameHost> makeWindowHost(const Options& options, std::string& error) {
  WindowConfig config;
  config.width = options.windowWidth;
  config.height = options.windowHeight;
  config.fullscreen = options.fullscreen;
  // A racing game on a phone is played across: never portrait.
  config.orientations = "LandscapeLeft LandscapeRight";
  // A run that writes a report measures frame cost; vsync would cap it at the
  // display rate and hide what a frame really costs.
  config.vsync = options.reportFile.empty();
  auto opening = std::chrono::steady_clock::now();
  auto window = GlWindow::open(config, error);
  auto opened = std::chrono::steady_clock::now();
  if (!window) return nullptr;
  auto host = std::make_unique<WindowHost>(options, std::move(window));
  std::string renderError;
  if (!host->initRenderer(renderError)) {
    error = "cannot start the renderer (" + renderError + "); run with --headless to play without one";
    return nullptr;
  }
  auto ready = std::chrono::steady_clock::now();
  startup_timeline::mark("renderer ready");
  host->touchBuffers();
  using ms = std::chrono::duration<double, std::milli>;
  logDiag("window: opened in ", ms(opened - opening).count(), " ms, renderer ready in ",
          ms(ready - opened).count(), " ms");
  Application::setFocus(true);
  return host;
}

}  // namespace bl
