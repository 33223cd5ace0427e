// Every scene of the game, with every panel it keeps hidden shown in turn, laid
// out at every window size of the table: no label past its panel or under the
// smallest size, nothing on top of anything else, every control a fingertip's
// size of its own. Layout only: headless, no GL.
#include "platform/ui/layout_check.h"
#include "platform/ui/safe_area.h"
#include "screen_fixture.h"
#include "support/window_sizes.h"

namespace bl::test {
namespace {

using ScreenLayout = GameScreenTest;

TEST_P(ScreenLayout, FitsEveryWindow) {
  openScreen();
  std::string found;
  for (const WindowSize& size : kWindowSizes) {
    safe_area::Scoped notch(size.safeArea);
    glm::vec2 window(size.width, size.height);
    Input::setViewportSize(size.width, size.height);
    for (const LayoutFault& f : checkLayoutWithPanels(window))
      found += std::string("  ") + size.name + " " + describe(f) + "\n";
  }
  EXPECT_TRUE(found.empty()) << screenName() << ":\n" << found;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, ScreenLayout, ::testing::Range(0, scene::Count), sceneParamName);

}  // namespace
}  // namespace bl::test
