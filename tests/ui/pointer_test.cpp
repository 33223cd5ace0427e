/*
 * Drives buttons and toggles with made-up mouse and finger events and checks which element hears a
 * press, release, click or selection. The fixture puts two buttons in the lower corners of one
 * canvas and attaches an EventLog to each, so a test can also check that the other button stayed
 * silent. Events given to send are handled by the next inputFrame, while click, pointerDown and
 * pointerUp act on a button directly. The logs are not cleared within a test, so expected counts
 * add up from one step to the next.
 */
#include <gtest/gtest.h>

#include "icons/game_icons.h"
#include "ui/ui_fixture.h"

namespace bl::test {
namespace {

class PointerTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    hud = &makeCanvas("HUD");
    // In a 1280x720 window this covers x 40 to 200 and y 520 to 680 (y down), with its centre at
    // (120, 600). Tests that use fixed positions such as (640, 360) or (100, 620) depend on these
    // numbers.
    brake = &makeButton(*hud, "Brake", UiLayout::corner({0, 0}, {40, 40}, {160, 160}), "", icons::Brake);
    fire = &makeButton(*hud, "Fire", UiLayout::corner({1, 0}, {40, 40}, {160, 160}), "FIRE", icons::Fire);
    // The logs subscribe before a test adds its own handlers.
    brakeLog.watch(*brake);
    fireLog.watch(*fire);
  }
  GameObject* hud = nullptr;
  Button* brake = nullptr;
  Button* fire = nullptr;
  EventLog brakeLog, fireLog;
};

TEST_F(PointerTest, MouseClickGivesDownUpAndClickInThatOrder) {
  std::string order;
  brake->onPointerDown += [&] { order += "down "; };
  brake->onPointerUp += [&] { order += "up "; };
  brake->onClick += [&] { order += "click"; };
  glm::vec2 at = centerOf(*brake);
  send(mouseButtonEvent(int(at.x), int(at.y), true));
  inputFrame();
  EXPECT_EQ(order, "down ");
  EXPECT_TRUE(brake->isPressed());
  send(mouseButtonEvent(int(at.x), int(at.y), false));
  inputFrame();
  EXPECT_EQ(order, "down up click");
  EXPECT_FALSE(brake->isPressed());
  EXPECT_EQ(fireLog.downs + fireLog.clicks, 0);
}

TEST_F(PointerTest, TouchTapClicksTheButtonUnderTheFinger) {
  glm::vec2 at = centerOf(*fire);
  send(fingerEvent(SDL_FINGERDOWN, 1, at.x, at.y, 1280, 720));
  // Down and up arrive before the same inputFrame, so a tap shorter than a frame must still give
  // its down, up and click.
  send(fingerEvent(SDL_FINGERUP, 1, at.x, at.y, 1280, 720));
  inputFrame();
  EXPECT_EQ(fireLog.downs, 1);
  EXPECT_EQ(fireLog.ups, 1);
  EXPECT_EQ(fireLog.clicks, 1);
  EXPECT_EQ(brakeLog.downs, 0);
}

TEST_F(PointerTest, NonInteractableButtonHearsNothingAndGreysItsLabel) {
  Text* label = fire->targetLabel.get();
  ASSERT_NE(label, nullptr);
  // Taken while the button is still enabled, so the exact colour can be compared once it is
  // enabled again.
  glm::vec4 normal = label->color;
  fire->setInteractable(false);
  EXPECT_NE(label->color, normal);
  mouseClick(centerOf(*fire));
  // Direct calls are held back like real input: the sum below stays zero for the mouse, click()
  // and pointerDown() alike.
  fire->click();
  fire->pointerDown();
  EXPECT_EQ(fireLog.clicks + fireLog.downs + fireLog.ups + fireLog.selects, 0);
  fire->setInteractable(true);
  EXPECT_EQ(label->color, normal);
  mouseClick(centerOf(*fire));
  EXPECT_EQ(fireLog.clicks, 1);
}

TEST_F(PointerTest, ReleaseAwayFromTheButtonGivesUpButNoClick) {
  glm::vec2 at = centerOf(*brake);
  send(mouseButtonEvent(int(at.x), int(at.y), true));
  inputFrame();
  // The middle of the window holds no button. The release still goes to the button that took the
  // press, but a click also needs the pointer to be over it.
  send(mouseButtonEvent(640, 360, false));
  inputFrame();
  EXPECT_EQ(brakeLog.downs, 1);
  EXPECT_EQ(brakeLog.ups, 1);
  EXPECT_EQ(brakeLog.clicks, 0);
}

