#pragma once
// A hidden window with a started renderer and a plain daylight stage, for the
// tests that draw real frames of game objects and look at the pixels.
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/gl_window.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/sky_dome.h"
#include "support/window_display.h"

namespace bl::test {

/// GlWindow::open(), tried again while a given display turns it away (see
/// window_display.h); null with `error` set when it never opened.
inline std::unique_ptr<GlWindow> openGlWindowPatiently(const WindowConfig& config, std::string& error) {
  std::unique_ptr<GlWindow> window;
  openWindowPatiently([&] {
    window = GlWindow::open(config, error);
    return window != nullptr;
  });
  return window;
}

struct LookWindow {
  std::unique_ptr<GlWindow> window;
  Renderer renderer;
  std::string error;

  /// False with `error` set when there is no display or no GL ES 3 context:
  /// the caller hands it to BL_REQUIRE_WINDOW. A renderer that fails to start
  /// is a failure.
  bool open(int width, int height) {
    WindowConfig cfg;
    cfg.hidden = true;
    cfg.width = width;
    cfg.height = height;
    window = openGlWindowPatiently(cfg, error);
    return window != nullptr;
  }

  /// open() and the renderer's start. A renderer that fails to start is no
  /// reason to skip: `started` stays false with `error` set, for the caller to
  /// fail on.
  bool openAndStart(int width, int height) {
    if (!open(width, height)) return false;
    started = renderer.init(error);
    return true;
  }
  bool started = false;
};

/// A blue sky over a pale horizon and a sun high from the south-west.
inline void daylightStage(Engine& engine) {
  RenderSettings::reset();
  RenderSettings::skybox = SkyDome::makeMaterial({0.35f, 0.55f, 0.9f, 1}, {0.85f, 0.9f, 0.95f, 1},
                                                 {0.6f, 0.6f, 0.62f, 1});
  engine.createObject("Sun").addComponent<Light>().transform().setRotation(quatFromEuler({50, 150, 0}));
}

}  // namespace bl::test
