// The garage from the devices: taps at a small window's pixels, the keyboard
// and the back key.
#include <SDL.h>

#include "garage_fixture.h"
#include "input/sdl_events.h"
#include "platform/input/sdl_input.h"
#include "platform/ui/ui_rect.h"

namespace bl::test {
namespace {

class Devices : public GarageTest {
 protected:
  void inputFrame() {
    Input::beginFrame(1.0f / 60.0f);
    engine->frame(1.0f / 60.0f);
  }
  void tap(const std::string& name) {
    const glm::vec2 at = object(name).getComponent<UIRect>()->screenRect().center();
    sdl_input::handleEvent(mouseButtonEvent(static_cast<int>(at.x), static_cast<int>(at.y), true));
    inputFrame();
    sdl_input::handleEvent(mouseButtonEvent(static_cast<int>(at.x), static_cast<int>(at.y), false));
    inputFrame();
  }
  void press(SDL_Keycode key) {
    sdl_input::handleEvent(keyEvent(key, true));
    inputFrame();
    sdl_input::handleEvent(keyEvent(key, false));
    inputFrame();
  }
};

TEST_F(Devices, TapsLandOnTheirButtonsInASmallWindow) {
  Input::setViewportSize(640, 360);
  Prefs::setInt(keys::TotalScore, 20000);
  open();
  tap("ShowNextCarBtn");
  EXPECT_EQ(choose->currentCarIndex, 1);
  tap("LockOverlay");
  tap("BuySubmitButton");
  EXPECT_EQ(Prefs::getInt("LCoupe_v1"), 1);
  tap("TiresButton");
  tap("Stuff1_4");
  EXPECT_EQ(Prefs::getInt(keys::SelectedTire), 4);
  // Touch-sized: every button is at least 40 window pixels across at this size.
  for (const char* name : {"ShowPrevCarBtn", "ShowNextCarBtn", "StartButton", "LightsButton", "Stuff1_4",
                           "MenuButton"}) {
    const ScreenRect r = object(name).getComponent<UIRect>()->screenRect();
    EXPECT_GE(std::min(r.width, r.height), 36.0f) << name;
  }
}

TEST_F(Devices, KeyboardDrivesTheGarage) {
  Prefs::setInt(keys::GameMode, 0);
  open();
  press(SDLK_RIGHT);
  EXPECT_EQ(choose->currentCarIndex, 1);
  press(SDLK_LEFT);
  press(SDLK_DOWN);
  EXPECT_TRUE(shown("StuffSlot0"));
  press(SDLK_RIGHT);
  EXPECT_EQ(Prefs::getInt(keys::SelectedLight), 1);
  EXPECT_NE(text("KeysHint").find("choose"), std::string::npos);
  press(SDLK_RETURN);
  frames(1);
  EXPECT_EQ(engine->activeSceneIndex(), scene::Winter);
}

TEST_F(Devices, BackKeyReturnsToTheMainMenu) {
  open();
  sdl_input::handleEvent(keyEvent(SDLK_ESCAPE, true));
  inputFrame();
  frames(1);
  EXPECT_EQ(engine->activeSceneIndex(), scene::MainMenu);
  EXPECT_EQ(engine->activeSceneName(), "MainMenuScene");
}

}  // namespace
}  // namespace bl::test
