// The graphics quality setting: names, the stored choice, and the automatic
// choice that picks a level from the first frames and then only steps down.
#include "frontend/graphics_quality.h"
#include "frontend/graphics_quality_panel.h"
#include "frontend/store_keys.h"
#include "frontend_fixture.h"
#include "platform/render/render_quality.h"
#include "platform/store/prefs.h"

namespace bl::test {
namespace {

using namespace graphics_quality;

class GraphicsQualityTest : public FrontendTest {
 protected:
  void TearDown() override {
    applyLevel(0);
    setCurrent(GraphicsQuality::automatic);
    FrontendTest::TearDown();
  }
  // Feeds a whole look (settling frames included) of frames this long.
  static bool feed(AutoQuality& q, double ms, int frames) {
    bool changed = false;
    for (int i = 0; i < frames; ++i) changed |= q.addFrame(ms);
    return changed;
  }
};

TEST_F(GraphicsQualityTest, NamesAndStoredValuesRoundTripAndBadOnesReadAutomatic) {
  for (GraphicsQuality q :
       {GraphicsQuality::automatic, GraphicsQuality::low, GraphicsQuality::medium, GraphicsQuality::high}) {
    EXPECT_EQ(parse(name(q)), q);
    choose(q);
    EXPECT_EQ(stored(), q);
    EXPECT_EQ(current(), q);
  }
  EXPECT_FALSE(parse("ultra"));
  EXPECT_FALSE(parse("High"));
  for (int bad : {-1, 4, 99}) {
    Prefs::setInt(keys::GraphicsQuality, bad);
    EXPECT_EQ(stored(), GraphicsQuality::automatic) << bad;
  }
}

TEST_F(GraphicsQualityTest, FixedLevelsOrderTheirCosts) {
  applyLevel(levelOf(GraphicsQuality::high));
  EXPECT_FLOAT_EQ(RenderQuality::renderScale, 1.0f) << "high draws the scene as it always was";
  EXPECT_EQ(RenderQuality::shadowMapSize, 1024);
  EXPECT_EQ(RenderQuality::shadowInterval, 1);
  EXPECT_FLOAT_EQ(RenderQuality::particleShare, 1.0f);
  EXPECT_TRUE(RenderQuality::smoothShadows);
  applyLevel(levelOf(GraphicsQuality::medium));
  float medium = RenderQuality::renderScale;
  applyLevel(levelOf(GraphicsQuality::low));
  EXPECT_LT(RenderQuality::renderScale, medium);
  EXPECT_LT(medium, 1.0f);
  EXPECT_LE(RenderQuality::shadowMapSize, 512);
  EXPECT_FALSE(RenderQuality::smoothShadows) << "low takes one shadow lookup a pixel";
  EXPECT_LT(RenderQuality::particleShare, 1.0f);
  applyLevel(99);  // out of range: the cheapest, never past the table
  EXPECT_GE(RenderQuality::renderScale, 0.5f);
}

TEST_F(GraphicsQualityTest, AutomaticPicksFromTheFirstFramesThenOnlyStepsDown) {
  const int look = AutoQuality::kSettleFrames + AutoQuality::kFirstWindowFrames;
  struct Case {
    const char* what;
    double firstMs;
    int expectLevel;
  } cases[] = {
      {"fast: stays high", 9.0, 0},
      {"just fast enough: stays high", 14.5, 0},
      {"held at 60 by vsync: stays high", 16.7, 0},
      {"a little slow: one notch", 18.5, 1},
      {"30 fps: about two thirds of the pixels", 33.0, 4},
      {"very slow: the cheapest", 80.0, levelCount() - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AutoQuality q;
    q.beginScene();
    feed(q, c.firstMs, look);
    EXPECT_EQ(q.level(), c.expectLevel);
  }

  AutoQuality q;
  q.beginScene();
  feed(q, 12.0, look);
  ASSERT_EQ(q.level(), 0);
  EXPECT_FALSE(feed(q, 16.0, AutoQuality::kWindowFrames)) << "at 60 it stays";
  EXPECT_TRUE(feed(q, 20.0, AutoQuality::kWindowFrames)) << "below 60 for a while: one step down";
  EXPECT_EQ(q.level(), 1);
  EXPECT_FLOAT_EQ(RenderQuality::renderScale, 0.9f) << "the new level is applied";
  EXPECT_FALSE(feed(q, 5.0, 3 * AutoQuality::kWindowFrames)) << "it never steps up within a race";
  // The next race may go one level up again from a fast start.
  q.beginScene();
  feed(q, 5.0, look);
  EXPECT_EQ(q.level(), 0);
}

TEST_F(GraphicsQualityTest, SettingsPanelStoresTheChoiceAndMarksIt) {
  auto& panel = engine->createObject("Settings").addComponent<GraphicsQualityPanel>();
  for (size_t i = 0; i < panel.chosenMarks.size(); ++i)
    panel.chosenMarks[i] = engine->createObject("Mark" + std::to_string(i));
  step();
  EXPECT_TRUE(panel.chosenMarks[0]->activeSelf()) << "automatic is the default";
  panel.choose(GraphicsQuality::low);
  EXPECT_EQ(Prefs::getInt(keys::GraphicsQuality), 1);
  EXPECT_EQ(current(), GraphicsQuality::low);
  for (size_t i = 0; i < panel.chosenMarks.size(); ++i)
    EXPECT_EQ(panel.chosenMarks[i]->activeSelf(), i == 1) << i;
}

}  // namespace
}  // namespace bl::test