// Brake held with one finger while the other taps fire.
TEST_F(PointerTest, TwoTouchesHoldTwoButtons) {
  glm::vec2 b = centerOf(*brake), f = centerOf(*fire);
  send(fingerEvent(SDL_FINGERDOWN, 10, b.x, b.y, 1280, 720));
  inputFrame();
  // The finger ids 10 and 11 tell the two presses apart, so lifting 11 ends only the press on
  // fire.
  send(fingerEvent(SDL_FINGERDOWN, 11, f.x, f.y, 1280, 720));
  inputFrame();
  EXPECT_TRUE(brake->isPressed());
  EXPECT_TRUE(fire->isPressed());
  send(fingerEvent(SDL_FINGERUP, 11, f.x, f.y, 1280, 720));
  inputFrame();
  EXPECT_TRUE(brake->isPressed()) << "lifting the fire finger must not release the brake";
  EXPECT_EQ(fireLog.clicks, 1);
  EXPECT_EQ(brakeLog.ups, 0);
  send(fingerEvent(SDL_FINGERUP, 10, b.x, b.y, 1280, 720));
  inputFrame();
  EXPECT_FALSE(brake->isPressed());
  EXPECT_EQ(brakeLog.ups, 1);
}

TEST_F(PointerTest, TopmostElementTakesThePress) {
  // A panel over the brake button in a later canvas shields it.
  GameObject& pause = makeCanvas("Pause", 5);
  Image& panel = makePanel(pause, "Panel", UiLayout::fill(), glm::vec4(0, 0, 0, 0.5f));
  mouseClick(centerOf(*brake));
  EXPECT_EQ(brakeLog.downs, 0);

  // A button on the panel wins over both.
  Button& resume = makeButton(panel.gameObject(), "Resume", UiLayout::centered({0, 0}, {300, 100}), "Resume");
  EventLog resumeLog;
  resumeLog.watch(resume);
  mouseClick(centerOf(resume));
  EXPECT_EQ(resumeLog.clicks, 1);

  // Hiding the pause canvas (the active flag) gives the HUD back.
  pause.setActive(false);
  mouseClick(centerOf(*brake));
  EXPECT_EQ(brakeLog.clicks, 1);
  mouseClick(centerOf(resume));
  // Still 1 from the click before the canvas was hidden.
  EXPECT_EQ(resumeLog.clicks, 1) << "an inactive button is not hit";

  // sortOrder beats creation order.
  pause.setActive(true);
  // The panel is active again and would shield the brake as before; an order of -1 puts its canvas
  // under the HUD, so the brake's clicks go from 1 to 2.
  pause.getComponent<Canvas>()->sortOrder = -1;
  mouseClick(centerOf(*brake));
  EXPECT_EQ(brakeLog.clicks, 2);
}

TEST_F(PointerTest, LabelsDoNotBlockTheirButtonAndClickThroughChildren) {
  // The FIRE label is a child that covers part of the button.
  Text* label = fire->targetLabel.get();
  // Aims at the label's own centre, yet the click has to count for the button that owns it.
  mouseClick(centerOf(*label));
  EXPECT_EQ(fireLog.clicks, 1);
}

TEST_F(PointerTest, PressSelectsAndPressElsewhereDeselects) {
  mouseClick(centerOf(*brake));
  EXPECT_EQ(brakeLog.selects, 1);
  EXPECT_EQ(Ui::selected(), brake);
  mouseClick(centerOf(*fire));
  // One button is selected at a time: pressing fire deselects the brake, and pressing an empty
  // spot leaves nothing selected.
  EXPECT_EQ(brakeLog.deselects, 1);
  EXPECT_EQ(fireLog.selects, 1);
  mouseClick({640, 360});
  EXPECT_EQ(fireLog.deselects, 1);
  EXPECT_EQ(Ui::selected(), nullptr);
}

TEST_F(PointerTest, HidingAHeldButtonReleasesItWithoutAClick) {
  glm::vec2 at = centerOf(*brake);
  send(mouseButtonEvent(int(at.x), int(at.y), true));
  inputFrame();
  // The release comes from setActive itself, before another input frame runs. The real mouse-up
  // that follows must add neither a second up nor a click.
  brake->gameObject().setActive(false);
  EXPECT_EQ(brakeLog.ups, 1) << "a brake held when its button hides must let go";
  send(mouseButtonEvent(int(at.x), int(at.y), false));
  inputFrame();
  EXPECT_EQ(brakeLog.ups, 1);
  EXPECT_EQ(brakeLog.clicks, 0);
}

