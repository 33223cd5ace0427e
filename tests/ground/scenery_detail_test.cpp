// The simpler far versions of a ground's scenery: every level holds the same
// things in the same places with fewer faces, and the levels' distance bands
// follow each other without a gap or an overlap.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/ground/ground_builder.h"
#include "scenes/ground/scenery_detail.h"
#include "scenes/ground_table.h"
#include "support/engine_fixture.h"

namespace bl {
namespace {

class SceneryDetail : public test::EngineTest, public ::testing::WithParamInterface<GroundEntry> {
 protected:
  static void SetUpTestSuite() { Log::setQuiet(true); }
  void SetUp() override {
    test::EngineTest::SetUp();
    layout = buildGround(*engine, std::string(BL_SOURCE_DIR) + "/data/" + GetParam().file);
    ASSERT_TRUE(layout.ok) << layout.error;
  }
  GroundLayout layout;
};

TEST_P(SceneryDetail, FarLevelsAreTheSameSceneryWithFewerFacesInBandsThatFollowOn) {
  for (const char* name : {"Trees", "Banks", "Walls", "Viaduct"}) {
    SCOPED_TRACE(name);
    GameObject* o = layout.root->findChild(name);
    ASSERT_NE(o, nullptr);
    auto* near = o->getComponent<MeshRenderer>();
    if (!near) continue;  // none on this ground
    std::vector<const MeshRenderer*> levels{near};
    for (const char* level : {"Mid", "Far"})
      if (GameObject* child = o->findChild(level)) levels.push_back(child->getComponent<MeshRenderer>());
    ASSERT_GE(levels.size(), 2u) << "a simpler far version";
    EXPECT_EQ(levels.front()->drawFrom, 0.0f);
    EXPECT_EQ(levels.back()->drawTo, MeshRenderer::kAnyDistance);
    Bounds whole = near->mesh->bounds();
    for (size_t i = 1; i < levels.size(); ++i) {
      const MeshRenderer& l = *levels[i];
      EXPECT_TRUE(l.isStatic);
      EXPECT_EQ(l.drawFrom, levels[i - 1]->drawTo) << "level " << i << " starts where the nearer one stops";
      EXPECT_LT(l.mesh->triangleCount(), levels[i - 1]->mesh->triangleCount()) << "level " << i;
      // The same things in the same places: the outline stays within a metre
      // or two of the detailed one's.
      Bounds b = l.mesh->bounds();
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(b.min[k], whole.min[k], 2.0f) << "level " << i << " axis " << k;
        EXPECT_NEAR(b.max[k], whole.max[k], 2.0f) << "level " << i << " axis " << k;
      }
    }
  }
}

TEST_P(SceneryDetail, ThinLinesStopWhereTheyAreUnderAPixelAndTheStartMarksStay) {
  auto* lines = layout.root->findChild("RoadLines")->getComponent<MeshRenderer>();
  auto* marks = layout.root->findChild("StartMarks")->getComponent<MeshRenderer>();
  EXPECT_EQ(lines->drawTo, kDetailFrom[size_t(Detail::Far)]);
  EXPECT_EQ(marks->drawTo, MeshRenderer::kAnyDistance) << "the chequered line shows from afar";
  if (GameObject* fences = layout.root->findChild("Fences")) {
    EXPECT_EQ(fences->getComponent<MeshRenderer>()->drawTo, kDetailFrom[size_t(Detail::Far)]);
  }
}

INSTANTIATE_TEST_SUITE_P(Grounds, SceneryDetail, ::testing::ValuesIn(kGrounds), [](const auto& p) {
  std::string f(p.param.file);
  return f.substr(0, f.find('.'));
});

}  // namespace
}  // namespace bl
