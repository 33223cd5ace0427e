#pragma once
// One of the game's real scenes, built headless over the in-memory store, for
// the checks that walk every scene (a test parameter per build index).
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
#include "platform/ui/ui_system.h"
#include "scenes/scene_registry.h"

namespace bl::test {

class GameScreenTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    Prefs::close();
    Prefs::clearAll();
    Random::setGlobalSeed(11);
    Application::setHeadless(true);  // no sound device; windows are the tests' own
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
  /// Builds the scene of this test's build index and runs its creation steps.
  void openScreen() {
    engine->loadSceneNow(GetParam());
    for (int i = 0; i < 3; ++i) engine->frame(1.0f / 60.0f);  // creation steps fill the labels
  }
  const char* screenName() const { return scene::Names[GetParam()]; }

  std::unique_ptr<Engine> engine;
};

/// Test names after the scenes ("MainMenuScene", ...).
inline std::string sceneParamName(const ::testing::TestParamInfo<int>& info) {
  return std::string(scene::Names[info.param]);
}

}  // namespace bl::test
