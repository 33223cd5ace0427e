// The garage in a real window at 1280x720 and 640x360, in the states a player
// meets (a row of attachments open, a locked car, the purchase prompt), written
// to <build>/garage_<state>_<width>.png for a look by eye. The frame stays in
// the triangle and draw-call budget.
#include <cstdlib>

#include "garage_fixture.h"
#include "platform/render/gl_window.h"
#include "platform/render/renderer.h"
#include "support/look_window.h"
#include "platform/ui/ui_system.h"

namespace bl::test {
namespace {

// The parameter is the window width; the height keeps 16:9.
class GarageLook : public GarageTest, public ::testing::WithParamInterface<int> {};

TEST_P(GarageLook, StatesInAWindow) {
  const glm::ivec2 size{GetParam(), GetParam() * 9 / 16};
  std::string error;
  WindowConfig cfg;
  cfg.hidden = true;
  cfg.width = size.x;
  cfg.height = size.y;
  std::unique_ptr<GlWindow> window;
  BL_REQUIRE_WINDOW((window = test::openGlWindowPatiently(cfg, error)) != nullptr, error);
  Renderer renderer;
  ASSERT_TRUE(renderer.init(error)) << error;

  Prefs::setInt(keys::TotalScore, 120000);
  Prefs::setInt(keys::SelectedLight, 2);
  Prefs::setInt(keys::SelectedBullbar, 1);
  open();
  auto shot = [&](const std::string& state) {
    frames(2);
    int w = 0, h = 0;
    window->drawableSize(w, h);
    Input::setViewportSize(w, h);
    renderer.render(w, h);
    const RenderStats stats = renderer.stats();
    drawUi(w, h);
    const auto pixels = Renderer::readPixels(w, h);
    EXPECT_TRUE(Renderer::writePng(
        std::string(BL_TEST_BINARY_DIR) + "/garage_" + state + "_" + std::to_string(size.x) + ".png", w, h,
        pixels));
    EXPECT_LT(stats.triangles, 40000) << state;
    EXPECT_LT(stats.drawCalls, 150) << state;
    window->swap();
  };
  click("LightsButton");
  shot("lights");
  click("ShowNextCarBtn");
  click("ShowNextCarBtn");
  shot("locked");
  click("LockOverlay");
  shot("prompt");
  click("BuySubmitButton");
  click("BullbarsButton");
  shot("bought");
  click("ShowNextCarBtn");
  click("LockOverlay");
  shot("shortage");
  Ui::releaseGraphics();
}

INSTANTIATE_TEST_SUITE_P(Sizes, GarageLook, ::testing::Values(1280, 640),
                         [](const auto& sizeInfo) { return std::to_string(sizeInfo.param); });

}  // namespace
}  // namespace bl::test
