/*
 * Drives the static Input state with hand-made SDL events and checks what game code would read
 * back. send() passes an event to sdl_input::handleEvent, and frame() calls Input::beginFrame,
 * after which the tests expect the button edges, tilt, pointers and text edits of that frame. The
 * order is therefore send, frame, read: expectations about an event come after the frame() that
 * follows it. Overrides skip the event path and are set on Input directly. Since all of this state
 * is shared by the whole process, the fixture resets it around each test.
 */
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "input/sdl_events.h"

namespace bl::test {
namespace {

class InputTest : public ::testing::Test {
 protected:
  // Input is static, so a key left held or an override left set by one test would otherwise still
  // count in the next.
  void SetUp() override { Input::reset(); }
  void TearDown() override { Input::reset(); }
  static void send(const SDL_Event& e) { sdl_input::handleEvent(e); }
  // Tests of edges use the default step. The tilt tests pass their own dt, because the ramp moves
  // by its rate times dt.
  static void frame(float dt = 1.0f / 60.0f) { Input::beginFrame(dt); }
};

// One named button with one way to work it. press and release must belong to the same device and
// key, or the binding would stay held after the release; binding only labels the failure trace.
struct ButtonCase {
  const char* name;
  const char* binding;
  SDL_Event press, release;
};

// Every device binding of each named button must give held/down/up edges on the
// right frames.
TEST_F(InputTest, NamedButtonsHaveOneFrameEdgesFromKeysAndPads) {
  const ButtonCase cases[] = {
      {"Fire1", "Space", keyEvent(SDLK_SPACE, true), keyEvent(SDLK_SPACE, false)},
      {"Fire1", "pad A", padButtonEvent(3, SDL_CONTROLLER_BUTTON_A, true),
       padButtonEvent(3, SDL_CONTROLLER_BUTTON_A, false)},
      {"Nitro", "N", keyEvent(SDLK_n, true), keyEvent(SDLK_n, false)},
      {"Nitro", "pad right shoulder", padButtonEvent(3, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true),
       padButtonEvent(3, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false)},
      {"viewMode", "C", keyEvent(SDLK_c, true), keyEvent(SDLK_c, false)},
      {"viewMode", "pad Y", padButtonEvent(3, SDL_CONTROLLER_BUTTON_Y, true),
       padButtonEvent(3, SDL_CONTROLLER_BUTTON_Y, false)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " from " + c.binding);
    // The same button comes up once per device and the fixture resets only around the whole test,
    // so each case has to clear Input itself.
    Input::reset();
    send(c.press);
    frame();
    EXPECT_TRUE(Input::getButton(c.name));
    EXPECT_TRUE(Input::getButtonDown(c.name));
    EXPECT_FALSE(Input::getButtonUp(c.name));
    // Nothing is sent before this frame: the button must stay held while its down edge goes away
    // by itself.
    frame();
    EXPECT_TRUE(Input::getButton(c.name));
    EXPECT_FALSE(Input::getButtonDown(c.name)) << "down must last one frame";
    send(c.release);
    frame();
    EXPECT_FALSE(Input::getButton(c.name));
    EXPECT_TRUE(Input::getButtonUp(c.name));
    frame();
    EXPECT_FALSE(Input::getButtonUp(c.name));
  }
}

TEST_F(InputTest, TapBetweenTwoFramesStillCountsAsOnePress) {
  // Press and release both arrive before one frame() call. Sampling the key state at the frame
  // would see it up and lose the tap, so both edges have to be reported in that same frame.
  send(keyEvent(SDLK_SPACE, true));
  send(keyEvent(SDLK_SPACE, false));
  frame();
  EXPECT_TRUE(Input::getButtonDown("Fire1"));
  EXPECT_TRUE(Input::getButtonUp("Fire1"));
  frame();
  EXPECT_FALSE(Input::getButtonDown("Fire1"));
  EXPECT_FALSE(Input::getButtonUp("Fire1"));
}

TEST_F(InputTest, KeyRepeatDoesNotPressAgain) {
  send(keyEvent(SDLK_SPACE, true));
  frame();
  // SDL sends repeated key-down events while a key is held. They must leave the held state alone
  // and raise no new edge, neither on the named button nor on the key itself.
  send(keyEvent(SDLK_SPACE, true, /*repeat=*/true));
  frame();
  EXPECT_TRUE(Input::getButton("Fire1"));
  EXPECT_FALSE(Input::getButtonDown("Fire1"));
  EXPECT_FALSE(Input::getKeyDown(Key::Space));
}

TEST_F(InputTest, TwoBindingsHeldTogetherReleaseOnlyWhenBothAreUp) {
  send(keyEvent(SDLK_SPACE, true));
  send(padButtonEvent(0, SDL_CONTROLLER_BUTTON_A, true));
  frame();
  // The pad still holds the button here, so letting go of the key is no up edge; that comes with
  // the last binding released.
  send(keyEvent(SDLK_SPACE, false));
  frame();
  EXPECT_TRUE(Input::getButton("Fire1"));
  EXPECT_FALSE(Input::getButtonUp("Fire1"));
  send(padButtonEvent(0, SDL_CONTROLLER_BUTTON_A, false));
  frame();
  EXPECT_TRUE(Input::getButtonUp("Fire1"));
}

TEST_F(InputTest, JumpAxisFromShiftOrPadB) {
  EXPECT_EQ(Input::getAxis("Jump"), 0.0f);
  send(keyEvent(SDLK_LSHIFT, true));
  frame();
  EXPECT_EQ(Input::getAxis("Jump"), 1.0f);
  // One source lets go and the other takes over before the same frame, so the axis must still read
  // 1 rather than the sum or a gap.
  send(keyEvent(SDLK_LSHIFT, false));
  send(padButtonEvent(1, SDL_CONTROLLER_BUTTON_B, true));
  frame();
  EXPECT_EQ(Input::getAxis("Jump"), 1.0f);
  send(padButtonEvent(1, SDL_CONTROLLER_BUTTON_B, false));
  frame();
  EXPECT_EQ(Input::getAxis("Jump"), 0.0f);
}

TEST_F(InputTest, BackKeyFromEscapeAndAndroidBack) {
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    // Without this the first key would still be held on the second pass, and the second key could
    // give no down edge.
    Input::reset();
    send(keyEvent(key, true));
    frame();
    EXPECT_TRUE(Input::backKeyDown());
    EXPECT_TRUE(Input::backKey());
    frame();
    EXPECT_FALSE(Input::backKeyDown());
    EXPECT_TRUE(Input::backKey());
  }
}

TEST_F(InputTest, WithoutEventsEverythingReadsReleasedAndLevel) {
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_FALSE(Input::getButton("Fire1"));
  EXPECT_FALSE(Input::getButtonDown("viewMode"));
  EXPECT_EQ(Input::getAxis("Jump"), 0.0f);
  EXPECT_FALSE(Input::backKey());
  EXPECT_TRUE(Input::pointers().empty());
  glm::vec3 g = Input::acceleration();
  EXPECT_FLOAT_EQ(g.x, 0.0f);
  EXPECT_FLOAT_EQ(g.z, -1.0f) << "a phone lying flat reads -1 g on z";
  // Unknown names read as released or zero instead of failing.
  EXPECT_FALSE(Input::getButton("noSuchButton"));
  EXPECT_EQ(Input::getAxis("noSuchAxis"), 0.0f);
}

// The key tilt ramps at kTiltRampPerSecond: full tilt in 0.25 s, back in 0.25 s.
TEST_F(InputTest, KeyTiltRampsToFullAndBack) {
  struct Case {
    SDL_Keycode key;
    float sign;
  };
  // At 4 units per second, 0.125 s gives 0.5 and 0.1 s more gives 0.9. The next 0.1 s would reach
  // 1.3 and is clamped to 1. After the release 0.2 s leaves 1 - 0.8 = 0.2, and another 0.2 s would
  // pass zero but stops there.
  for (Case c : {Case{SDLK_RIGHT, 1.0f}, Case{SDLK_d, 1.0f}, Case{SDLK_LEFT, -1.0f}, Case{SDLK_a, -1.0f}}) {
    SCOPED_TRACE(SDL_GetKeyName(c.key));
    Input::reset();
    send(keyEvent(c.key, true));
    frame(0.125f);
    EXPECT_NEAR(Input::acceleration().x, 0.5f * c.sign, 1e-5);
    frame(0.1f);
    EXPECT_NEAR(Input::acceleration().x, 0.9f * c.sign, 1e-5);
    frame(0.1f);
    EXPECT_FLOAT_EQ(Input::acceleration().x, c.sign) << "clamped at full tilt";
    send(keyEvent(c.key, false));
    frame(0.2f);
    EXPECT_NEAR(Input::acceleration().x, 0.2f * c.sign, 1e-5);
    frame(0.2f);
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.0f) << "settles at zero, no overshoot";
  }
}

