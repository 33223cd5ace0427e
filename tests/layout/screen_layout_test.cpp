// Every scene of the game, with every panel it keeps hidden shown in turn, laid
// out at every window size of the table: no label past its panel or under the
// smallest size, nothing on top of anything else, every control a fingertip's
// size of its own. Layout only: headless, no GL.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/scene_index.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scenes.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/ui_system.h"
#include "scenes/scene_registry.h"
#include "support/window_sizes.h"

namespace bl::test {
namespace {

class ScreenLayout : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    Prefs::close();
    Prefs::clearAll();
    Random::setGlobalSeed(11);
    Application::setHeadless(true);
    Input::reset();
    Ui::reset();
    registerScenes(SceneOptions{});
    engine = std::make_unique<Engine>();
    installSystems(*engine);
  }
  void TearDown() override {
    Time::setTimeScale(1.0f);  // a shown pause panel may have stopped the clock
    uninstallSystems(*engine);
    engine.reset();
    Input::reset();
    Ui::reset();
  }
  std::unique_ptr<Engine> engine;
};

TEST_P(ScreenLayout, FitsEveryWindow) {
  engine->loadSceneNow(GetParam());
  for (int i = 0; i < 3; ++i) engine->frame(1.0f / 60.0f);  // creation steps fill the labels
  std::string found;
  for (const WindowSize& size : kWindowSizes) {
    safe_area::Scoped notch(size.safeArea);
    glm::vec2 window(size.width, size.height);
    Input::setViewportSize(size.width, size.height);
    for (const LayoutFault& f : checkLayoutWithPanels(window))
      found += std::string("  ") + size.name + " " + describe(f) + "\n";
  }
  EXPECT_TRUE(found.empty()) << scene::Names[GetParam()] << ":\n" << found;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, ScreenLayout, ::testing::Range(0, scene::Count),
                         [](const ::testing::TestParamInfo<int>& scene) {
                           return std::string(scene::Names[scene.param]);
                         });

}  // namespace
}  // namespace bl::test
