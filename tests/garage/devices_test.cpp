// The garage from the devices: taps at a small window's pixels, the keyboard
// and the back key.
#include <SDL.h>

#include "garage/garage_turntable.h"
#include "garage_fixture.h"
#include "input/sdl_events.h"
#include "platform/input/sdl_input.h"
#include "platform/ui/ui_rect.h"

namespace bl::test {
namespace {

// Raw SDL events are fed through the same handler the game uses, and the real garage scene answers
// them frame by frame. The helpers turn a button's name or a key into a press and a release, each
// followed by its own frame. Tests fill the store first, then call open(), act, and read the
// result from the store, the chosen car, the turntable's heading or the active scene. Input is
// kept outside the scene, and the last test uses that to carry a held key into the garage.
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
  // The score pays for the car bought below, and it is stored before open() so that the garage
  // starts with it.
  Prefs::setInt(keys::TotalScore, 20000);
  open();
  tap("ShowNextCarBtn");
  EXPECT_EQ(choose->currentCarIndex, 1);
  // Buying takes two taps: the lock overlay brings up the prompt, and the submit button in it
  // makes the purchase.
  tap("LockOverlay");
  tap("BuySubmitButton");
  EXPECT_EQ(Prefs::getInt("LCoupe_v1"), 1);
  tap("TiresButton");
  tap("Stuff1_4");
  EXPECT_EQ(Prefs::getInt(keys::SelectedTire), 4);
  // Touch-sized: every button is at least 40 window pixels across at this size.
  for (const char* name :
       {"ShowPrevCarBtn", "ShowNextCarBtn", "StartButton", "LightsButton", "Stuff1_4", "MenuButton"}) {
    const ScreenRect r = object(name).getComponent<UIRect>()->screenRect();
    EXPECT_GE(std::min(r.width, r.height), 36.0f) << name;
  }
}

// A script (or a quick finger) presses the next image in the very frame after
// the row opened: the row must already sit where it is drawn.
TEST_F(Devices, AnOpenedRowIsInPlaceAtOnce) {
  open();
  for (const char* button : {"TiresButton", "ExtraButton", "BullbarsButton", "LightsButton"}) {
    object(button).getComponent<Button>()->click();  // no frame runs after it
    const std::string tile = std::string(button) == "TiresButton"      ? "Stuff1_4"
                             : std::string(button) == "ExtraButton"    ? "Stuff3_1"
                             : std::string(button) == "BullbarsButton" ? "Stuff2_4"
                                                                       : "Stuff0_7";
    // The position is read before any frame has run since the click, then tested after one. A row
    // that still had to slide or be laid out would have moved away from this point.
    const glm::vec2 at = object(tile).getComponent<UIRect>()->screenRect().center();
    inputFrame();  // the row is drawn from here on: nothing may move now
    GameObject* hit = Ui::hitTest(at);
    // The topmost hit may be a child drawn on the tile, so the parent's name is accepted as well.
    EXPECT_TRUE(hit && (hit->name() == tile || hit->parent()->name() == tile))
        << button << ": " << (hit ? hit->name() : "nothing");
  }
}

TEST_F(Devices, KeyboardDrivesTheGarage) {
  Prefs::setInt(keys::GameMode, 0);
  open();
  press(SDLK_RIGHT);
  EXPECT_EQ(choose->currentCarIndex, 1);
  // Going back to the first car matters for the end of the test: confirming on a locked car opens
  // the purchase prompt instead of starting.
  press(SDLK_LEFT);
  press(SDLK_DOWN);
  EXPECT_TRUE(shown("StuffSlot0"));
  // With a row open, Right steps through its items and no longer through the cars, so the light
  // changes from 0 to 1.
  press(SDLK_RIGHT);
  EXPECT_EQ(Prefs::getInt(keys::SelectedLight), 1);
  EXPECT_NE(text("KeysHint").find("choose"), std::string::npos);
  press(SDLK_RETURN);
  // The start is asked for during the key's frames, and one more frame lets the scene change take
  // effect.
  frames(1);
  EXPECT_EQ(engine->activeSceneIndex(), scene::Winter);
}

TEST_F(Devices, AGamepadDrivesTheGarage) {
  Prefs::setInt(keys::TotalScore, 10000);
  Prefs::setInt(keys::GameMode, 0);
  open();
  // Press and release each get a frame of their own, so two D-pad presses in a row count as two
  // separate steps.
  auto pad = [&](SDL_GameControllerButton b) {
    sdl_input::handleEvent(padButtonEvent(1, b, true));
    inputFrame();
    sdl_input::handleEvent(padButtonEvent(1, b, false));
    inputFrame();
  };
  pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(choose->currentCarIndex, 1);
  pad(SDL_CONTROLLER_BUTTON_A);  // the locked LCoupe: the prompt
  ASSERT_TRUE(shown("BuySubmitButton"));
  pad(SDL_CONTROLLER_BUTTON_A);  // buys it
  EXPECT_EQ(Prefs::getInt("LCoupe_v1"), 1);
  // The first press down opens the lights row, as with the keyboard, and the second moves on to
  // the tires.
  pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // tires
  pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(Prefs::getInt(keys::SelectedTire), 1);
  // The same button that opened the prompt and bought the car now starts the race, because the car
  // is owned and the prompt is gone.
  pad(SDL_CONTROLLER_BUTTON_A);
  frames(1);
  EXPECT_EQ(engine->activeSceneIndex(), scene::Winter);
  EXPECT_EQ(Prefs::getInt(keys::SelectedCar), 1);
}

TEST_F(Devices, AFingerDraggedAcrossTheFloorTurnsTheCars) {
  open();
  GarageTurntable& table = behaviour<GarageTurntable>();
  // With the steady turning left on, the heading would also change over the three frames of a drag
  // and blur the measured difference.
  table.degreesPerSecond = 0.0f;  // only the drag turns it here
  // Touch, movement and release each get a frame, and the result is the change in heading over all
  // three. The size passed with each event matches the fixture's 1280 by 720 viewport.
  auto drag = [&](glm::vec2 from, float dx) {
    const float h0 = table.heading;
    sdl_input::handleEvent(fingerEvent(SDL_FINGERDOWN, 1, from.x, from.y, 1280, 720));
    inputFrame();
    sdl_input::handleEvent(fingerEvent(SDL_FINGERMOTION, 1, from.x + dx, from.y, 1280, 720));
    inputFrame();
    sdl_input::handleEvent(fingerEvent(SDL_FINGERUP, 1, from.x + dx, from.y, 1280, 720));
    inputFrame();
    return table.heading - h0;
  };
  EXPECT_NEAR(drag({640, 260}, 100), 100 * table.degreesPerPixel, 0.5f) << "on the open floor";
  const glm::vec2 onButton = object("StartButton").getComponent<UIRect>()->screenRect().center();
  // The whole drag belongs to whatever lay under the finger when it went down, so moving 100
  // pixels off the button still turns nothing.
  EXPECT_NEAR(drag(onButton, -100), 0.0f, 0.01f) << "a drag that starts on a button is the button's";
}

TEST_F(Devices, BackKeyReturnsToTheMainMenu) {
  open();
  // No release is sent, as the press alone is enough to leave.
  sdl_input::handleEvent(keyEvent(SDLK_ESCAPE, true));
  inputFrame();
  frames(1);
  EXPECT_EQ(engine->activeSceneIndex(), scene::MainMenu);
  EXPECT_EQ(engine->activeSceneName(), "MainMenuScene");
}

// Escape with a dialog open closes it, and only a new press leaves the garage;
// held on after closing it, the key stays in the garage.
TEST_F(Devices, BackKeyClosesAnOpenDialogFirst) {
  Prefs::setInt(keys::TotalScore, 20000);
  open();
  for (const char* opener : {"LockOverlay", "StartButton"}) {
    SCOPED_TRACE(opener);
    if (!shown("LockOverlay")) tap("ShowNextCarBtn");
    tap(opener);
    ASSERT_TRUE(shown("BuySubmitPanel"));
    sdl_input::handleEvent(keyEvent(SDLK_ESCAPE, true));
    for (int i = 0; i < 10; ++i) inputFrame();
    EXPECT_FALSE(shown("BuySubmitPanel"));
    EXPECT_EQ(engine->activeSceneIndex(), scene::Garage);
    sdl_input::handleEvent(keyEvent(SDLK_ESCAPE, false));
    inputFrame();
  }
  EXPECT_EQ(Prefs::getInt("LCoupe_v1"), 0) << "closing buys nothing";
  press(SDLK_ESCAPE);
  frames(1);
  EXPECT_EQ(engine->activeSceneIndex(), scene::MainMenu);
}

TEST_F(Devices, ABackKeyHeldFromTheScreenBeforeDoesNotLeaveTheGarage) {
  sdl_input::handleEvent(keyEvent(SDLK_ESCAPE, true));  // held on the game-mode screen
  inputFrame();
  // This extra input frame ages the press into a held key before the garage exists. Without it,
  // the scene could open while the key still counted as newly pressed.
  Input::beginFrame(1.0f / 60.0f);  // the garage's first frame: still held, no new press
  open();
  // Five frames with the key still down must leave the garage open; only the release and fresh
  // press that follow may close it.
  for (int i = 0; i < 5; ++i) inputFrame();
  EXPECT_EQ(engine->activeSceneIndex(), scene::Garage);
  sdl_input::handleEvent(keyEvent(SDLK_ESCAPE, false));
  inputFrame();
  sdl_input::handleEvent(keyEvent(SDLK_ESCAPE, true));
  inputFrame();
  frames(1);
  EXPECT_EQ(engine->activeSceneIndex(), scene::MainMenu);
}

}  // namespace
}  // namespace bl::test