TEST_F(PointerTest, HandlerThatRemovesItsButtonIsSafe) {
  // The up handler runs before the click is raised, so the button is marked for removal in the
  // middle of its own release. Its click is still logged because the removal takes effect in a
  // later frame.
  brake->onPointerUp += [this] { engine->destroy(brake->gameObject()); };
  mouseClick(centerOf(*brake));
  frames(1);  // the removal takes effect
  EXPECT_EQ(brakeLog.clicks, 1);
  // This point lies inside the area the brake used to cover, so a count that stays at 1 shows that
  // the removed button is no longer hit.
  mouseClick({100, 620});
  EXPECT_EQ(brakeLog.downs, 1);
}

TEST_F(PointerTest, CodeCallsWorkHeadless) {
  brake->pointerDown();
  brake->pointerDown();  // two fingers
  EXPECT_EQ(brake->pressCount(), 2);
  brake->pointerUp();
  brake->pointerUp();
  // Only two presses are open, so the third release finds none to end and raises no event.
  brake->pointerUp();  // one too many is ignored
  EXPECT_EQ(brakeLog.ups, 2);
  brake->click();
  // The down and up pairs above raised no click by themselves; the one counted here comes from
  // click().
  EXPECT_EQ(brakeLog.clicks, 1);
}

TEST_F(PointerTest, ToggleFlipsOnClickAndReports) {
  Toggle& t = makeToggle(*hud, "Sound", UiLayout::centered({0, 0}, {300, 60}), "Sound", true);
  std::vector<bool> changes;
  t.onValueChanged += [&](bool on) { changes.push_back(on); };
  GameObject* mark = t.checkmark.get();
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->activeSelf());
  mouseClick(centerOf(t));
  EXPECT_FALSE(t.isOn());
  EXPECT_FALSE(mark->activeSelf());
  mouseClick(centerOf(t));
  EXPECT_TRUE(t.isOn());
  // The two mouse clicks have turned the toggle off and on again, so this sets the value it
  // already has. The next call does change the value and the check mark but skips the handler,
  // which leaves only the two clicks in the list.
  t.setIsOn(true);  // no change, no report
  t.setIsOnWithoutNotify(false);
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  EXPECT_FALSE(mark->activeSelf());
}

}  // namespace
}  // namespace bl::test

namespace bl::test {
namespace {

// On a phone-sized window a small control still takes a fingertip's press
// around it; a plain picture does not grow, and farther off nothing is hit.
TEST_F(PointerTest, SmallControlsStayAFingerWideOnSmallWindows) {
  // Half the 1280x720 reference size, so the 40-unit controls below are drawn 20 pixels wide and
  // end 10 pixels from their centres.
  Input::setViewportSize(640, 360);
  Button& pause = makeButton(*hud, "Pause", UiLayout::corner({1, 1}, {30, 30}, {40, 40}), "", icons::Pause);
  Image& badge = makePanel(*hud, "Badge", UiLayout::corner({0, 1}, {30, 30}, {40, 40}), glm::vec4(1), 0);
  ScreenRect p = pause.gameObject().getComponent<UIRect>()->screenRect({640, 360});
  ScreenRect b = badge.gameObject().getComponent<UIRect>()->screenRect({640, 360});
  ASSERT_NEAR(p.width, 20.0f, 0.01f) << "drawn at half size";
  const float reach = 0.5f * Ui::kMinTouchPx - 1.0f;  // from the centre, inside the finger area
  EXPECT_EQ(Ui::hitTest(p.center() + glm::vec2(reach, 0)), &pause.gameObject());
  EXPECT_EQ(Ui::hitTest(p.center() + glm::vec2(0, -reach)), &pause.gameObject());
  // reach is one pixel short of half the minimum touch size, so three more pixels land two pixels
  // outside the finger area.
  EXPECT_EQ(Ui::hitTest(p.center() + glm::vec2(reach + 3.0f, 0)), nullptr);
  EXPECT_EQ(Ui::hitTest(b.center() + glm::vec2(reach, 0)), nullptr) << "a picture keeps its own size";
  EXPECT_EQ(Ui::hitTest(b.center()), &badge.gameObject());
}

}  // namespace
}  // namespace bl::test
