// The graphics quality setting: names, the stored choice, and the automatic
// choice that picks a level from the first frames, steps down when a window
// of frames is slow and up again when calm.
#include "frontend/graphics_quality.h"
#include "frontend/graphics_quality_panel.h"
#include "shared/store_keys.h"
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
  EXPECT_FLOAT_EQ(RenderQuality::renderScale, 1.0f) << "medium keeps a sharp picture";
  EXPECT_LE(RenderQuality::shadowMapSize, 512);
  EXPECT_GE(RenderQuality::shadowInterval, 2);
  EXPECT_FALSE(RenderQuality::smoothShadows) << "one shadow lookup a pixel";
  EXPECT_LT(RenderQuality::particleShare, 1.0f);
  float mediumParticles = RenderQuality::particleShare;
  applyLevel(levelOf(GraphicsQuality::low));
  EXPECT_LT(RenderQuality::renderScale, 1.0f) << "low draws the 3D below the window's size";
  EXPECT_LE(RenderQuality::shadowMapSize, 512);
  EXPECT_FALSE(RenderQuality::smoothShadows);
  EXPECT_LE(RenderQuality::particleShare, mediumParticles);
  applyLevel(99);  // out of range: the cheapest, never past the table
  EXPECT_GE(RenderQuality::renderScale, 0.5f);
}

TEST_F(GraphicsQualityTest, AutomaticFirstLookWeighsTheMedianAndTheSlowFrames) {
  struct Case {
    const char* what;
    double steadyMs, slowMs;  // every tenth frame takes slowMs
    bool paced;
    int expectLevel;
  } cases[] = {
      {"fast: stays high", 9.0, 9.0, false, 0},
      {"just fast enough: stays high", 14.5, 14.5, false, 0},
      {"at 60 with no room to spare: one step down", 16.7, 16.7, false, 1},
      {"held at 60 by vsync: stays high", 16.7, 16.7, true, 0},
      {"fast median, one frame in ten at 30 fps: by the pixel share", 10.0, 33.0, false, 4},
      {"fast median, one in ten just over 1/50 s: one step down", 10.0, 21.0, false, 1},
      {"30 fps: about two fifths of the pixels", 33.0, 33.0, false, 4},
      {"very slow: the cheapest", 80.0, 80.0, false, levelCount() - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AutoQuality q;
    q.setPacedByDisplay(c.paced);
    q.beginScene();
    for (int i = 0; i < AutoQuality::kSettleFrames + AutoQuality::kFirstWindowFrames; ++i)
      q.addFrame(i % 10 == 5 ? c.slowMs : c.steadyMs);
    EXPECT_EQ(q.level(), c.expectLevel);
  }
}

TEST_F(GraphicsQualityTest, AutomaticStepsDownAtOnceAndUpOnlyWhenCalmAndNotTwice) {
  // Frames until the level changes (or `limit` frames), each costing what
  // the current level's share of pixels asks: `fullMs` at full size.
  auto run = [](AutoQuality& q, double fullMs, int limit) {
    int from = q.level();
    for (int i = 0; i < limit; ++i) {
      double share = RenderQuality::renderScale * RenderQuality::renderScale;
      if (q.addFrame(fullMs * share)) return i + 1;
    }
    EXPECT_EQ(q.level(), from);
    return 0;
  };
  const int window = AutoQuality::kWindowFrames, settle = AutoQuality::kSettleFrames;
  AutoQuality q;
  q.beginScene();
  applyLevel(q.level());
  // A heavy start (all cars on the grid): 28 ms a frame at full size.
  EXPECT_EQ(run(q, 28.0, 200), settle + AutoQuality::kFirstWindowFrames) << "the first look decides";
  int low = q.level();
  EXPECT_GE(low, 3);
  EXPECT_LT(RenderQuality::renderScale, 0.7f);
  // The grid is left behind: 9 ms at full size. Calm windows step up one
  // level at a time while the level above keeps inside the goals.
  EXPECT_EQ(run(q, 9.0, 1000), AutoQuality::kSettleAfterChange + AutoQuality::kCalmWindowsToStepUp * window)
      << "calm for a while";
  EXPECT_EQ(q.level(), low - 1);
  while (q.level() > 0) ASSERT_GT(run(q, 9.0, 1000), 0);
  EXPECT_FLOAT_EQ(RenderQuality::renderScale, 1.0f);
  EXPECT_EQ(run(q, 9.0, AutoQuality::kSettleAfterChange + 5 * window), 0) << "high and calm: stays";
  // A heavy stretch at high: one window is enough to step down.
  EXPECT_EQ(run(q, 17.0, 1000), window);
  EXPECT_EQ(q.level(), 1);
  // High was stepped up to and left again: not tried again in this race,
  // however calm it gets; the next race may.
  EXPECT_EQ(run(q, 9.0, 10 * window), 0);
  q.beginScene();
  EXPECT_GT(run(q, 9.0, 10 * window), 0);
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