TEST_F(InputTest, TiltReadingStaysAUnitGravityVector) {
  send(keyEvent(SDLK_RIGHT, true));
  // After 0.1 s x is 0.4, so z cannot stay at -1: with y at zero it has to be about -0.92 to keep
  // the length at 1.
  frame(0.1f);
  glm::vec3 g = Input::acceleration();
  EXPECT_NEAR(glm::length(g), 1.0f, 1e-5);
  EXPECT_LT(g.z, 0.0f);
}

TEST_F(InputTest, StickTiltsThroughTheRampWithADeadZone) {
  // 32767 is the end of the stick's range. Even so the tilt takes the same ramp as a key, 0.5
  // after 0.125 s, rather than jumping to the stick's position.
  send(stickEvent(2, 32767));
  frame(0.125f);
  EXPECT_NEAR(Input::acceleration().x, 0.5f, 1e-5);
  frame(0.2f);
  EXPECT_FLOAT_EQ(Input::acceleration().x, 1.0f);
  // Half-way in the usable travel past the dead zone.
  auto half = static_cast<Sint16>(32767 * (Input::kStickDeadZone + (1 - Input::kStickDeadZone) * 0.5f));
  send(stickEvent(2, static_cast<Sint16>(-half)));
  // A whole second is more than the ramp needs to go from 1 to -0.5, so the reading is the stick's
  // target and not a point on the way.
  frame(1.0f);
  EXPECT_NEAR(Input::acceleration().x, -0.5f, 1e-3);
  // Inside the dead zone a worn stick reads centred.
  send(stickEvent(2, static_cast<Sint16>(32767 * Input::kStickDeadZone * 0.8f)));
  // The stick moved to 80% of the dead zone, not to zero, yet the tilt must settle at exactly 0.
  frame(1.0f);
  EXPECT_FLOAT_EQ(Input::acceleration().x, 0.0f);
}

