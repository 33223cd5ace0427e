#pragma once
/// A fresh engine with input and UI state cleared, at a 1280x720 viewport.
#include "input/sdl_events.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "platform/ui/ui_builders.h"
#include "platform/ui/ui_system.h"
#include "support/engine_fixture.h"

namespace bl::test {

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Input::reset();
    Ui::reset();
    Input::setViewportSize(1280, 720);
  }
  void TearDown() override {
    EngineTest::TearDown();
    Input::reset();
    Ui::reset();
  }
  static void send(const SDL_Event& e) { sdl_input::handleEvent(e); }
  /// One input frame: closes the events and dispatches them to the UI.
  static void inputFrame() { Input::beginFrame(1.0f / 60.0f); }
  static glm::vec2 centerOf(Component& c) {
    return c.gameObject().getComponent<UIRect>()->screenRect().center();
  }
  static void mouseClick(glm::vec2 at) {
    send(mouseButtonEvent(static_cast<int>(at.x), static_cast<int>(at.y), true));
    inputFrame();
    send(mouseButtonEvent(static_cast<int>(at.x), static_cast<int>(at.y), false));
    inputFrame();
  }
};

/// Counts the events of one selectable.
struct EventLog {
  int clicks = 0, downs = 0, ups = 0, selects = 0, deselects = 0;
  void watch(Selectable& s) {
    s.onPointerDown += [this] { ++downs; };
    s.onPointerUp += [this] { ++ups; };
    s.onSelect += [this] { ++selects; };
    s.onDeselect += [this] { ++deselects; };
    if (auto* b = dynamic_cast<Button*>(&s)) b->onClick += [this] { ++clicks; };
  }
};

}  // namespace bl::test
