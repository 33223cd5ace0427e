// The layout check against small screens built to show each fault it must
// find, and the near misses it must let pass.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/layout_check.h"
#include "ui/ui_fixture.h"

namespace bl::test {
namespace {

using Kind = LayoutFault::Kind;
using LayoutCheckTest = UiTest;

// The panel is opaque and centred on the canvas. Cases hang their labels and buttons on its
// object, so the card becomes the panel that their text must stay inside.
Image& card(GameObject& canvas, glm::vec2 size = {600, 300}) {
  return makePanel(canvas, "Card", UiLayout::centered({0, 0}, size), glm::vec4(0.1f, 0.1f, 0.2f, 1.0f));
}

// Keeps the order and the repeats of the faults, so comparing the result with an expected list
// also checks how many there are and in which order they come.
std::vector<Kind> kinds(const std::vector<LayoutFault>& faults) {
  std::vector<Kind> out;
  for (const LayoutFault& f : faults) out.push_back(f.kind);
  return out;
}

// One line per fault, used as the failure message so that a mismatch shows what was found and not
// just its kinds.
std::string described(const std::vector<LayoutFault>& faults) {
  std::string s;
  for (const LayoutFault& f : faults) s += describe(f) + "\n";
  return s;
}

// One screen and the exact faults it must give. `build` fills an empty canvas, `window` is the
// size in pixels it is checked at, and an empty `expected` means the screen must pass.
struct Case {
  const char* name;
  glm::vec2 window;
  std::function<void(GameObject& canvas)> build;
  std::vector<Kind> expected;
};

TEST_F(LayoutCheckTest, FindsWhatAPlayerWouldSeeWrong) {
  const Case cases[] = {
      {"a label that fits its card", {1280, 720},
       [](GameObject& c) { makeLabel(card(c).gameObject(), "Fits", UiLayout::fill(20, 20, 20, 20), "Short", 32); },
       {}},
      // At half scale a 22 px label is drawn at the 14 px floor, so a line
      // that fits at 1280x720 runs past its card at 640x360.
      {"a line drawn bigger than laid out runs past its card", {640, 360},
       [](GameObject& c) {
         // At 640x360 the 22 px type scales to 11 px but is drawn at 14, about 1.27 times wider
         // than laid out, while the 400 wide card shrinks to 200 px.
         Text& t = makeLabel(card(c, {400, 100}).gameObject(), "Long", UiLayout::fill(10, 10, 10, 10),
                             "Brake button  /  Down or S  /  pad X", 22);
         // Wrapping would break the line to fit the rect; it has to stay one line to run past the
         // side.
         t.wrap = false;
       },
       {Kind::TextOutsidePanel}},
      {"the same line at 1280x720 fits", {1280, 720},
       [](GameObject& c) {
         Text& t = makeLabel(card(c, {400, 100}).gameObject(), "Long", UiLayout::fill(10, 10, 10, 10),
                             "Brake button  /  Down or S  /  pad X", 22);
         t.wrap = false;
       },
       {}},
      {"a label past the window edge", {1280, 720},
       [](GameObject& c) { makeLabel(c, "Edge", UiLayout::corner({1, 0.5f}, {-60, 0}, {200, 50}), "Off the edge", 32); },
       {Kind::TextOutsidePanel}},
      {"a label drawn under 14 px", {1280, 720},
       [](GameObject& c) { makeLabel(card(c).gameObject(), "Tiny", UiLayout::fill(), "Tiny", 12); }, {Kind::TextTooSmall}},
      {"two labels on each other", {1280, 720},
       [](GameObject& c) {
         GameObject& k = card(c).gameObject();
         makeLabel(k, "A", UiLayout::centered({0, 0}, {400, 60}), "First line", 32);
         // The centres are only 10 apart with 32 px type, so the glyphs themselves collide and not
         // just the rects.
         makeLabel(k, "B", UiLayout::centered({0, 10}, {400, 60}), "Second line", 32);
       },
       {Kind::Overlap}},
      {"a note over another row's button", {1280, 720},
       [](GameObject& c) {
         GameObject& k = card(c).gameObject();
         makeButton(k, "Low", UiLayout::centered({0, -100}, {200, 64}), "Low");
         // The button covers -132 to -68 in height and the note is centred at -120, so its text
         // lies on the button. The note is the button's sibling, not its child, and still lies
         // inside the card, which leaves the overlap as the one fault.
         makeLabel(k, "Note", UiLayout::centered({0, -120}, {560, 40}), "Changes apply from the next race", 24);
       },
       {Kind::Overlap}},
      {"a button's own label is part of it", {1280, 720},
       [](GameObject& c) { makeButton(card(c).gameObject(), "Go", UiLayout::centered({0, 0}, {300, 80}), "Go"); }, {}},
      // 64 px apart at half scale: 32 px on screen, under a fingertip's 44.
      {"two buttons closer than a fingertip", {640, 360},
       [](GameObject& c) {
         GameObject& k = card(c).gameObject();
         // The centres are 68 apart, which is 34 px at half scale, and the gap between the edges
         // shrinks from 8 to 4 px.
         makeButton(k, "Up", UiLayout::centered({0, 34}, {200, 60}), "Up");
         makeButton(k, "Down", UiLayout::centered({0, -34}, {200, 60}), "Down");
       },
       {Kind::TouchTarget}},
      {"the same buttons at full scale", {1280, 720},
       [](GameObject& c) {
         GameObject& k = card(c).gameObject();
         makeButton(k, "Up", UiLayout::centered({0, 34}, {200, 60}), "Up");
         makeButton(k, "Down", UiLayout::centered({0, -34}, {200, 60}), "Down");
       },
       {}},
  };
  // checkLayout() is given only the window size, not a canvas, so a screen left over from one case
  // would add its faults to the next. Each canvas is therefore destroyed, and a frame run, before
  // another is built.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& canvas = makeCanvas("Screen");
    c.build(canvas);
    std::vector<LayoutFault> faults = checkLayout(c.window);
    EXPECT_EQ(kinds(faults), c.expected) << described(faults);
    engine->destroy(canvas);
    frames(1);
  }
}

// A notch's inset moves what lies on the canvas inside it; what a full-window
// backdrop holds is the backdrop's to keep inside, and the check says so.
TEST_F(LayoutCheckTest, TheSafeAreaKeepsControlsAndTextOffTheNotch) {
  GameObject& canvas = makeCanvas("Screen");
  Button& pause = makeButton(canvas, "Pause", UiLayout::corner({1, 1}, {16, 16}, {96, 84}), "II");
  Image& backdrop = makePanel(canvas, "Backdrop", UiLayout::fill(), glm::vec4(0, 0, 0, 1), 0);
  // Takes the backdrop out of the safe area: its rect keeps the whole window whatever the insets
  // are.
  backdrop.gameObject().getComponent<UIRect>()->fullWindow = true;
  // Placed 16 units from the backdrop's left edge, so it does not move when the notch appears and
  // ends up under it.
  makeButton(backdrop.gameObject(), "Back", UiLayout::corner({0, 1}, {16, 16}, {96, 84}), "<");
  EXPECT_TRUE(checkLayout({2400, 1080}).empty());
  // Must be read before the insets are set below, as it is what the move is measured from.
  const float edgeBefore = pause.gameObject().getComponent<UIRect>()->screenRect({2400, 1080}).x;

  safe_area::Scoped notch({.left = 100, .right = 80});
  auto* pauseRect = pause.gameObject().getComponent<UIRect>();
  // Insets are window pixels, not reference units: the right inset of 80 moves the button by
  // exactly 80 at this size.
  EXPECT_FLOAT_EQ(pauseRect->screenRect({2400, 1080}).x, edgeBefore - 80) << "the corner button moved in";
  EXPECT_EQ(backdrop.gameObject().getComponent<UIRect>()->screenRect({2400, 1080}).width, 2400)
      << "the backdrop still covers the notch";
  std::vector<LayoutFault> faults = checkLayout({2400, 1080});
  // Both faults come from the one Back button: first the control itself, then its label.
  EXPECT_EQ(kinds(faults), (std::vector<Kind>{Kind::TouchTarget, Kind::TextOutsidePanel})) << described(faults);
  // Position 0 means that the path starts with the backdrop's button, so Pause has no part in the
  // faults.
  for (const LayoutFault& f : faults) EXPECT_EQ(f.where.find("Screen/Backdrop/Back"), 0u) << describe(f);
}

TEST_F(LayoutCheckTest, HiddenPanelsAreShownOneAtATimeAndHiddenAgain) {
  GameObject& canvas = makeCanvas("Screen");
  makeButton(canvas, "Open", UiLayout::centered({0, 0}, {300, 80}), "Open");
  // A dialog over the button is not at fault for covering it...
  Image& dialog = makePanel(canvas, "Dialog", UiLayout::fill(), glm::vec4(0, 0, 0, 0.6f), 0);
  GameObject& box = card(dialog.gameObject(), {400, 200}).gameObject();
  makeButton(box, "Yes", UiLayout::centered({-100, 0}, {160, 80}), "Yes");
  // ...but a line too long for its own box is, and so is one of a panel inside it.
  Text& line = makeLabel(box, "Question", UiLayout::corner({0.5f, 1}, {0, 10}, {380, 40}),
                         "A question much too long for this little dialog box", 32);
  line.wrap = false;
  // Spans -80 to -40 in height, just below the Yes button's lower edge at -40, so showing it adds
  // no overlap.
  Image& inner = makePanel(box, "Details", UiLayout::centered({0, -60}, {100, 40}), glm::vec4(0.3f, 0.3f, 0.3f, 1));
  makeLabel(inner.gameObject(), "DetailsText", UiLayout::fill(), "Far too wide", 30).wrap = false;
  // Hidden on its own as well as through the dialog, so showing the dialog alone does not bring it
  // up.
  inner.gameObject().setActive(false);
  dialog.gameObject().setActive(false);

  // The plain check passes over inactive objects, so both long lines go unreported here.
  EXPECT_TRUE(checkLayout({1280, 720}).empty());
  std::vector<LayoutFault> faults = checkLayoutWithPanels({1280, 720});
  // Stops the test on a wrong count, since the lines below index both faults.
  ASSERT_EQ(faults.size(), 2u) << described(faults);
  EXPECT_NE(faults[0].where.find("[Dialog shown]"), std::string::npos) << faults[0].where;
  EXPECT_NE(faults[0].where.find("Question"), std::string::npos) << faults[0].where;
  EXPECT_NE(faults[1].where.find("[Details shown]"), std::string::npos) << faults[1].where;
  // The check switches panels on to look at them and must leave each as it found it.
  EXPECT_FALSE(dialog.gameObject().activeSelf());
  EXPECT_FALSE(inner.gameObject().activeSelf());
}

TEST_F(LayoutCheckTest, TextInkIsTheGlyphsAtTheDrawnSize) {
  GameObject& canvas = makeCanvas("Screen");
  Text& t = makeLabel(canvas, "Label", UiLayout::centered({0, 0}, {600, 100}), "Hello", 40);
  TextInk full = measureTextInk(t, {1280, 720});
  // Half of 40 is 20 px, still above the 14 px floor, so the ink shrinks in step with the window.
  TextInk half = measureTextInk(t, {640, 360});
  ASSERT_GT(full.box.width, 0) << "no font";
  EXPECT_EQ(full.pixelSize, 40);
  EXPECT_EQ(half.pixelSize, 20);
  EXPECT_NEAR(half.box.width, full.box.width * 0.5f, 3.0f);
  // Centred in its rect, and as tall as capitals and a lower-case letter are.
  EXPECT_NEAR(full.box.center().x, 640.0f, 3.0f);
  // "Hello" has no descender, so its ink is clearly shorter than the 40 px type size.
  EXPECT_GT(full.box.height, 25.0f);
  EXPECT_LT(full.box.height, 40.0f);
}

}  // namespace
}  // namespace bl::test