// Tilt sources held together add up, and the sum stays within full tilt.
TEST_F(InputTest, TiltSourcesHeldTogetherAddUpWithinFullTilt) {
  const struct {
    const char* what;
    std::vector<SDL_Event> held;
    float tilt;
  } cases[] = {
      {"opposite keys cancel", {keyEvent(SDLK_LEFT, true), keyEvent(SDLK_d, true)}, 0.0f},
      {"stick and key the same way clamp at full tilt",
       {stickEvent(0, 32767), keyEvent(SDLK_RIGHT, true)},
       1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Input::reset();
    for (const SDL_Event& e : c.held) send(e);
    // Long enough for the ramp to finish, which leaves the sum itself: -1 + 1 gives 0, and 1 + 1
    // is clamped to 1.
    frame(1.0f);
    EXPECT_FLOAT_EQ(Input::acceleration().x, c.tilt);
  }
}

TEST_F(InputTest, OverridesWinAndHandBack) {
  Input::setButtonOverride("Fire1", true);
  frame();
  EXPECT_TRUE(Input::getButton("Fire1"));
  EXPECT_TRUE(Input::getButtonDown("Fire1"));
  frame();
  EXPECT_FALSE(Input::getButtonDown("Fire1"));
  // nullopt removes the override, which differs from forcing false: the button goes back to its
  // real bindings, and as none is held this reads as a release.
  Input::setButtonOverride("Fire1", std::nullopt);
  frame();
  EXPECT_FALSE(Input::getButton("Fire1"));
  EXPECT_TRUE(Input::getButtonUp("Fire1"));

  // A forced release beats a held key.
  send(keyEvent(SDLK_c, true));
  Input::setButtonOverride("viewMode", false);
  frame();
  EXPECT_FALSE(Input::getButton("viewMode"));

  // Axis and acceleration overrides are read back without a frame() in between, while the button
  // overrides above are checked after one.
  Input::setAxisOverride("Jump", 0.5f);
  EXPECT_EQ(Input::getAxis("Jump"), 0.5f);
  Input::setAxisOverride("Jump", 3.0f);
  EXPECT_EQ(Input::getAxis("Jump"), 1.0f) << "axes stay in -1..1";
  Input::setAxisOverride("Jump", std::nullopt);
  EXPECT_EQ(Input::getAxis("Jump"), 0.0f);

  send(keyEvent(SDLK_RIGHT, true));
  frame(1.0f);
  Input::setAccelerationOverride(glm::vec3(-0.3f, 0.0f, -0.95f));
  EXPECT_FLOAT_EQ(Input::acceleration().x, -0.3f);
  // The right key was held through a full second before the override, so the tilt handed back is 1
  // and not 0.
  Input::setAccelerationOverride(std::nullopt);
  EXPECT_FLOAT_EQ(Input::acceleration().x, 1.0f);

  // By now C and the right key are still held, and viewMode is still forced off. reset() has to
  // drop held keys as well as overrides: if only the override went, viewMode would read as held.
  Input::setButtonOverride("Fire1", true);
  Input::reset();
  frame();
  EXPECT_FALSE(Input::getButton("Fire1"));
  EXPECT_FALSE(Input::getButton("viewMode"));
  EXPECT_FLOAT_EQ(Input::acceleration().x, 0.0f);
}

TEST_F(InputTest, PointersFromMouseAndTouchLiveOneFrameAfterRelease) {
  // SDL gives finger positions as fractions of the window, so this size has to match the 1000 x
  // 500 given to fingerEvent for 800, 400 to come back.
  Input::setViewportSize(1000, 500);
  send(mouseButtonEvent(100, 50, true));
  send(fingerEvent(SDL_FINGERDOWN, 7, 800, 400, 1000, 500));
  frame();
  ASSERT_EQ(Input::pointers().size(), 2u);
  const Pointer& mouse = Input::pointers()[0];
  EXPECT_EQ(mouse.id, Input::kMousePointerId);
  EXPECT_TRUE(mouse.pressed && mouse.held);
  EXPECT_FLOAT_EQ(Input::pointers()[1].position.x, 800.0f);
  EXPECT_FLOAT_EQ(Input::pointers()[1].position.y, 400.0f);

  send(fingerEvent(SDL_FINGERMOTION, 7, 600, 300, 1000, 500));
  send(fingerEvent(SDL_FINGERUP, 7, 600, 300, 1000, 500));
  frame();
  // The finger moved and lifted before one frame, so its entry stays for that frame with the last
  // position, 600, while pressPosition keeps 800 from where it went down.
  ASSERT_EQ(Input::pointers().size(), 2u);
  const Pointer& finger = Input::pointers()[1];
  EXPECT_TRUE(finger.released);
  EXPECT_FALSE(finger.held || finger.pressed);
  EXPECT_FLOAT_EQ(finger.position.x, 600.0f);
  EXPECT_FLOAT_EQ(finger.pressPosition.x, 800.0f);
  frame();
  ASSERT_EQ(Input::pointers().size(), 1u) << "released pointers leave the next frame";
  // The mouse button was not released, so its pointer remains, no longer newly pressed.
  EXPECT_FALSE(Input::pointers()[0].pressed);
}

// SDL mirrors each touch as a mouse event and the mouse as a touch; a press must
// count once, or one tap would hit a button twice.
TEST_F(InputTest, MirroredTouchAndMouseEventsAreIgnored) {
  // SDL marks such copies with these special ids, which is how they can be told from real input.
  send(mouseButtonEvent(10, 10, true, SDL_TOUCH_MOUSEID));
  send(fingerEvent(SDL_FINGERDOWN, 0, 10, 10, 1280, 720, SDL_MOUSE_TOUCHID));
  frame();
  EXPECT_TRUE(Input::pointers().empty());
}

TEST_F(InputTest, TextEditsArriveInTypingOrderForOneFrame) {
  send(textEvent("a"));
  send(keyEvent(SDLK_BACKSPACE, true));
  // Two bytes that form one UTF-8 character; they must arrive together in a single insert.
  send(textEvent("\xc3\xa9"));
  send(keyEvent(SDLK_BACKSPACE, true, /*repeat=*/true));
  frame();
  const auto& edits = Input::textEdits();
  // Stops the test here on a wrong count, since the lines below index up to edits[3].
  ASSERT_EQ(edits.size(), 4u);
  EXPECT_EQ(edits[0].kind, TextEdit::Kind::Insert);
  EXPECT_EQ(edits[0].text, "a");
  EXPECT_EQ(edits[1].kind, TextEdit::Kind::Backspace);
  EXPECT_EQ(edits[2].text, "\xc3\xa9");
  EXPECT_EQ(edits[3].kind, TextEdit::Kind::Backspace) << "held backspace repeats";
  frame();
  EXPECT_TRUE(Input::textEdits().empty());
}

}  // namespace
}  // namespace bl::test
