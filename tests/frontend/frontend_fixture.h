#pragma once
/// A fresh engine whose thirteen scenes are empty stand-ins (unless a test gives
/// one its real builder), with input reset and stepped like the window host
/// steps it: Input::beginFrame, then the engine frame.
#include <SDL.h>

#include "frontend/click_events_script.h"
#include "platform/core/scenes.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "scenes/scene_registry.h"
#include "support/engine_fixture.h"

namespace bl::test {

class FrontendTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Input::reset();
    Time::setTimeScale(1.0f);
    nameGameScenes();
    for (int i = 0; i < 12; ++i) sceneTable().setBuilder(i, [](Engine&) {});
  }
  void TearDown() override {
    for (int i = 0; i < 12; ++i) sceneTable().setBuilder(i, {});
    Input::reset();
    EngineTest::TearDown();
  }

  /// Frames as the window host runs them: input first, then the engine.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      Input::beginFrame(1.0f / 60.0f);
      engine->frame(1.0f / 60.0f);
    }
  }
  /// Runs enough frames for any load (at once or in the background) to land.
  int settle() {
    step(4);
    return engine->activeSceneIndex();
  }
  /// A ClickEventsScript on a fresh object, its creation step run, with an
  /// inactive loading indicator.
  ClickEventsScript& freshClicks() {
    GameObject& o = engine->createObject("ClickEvents");
    auto& c = o.addComponent<ClickEventsScript>();
    GameObject& loading = engine->createObject("Loading");
    loading.setActive(false);
    c.loadingObject = loading;
    step();
    return c;
  }
  static void key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    sdl_input::handleEvent(e);
  }
  /// Presses and releases a key across two frames.
  void tap(SDL_Keycode k) {
    key(k, true);
    step();
    key(k, false);
    step();
  }
};

}  // namespace bl::test
