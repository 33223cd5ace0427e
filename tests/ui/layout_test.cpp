/*
 * Checks the pixel rectangles that UI objects get on screens of different sizes, with expected
 * values worked out by hand from a 1280x720 reference. The tests build a small tree under a
 * canvas, then pass a screen size straight to screenRect() or scaleFactor(), so one tree can be
 * measured at several sizes. Anchors and offsets count y upwards, while the resulting ScreenRect
 * counts y down from the top edge.
 */
#include <gtest/gtest.h>

#include "icons/game_icons.h"
#include "ui/ui_fixture.h"

namespace bl::test {
namespace {

using LayoutTest = UiTest;

// A 160 px button 40 px in from each corner must hug that corner on wide and tall
// screens alike, at the canvas scale.
TEST_F(LayoutTest, CornerButtonsStayInTheirCorners) {
  GameObject& hud = makeCanvas("HUD");
  struct Corner {
    const char* name;
    glm::vec2 anchor;
  };
  const Corner corners[] = {
      {"bottomLeft", {0, 0}}, {"bottomRight", {1, 0}}, {"topLeft", {0, 1}}, {"topRight", {1, 1}}};
  std::vector<Button*> buttons;
  for (const auto& c : corners)
    buttons.push_back(
        &makeButton(hud, c.name, UiLayout::corner(c.anchor, {40, 40}, {160, 160}), "", icons::Brake));

  const glm::vec2 screens[] = {{1280, 720}, {2400, 1080}, {1080, 1920}};
  for (glm::vec2 screen : screens) {
    // The smaller ratio wins, so the whole reference area fits: 2400x1080 gives min(1.875, 1.5) =
    // 1.5, hence 240 px buttons with 60 px gaps.
    float scale = std::min(screen.x / 1280.0f, screen.y / 720.0f);
    for (size_t i = 0; i < std::size(corners); ++i) {
      SCOPED_TRACE(std::string(corners[i].name) + " at " + std::to_string(int(screen.x)) + "x" +
                   std::to_string(int(screen.y)));
      ScreenRect r = buttons[i]->gameObject().getComponent<UIRect>()->screenRect(screen);
      EXPECT_NEAR(r.width, 160 * scale, 1e-3);
      EXPECT_NEAR(r.height, 160 * scale, 1e-3);
      // An anchor y of 1 is the top edge, where r.y is already the gap; for right and bottom
      // corners the gap runs from the rect's far side to the screen's edge.
      bool left = corners[i].anchor.x == 0, top = corners[i].anchor.y == 1;
      float gapX = left ? r.x : screen.x - (r.x + r.width);
      float gapY = top ? r.y : screen.y - (r.y + r.height);
      EXPECT_NEAR(gapX, 40 * scale, 1e-3);
      EXPECT_NEAR(gapY, 40 * scale, 1e-3);
    }
  }
}

TEST_F(LayoutTest, ScaleModes) {
  GameObject& root = makeCanvas("C");
  Canvas& c = *root.getComponent<Canvas>();
  struct Case {
    CanvasScale mode;
    glm::vec2 screen;
    float scale;
  };
  // On 1080x1920 the ratios are 0.84375 and 2.667: Min takes the first, MatchHeight the second
  // although the width then no longer fits.
  const Case cases[] = {
      {CanvasScale::Min, {1280, 720}, 1.0f},
      {CanvasScale::Min, {2400, 1080}, 1.5f},
      {CanvasScale::Min, {1080, 1920}, 0.84375f},
      {CanvasScale::MatchHeight, {1080, 1920}, 1920.0f / 720},
      {CanvasScale::MatchWidth, {2400, 1080}, 2400.0f / 1280},
  };
  for (const auto& k : cases) {
    c.scaleMode = k.mode;
    EXPECT_FLOAT_EQ(c.scaleFactor(k.screen), k.scale);
  }
  // The loop leaves MatchWidth set, so the mode is put back before the zero-size check.
  c.scaleMode = CanvasScale::Min;
  EXPECT_FLOAT_EQ(c.scaleFactor({0, 0}), 1.0f) << "a minimised window must not give a zero scale";
}

TEST_F(LayoutTest, StretchedAndNestedRectsFollowTheirParent) {
  GameObject& root = makeCanvas("C");
  // A top bar over the full width, 100 ref px high.
  GameObject& bar = makeUiObject(root, "Bar", UiLayout::fill());
  auto* barRect = bar.getComponent<UIRect>();
  // Where the anchors differ (x) size adds to the parent's span, so 0 means full width; where they
  // coincide (y) it is the whole height. The pivot at y 1 hangs the bar from the top edge.
  barRect->anchorMin = {0, 1};
  barRect->anchorMax = {1, 1};
  barRect->pivot = {0.5f, 1};
  barRect->size = {0, 100};
  barRect->anchoredPosition = {0, 0};
  // A label inset 10 px inside the bar, and a box at the bar's right end.
  GameObject& label = makeUiObject(bar, "Label", UiLayout::fill(10, 10, 10, 10));
  GameObject& box = makeUiObject(bar, "Box", UiLayout::corner({1, 0.5f}, {20, 0}, {50, 50}));

  ScreenRect b = barRect->screenRect({2400, 1080});  // scale 1.5
  EXPECT_FLOAT_EQ(b.x, 0);
  EXPECT_FLOAT_EQ(b.y, 0);
  EXPECT_FLOAT_EQ(b.width, 2400);
  EXPECT_FLOAT_EQ(b.height, 150);
  // Insets scale too: 10 * 1.5 = 15 px a side, leaving 150 - 30 = 120 px of height.
  ScreenRect l = label.getComponent<UIRect>()->screenRect({2400, 1080});
  EXPECT_FLOAT_EQ(l.x, 15);
  EXPECT_FLOAT_EQ(l.y, 15);
  EXPECT_FLOAT_EQ(l.width, 2400 - 30);
  EXPECT_FLOAT_EQ(l.height, 120);
  // The 20 px offset counts inwards from the right end, 30 px at this scale; anchor y 0.5 centres
  // the box at 150 / 2 = 75.
  ScreenRect x = box.getComponent<UIRect>()->screenRect({2400, 1080});
  EXPECT_FLOAT_EQ(x.x + x.width, 2400 - 30);
  EXPECT_FLOAT_EQ(x.center().y, 75);
}

TEST_F(LayoutTest, AnchoredPositionIsYUpInReferencePixels) {
  GameObject& root = makeCanvas("C");
  GameObject& o = makeUiObject(root, "O", UiLayout::centered({100, 50}, {20, 20}));
  ScreenRect r = o.getComponent<UIRect>()->screenRect({2560, 1440});  // scale 2
  EXPECT_FLOAT_EQ(r.center().x, 1280 + 200);
  EXPECT_FLOAT_EQ(r.center().y, 720 - 100) << "positive y moves up the screen";
}

}  // namespace
}  // namespace bl::test
