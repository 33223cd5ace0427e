/*
 * Opens one window and renderer for each test suite and keeps them in function-local statics,
 * while the engine and render settings are set up anew for each test. If the window or the
 * renderer fails, the error text is kept and SetUp reports it before the engine starts. A test
 * builds its scene with the add helpers, draws and reads back a frame with renderImage, then
 * checks pixels or stats().
 */
#pragma once
/// A real window and renderer shared by the window tests of one executable;
/// without a display the tests skip, or fail in CI (support/window_display.h).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/gl_window.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/sky_dome.h"
#include "support/engine_fixture.h"
#include "support/look_window.h"

namespace bl::test {

/// RGBA image, top row first.
struct Image {
  int width = 0, height = 0;
  // Four bytes a pixel, rows packed without padding.
  std::vector<uint8_t> rgba;
  glm::vec3 at(int x, int y) const {
    // At width 320, pixel (10, 2) starts at byte (2 * 320 + 10) * 4 = 2600. x and y must lie
    // inside the image.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
  }
  /// At a fraction of the size (0..1 from the top left).
  glm::vec3 atFraction(float fx, float fy) const {
    // Scaling by size - 1 makes 1.0 the last pixel rather than one past it; 0.5 of 320 gives 159.
    return at(static_cast<int>(fx * static_cast<float>(width - 1)),
              static_cast<int>(fy * static_cast<float>(height - 1)));
  }
};

class RenderTest : public EngineTest {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;

  static void SetUpTestSuite() {
    WindowConfig cfg;
    cfg.width = kWidth;
    cfg.height = kHeight;
    cfg.resizable = false;
    cfg.vsync = false;
    std::string error;
    window() = openGlWindowPatiently(cfg, error);
    if (!window()) {
      skipReason() = error;
      return;
    }
    renderer() = std::make_unique<Renderer>();
    if (!renderer()->init(error)) {
      // Both are dropped, so the window check in SetUp covers a failed renderer too. The renderer
      // goes first, while the GL context it was made with still exists.
      skipReason() = error;
      renderer().reset();
      window().reset();
    }
  }
  static void TearDownTestSuite() {
    renderer().reset();
    window().reset();
  }
  void SetUp() override {
    BL_REQUIRE_WINDOW(window() != nullptr, skipReason());
    EngineTest::SetUp();
    // The settings are static and outlive the engine: without the resets, a sky set by one test
    // would show in the next.
    RenderSettings::reset();
  }
  void TearDown() override {
    EngineTest::TearDown();
    RenderSettings::reset();
  }

  /// Renders one frame and reads it back.
  Image renderImage() {
    int w = 0, h = 0;
    // The drawable size is in pixels and can exceed kWidth by kHeight on a high-density display.
    window()->drawableSize(w, h);
    renderer()->render(w, h);
    // Read before the swap, after which the back buffer's contents are undefined.
    Image img{w, h, Renderer::readPixels(w, h)};
    window()->swap();
    return img;
  }
  const RenderStats& stats() const { return renderer()->stats(); }

  // ---- scene pieces
  Camera& addCamera(glm::vec3 pos, glm::vec3 euler = {0, 0, 0}, float depth = 0) {
    GameObject& o = engine->createObject("Camera");
    o.transform().setPosition(pos);
    o.transform().setEulerAngles(euler);
    Camera& c = o.addComponent<Camera>();
    c.depth = depth;
    return c;
  }
  Light& addSun(glm::vec3 euler = {50, 30, 0}) {
    GameObject& o = engine->createObject("Sun");
    o.transform().setEulerAngles(euler);
    return o.addComponent<Light>();
  }
  MeshRenderer& addBox(glm::vec3 center, glm::vec3 size, glm::vec4 color, bool isStatic = false) {
    MeshBuilder b;
    // Built around the origin, since the transform moves it to center; using center here as well
    // would shift the box twice.
    b.addBox({0, 0, 0}, size, glm::vec4(1));
    GameObject& o = engine->createObject("Box");
    o.transform().setPosition(center);
    return o.addComponent<MeshRenderer>(b.build(), makeMaterial(color), isStatic);
  }
  std::shared_ptr<Material> addSky() {
    RenderSettings::skybox = SkyDome::makeMaterial({0.10f, 0.30f, 0.80f, 1}, {0.75f, 0.85f, 0.95f, 1},
                                                   {0.5f, 0.5f, 0.5f, 1});
    return RenderSettings::skybox;
  }

  // Returns a reference to the pointer itself, so the suite set-up can fill it and the tear-down
  // empty it for the next suite.
  static std::unique_ptr<GlWindow>& window() {
    static std::unique_ptr<GlWindow> w;
    return w;
  }
  static std::unique_ptr<Renderer>& renderer() {
    static std::unique_ptr<Renderer> r;
    return r;
  }
  static std::string& skipReason() {
    static std::string s;
    return s;
  }
};

}  // namespace bl::test
