#pragma once
// A hidden window with a started renderer and a plain daylight stage, for the
// tests that draw real frames of game objects and look at the pixels.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/gl_window.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/sky_dome.h"

namespace bl::test {

struct LookWindow {
  std::unique_ptr<GlWindow> window;
  Renderer renderer;
  std::string error;

  /// False with `error` set when there is no display or no GL ES 3 context:
  /// the caller skips. A renderer that fails to start is a failure.
  bool open(int width, int height) {
    WindowConfig cfg;
    cfg.hidden = true;
    cfg.width = width;
    cfg.height = height;
    // A display shared by many test runs at once now and then turns a
    // connection away; a second try a moment later gets through.
    for (int attempt = 0; attempt < 3 && !window; ++attempt) {
      if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
      window = GlWindow::open(cfg, error);
    }
    return window != nullptr;
  }

  /// open() and the renderer's start: the reason to skip (no display, no GL ES 3
  /// context), or empty. A renderer that fails to start is no reason to skip:
  /// `started` stays false with `error` set, for the caller to fail on.
  std::string openAndStart(int width, int height) {
    if (!std::getenv("DISPLAY")) return "no display";
    if (!open(width, height)) return error;
    started = renderer.init(error);
    return {};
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
