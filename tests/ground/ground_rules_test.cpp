// The rules every ground file in data/ keeps, checked on the files themselves
// and on the grounds they build: a raceable closed circuit with a hairpin and
// hills, checkpoints in lap order, the grid and the award boxes on the road
// (a car taking one box of a group), and a train that passes over the road. A new ground file is checked by
// being there.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "frontend/scene_index.h"
#include "platform/core/log.h"
#include "cars/car_catalogue.h"
#include "scenes/cars/car_shape.h"
#include "scenes/combat/award_boxes.h"
#include "scenes/ground/ground_builder.h"
#include "scenes/ground/ground_data.h"
#include "scenes/ground/road_geometry.h"
#include "scenes/ground/terrain.h"
#include "scenes/ground_table.h"
#include "support/engine_fixture.h"
#include "ground/ground_test_data.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

// Sorted because a directory is listed in no particular order, and the tests should run in the
// same order everywhere. The list is read while gtest registers the tests, and a missing data
// directory makes the iterator throw.
std::vector<std::string> groundFiles() {
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(fs::path(BL_SOURCE_DIR) / "data"))
    if (e.path().extension() == ".json") files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

std::string dataPath(const std::string& file) { return std::string(BL_SOURCE_DIR) + "/data/" + file; }

class GroundFile : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() { Log::setQuiet(true); }
  // A failed load is recorded here, but the test still continues with the data it was given.
  GroundData read() {
    GroundDataResult r = loadGroundData(dataPath(GetParam()));
    EXPECT_TRUE(r.ok()) << r.error;
    return r.data;
  }
};

TEST_P(GroundFile, IsARaceableClosedCircuitWithAHairpinAndHills) {
  GroundData data = read();
  RoadGeometry road(data);
  EXPECT_GE(road.length(), 900.0f);
  EXPECT_LE(road.length(), 1500.0f);
  EXPECT_GE(road.minWidth(), 14.0f - 1e-3f);
  EXPECT_LE(road.maxWidth(), 18.0f + 1e-3f);
  EXPECT_GE(road.maxHeight() - road.minHeight(), 10.0f);
  EXPECT_TRUE(road.centreLine().isClosed());
  size_t n = road.sections().size(), span = size_t(120.0f / road.step());
  bool hairpin = false;
  // Stops at the first hairpin. Windows starting near the end of the lap run past the last section
  // and depend on measure to go round.
  for (size_t i = 0; i < n && !hairpin; ++i) {
    Stretch h = measure(road, i, span);
    hairpin = std::fabs(h.turnDeg) >= 150.0f && h.minRadius <= 30.0f;
  }
  EXPECT_TRUE(hairpin) << "no turn of 150 degrees within 120 m";
  // The road never runs into itself: parts far apart along it stay apart on the ground.
  const auto& secs = road.sections();
  // Taking every fourth section in both loops cuts the pairs to about a sixteenth, and sections
  // lie close enough together for that to suffice.
  for (size_t i = 0; i < n; i += 4)
    for (size_t j = i + 4; j < n; j += 4) {
      // The shorter way round the lap between the two sections. On a 1000 m lap, sections at 50
      // and 980 m are 930 m apart one way and 70 m the other, so they count as neighbours.
      float along = std::min(secs[j].distance - secs[i].distance,
                             road.length() - (secs[j].distance - secs[i].distance));
      // Nearby stretches may lie close together, as the two legs of a hairpin do.
      if (along < 150.0f) continue;
      glm::vec3 a = secs[i].centre, b = secs[j].centre;
      // Height is ignored, so a road crossing over itself on a bridge fails too. With both parts
      // 18 m wide, 35 m between centres leaves 17 m between their edges.
      ASSERT_GT(glm::length(glm::vec2(a.x - b.x, a.z - b.z)), 35.0f)
          << "the road comes back on itself at " << secs[i].distance << " and " << secs[j].distance << " m";
    }
  // The land lies under the road everywhere, bridges and shores included.
  Terrain terrain(data, road, {});
  for (const RoadSection& sec : secs)
    for (float across : {-1.0f, 0.0f, 1.0f}) {
      glm::vec3 p = sec.centre + sec.right * (across * (sec.halfWidth + data.kerbWidth));
      ASSERT_LT(terrain.heightAt(p.x, p.z), p.y - 0.1f) << "land through the road at " << sec.distance << " m";
    }
  EXPECT_GE(data.checkpointCount, 12);
  ASSERT_GE(data.awardBoxGroups.size(), 4u);
  EXPECT_FALSE(data.music.empty());
  EXPECT_GE(data.trainPoints.size(), 3u);
  // The award groups come in lap order, apart from each other and from the grid.
  float last = 0.02f;
  for (const AwardBoxGroup& g : data.awardBoxGroups) {
    EXPECT_GT(g.at, last) << "groups out of lap order or too close";
    // Positions are fractions of the lap, and the next group must lie more than 0.05 further on.
    // After one at 0.10 the next has to be beyond 0.15. The start value of 0.02 keeps the first
    // group clear of the line.
    last = g.at + 0.05f;
  }
}

class GroundBuilt : public test::EngineTest, public ::testing::WithParamInterface<std::string> {
 protected:
  static void SetUpTestSuite() { Log::setQuiet(true); }
  void SetUp() override {
    test::EngineTest::SetUp();
    layout = buildGround(*engine, dataPath(GetParam()));
    // A fatal failure in SetUp keeps the test body from running, so no test here judges the
    // fallback in place of the file.
    ASSERT_TRUE(layout.ok) << layout.error;
  }
  float distanceOf(glm::vec3 p) const { return layout.roadCentre.closestDistanceAlongPath(p); }
  // Metres right of the road centre at `d`.
  float lateral(glm::vec3 p, float d) const {
    glm::vec3 c = layout.roadCentre.pointAtDistance(d), f = layout.roadCentre.directionAtDistance(d);
    // Only the level part of the direction is used, so the offset is not changed by a slope.
    return glm::dot(p - c, glm::normalize(glm::cross(glm::vec3(0, 1, 0), glm::vec3(f.x, 0, f.z))));
  }
  GroundLayout layout;
};

TEST_P(GroundBuilt, CheckpointsGridAndAwardBoxesStandInOrderOnTheRoad) {
  ASSERT_GE(layout.checkpoints.size(), 12u);
  std::set<std::string> names{layout.finishLine.name};
  EXPECT_EQ(layout.finishLine.name, "LastCube");
  float last = 0.0f;
  for (const CheckpointBox& cp : layout.checkpoints) {
    EXPECT_TRUE(names.insert(cp.name).second) << "duplicate " << cp.name;
    // Measured from the bottom of the box, which stands near the road surface.
    float d = distanceOf(cp.position - glm::vec3(0, cp.size.y * 0.5f, 0));
    EXPECT_GT(d, last) << cp.name << " out of lap order";
    last = d;
    EXPECT_LT(std::fabs(lateral(cp.position, d)), 1.0f) << cp.name;
  }
  // Half of the narrowest width, so the margins below hold wherever on the lap a place or box
  // stands.
  const float half = 0.5f * layout.roadWidthMin;
  for (const GroundPlace& p :
       {layout.myCarPlace, layout.enemyPlaces[0], layout.enemyPlaces[1], layout.enemyPlaces[2]}) {
    float d = distanceOf(p.position);
    EXPECT_GT(d, layout.trackLength - 40.0f) << "grid place not just behind the line";
    EXPECT_LT(std::fabs(lateral(p.position, d)), half - 1.5f) << "grid place off the road";
  }
  ASSERT_GE(layout.awardBoxGroups.size(), 4u);
  for (const PlacedAwardBoxGroup& g : layout.awardBoxGroups) {
    ASSERT_EQ(g.boxes.size(), 4u);
    for (glm::vec3 box : g.boxes) {
      float d = distanceOf(box);
      EXPECT_NEAR(d, g.distance, 2.0f);
      EXPECT_LT(std::fabs(lateral(box, d)), half - 0.5f) << "award box off the road at " << g.distance << " m";
      // Accepts 0 to 2 m above the centre line, which leaves room for the bank to raise or lower
      // the outer boxes.
      EXPECT_NEAR(box.y - layout.roadCentre.pointAtDistance(d).y, 1.0f, 1.0f);
    }
  }
}

// A car drives through a group of award boxes anywhere across the road, the
// widest and the narrowest car, straight or 9 degrees aslant: it touches the
// catch volume of one box at most (two would replace the first award at once),
// and over most of the road it touches one.
TEST_P(GroundBuilt, ACarThroughAGroupTakesOneBox) {
  float narrowest = 1e9f, longest = 0.0f;
  for (int model = 0; model < kCarModelCount; ++model) {
    float w = 0.0f, l = 0.0f;
    for (const CarColliderBox& box : carShape(model).colliders) {
      w = std::max(w, 2.0f * (std::fabs(box.center.x) + 0.5f * box.size.x));
      l = std::max(l, 2.0f * (std::fabs(box.center.z) + 0.5f * box.size.z));
    }
    narrowest = std::min(narrowest, w);
    longest = std::max(longest, l);
  }
  struct Footprint {
    float width, slantDeg;
  };
  const Footprint footprints[] = {{widestCarWidth(), 0.0f}, {widestCarWidth(), 9.0f}, {narrowest, 0.0f}};
  for (const PlacedAwardBoxGroup& g : layout.awardBoxGroups) {
    SCOPED_TRACE("group at " + std::to_string(int(g.distance)) + " m");
    const glm::vec3 size = awardCatchSize(g);
    EXPECT_GE(size.x, 1.3f) << "a catch volume smaller than its crate";
    const glm::vec3 right = g.rotation * glm::vec3(1, 0, 0);
    std::vector<float> across;
    for (glm::vec3 box : g.boxes) across.push_back(glm::dot(box - g.boxes[0], right));
    const float half = 0.5f * layout.roadWidthMax;
    for (const Footprint& f : footprints) {
      const float slant = glm::radians(f.slantDeg);
      // Half its footprint across the road, and half its drift through the gate.
      const float reach = 0.5f *
                          (f.width * std::cos(slant) + longest * std::sin(slant) + size.z * std::tan(slant));
      int positions = 0, caught = 0;
      for (float x = across.front() - half; x <= across.back() + half; x += 0.1f, ++positions) {
        int touched = 0;
        for (float a : across) touched += std::fabs(x - a) < reach + 0.5f * size.x;
        ASSERT_LE(touched, 1) << "a car " << f.width << " m wide, " << f.slantDeg << " degrees aslant, at " << x
                              << " m touches two boxes";
        caught += touched;
      }
      if (f.slantDeg == 0.0f && f.width == narrowest) {
        // Between the outer boxes, the narrowest car still finds a box more often than not.
        int inner = 0, innerCaught = 0;
        for (float x = across.front(); x <= across.back(); x += 0.1f, ++inner) {
          for (float a : across) innerCaught += std::fabs(x - a) < reach + 0.5f * size.x;
        }
        EXPECT_GT(float(innerCaught) / float(inner), 0.6f);
      }
      EXPECT_GT(caught, 0);
    }
  }
}

TEST_P(GroundBuilt, TrainPassesOverTheRoad) {
  int crossings = 0;
  for (float d = 0.0f; d < layout.trainRoute.length(); d += 1.0f) {
    glm::vec3 p = layout.trainRoute.pointAtDistance(d);
    glm::vec3 c = layout.roadCentre.pointAtDistance(distanceOf(p));
    // Reaches 2 m beyond the widest road's edge, 11 m from the centre when that is 18 m, so the
    // clearance must also hold just beside the asphalt.
    if (glm::length(glm::vec2(p.x - c.x, p.z - c.z)) < 0.5f * layout.roadWidthMax + 2.0f) {
      ++crossings;
      EXPECT_GT(p.y - c.y, 6.0f) << "the train must pass over the road";
    }
  }
  // Guards against a route that never comes near the road, for which the loop would check nothing.
  EXPECT_GT(crossings, 0);
}

// The file's stem becomes part of the test name. gtest accepts only letters, digits and
// underscores there and wants names to be unique, so ground files must be named to suit.
INSTANTIATE_TEST_SUITE_P(EveryGround, GroundFile, ::testing::ValuesIn(groundFiles()),
                         [](const auto& p) { return fs::path(p.param).stem().string(); });
INSTANTIATE_TEST_SUITE_P(EveryGround, GroundBuilt, ::testing::ValuesIn(groundFiles()),
                         [](const auto& p) { return fs::path(p.param).stem().string(); });

TEST(GroundTable, GroundNumbersOneToFourBuildTheirOwnFile) {
  std::set<std::string> files;
  for (int n = scene::FirstGround; n <= scene::LastGround; ++n) {
    // Ground numbers count from one and the table from zero.
    const GroundEntry& g = kGrounds[n - 1];
    EXPECT_EQ(g.buildIndex, scene::groundSceneIndex(n)) << "ground " << n;
    // Ground 1 is build index 7 and ground 4 is 10, so the table has to stay in this order.
    EXPECT_EQ(g.buildIndex, n + 6);
    EXPECT_TRUE(fs::is_regular_file(dataPath(g.file))) << g.file;
    EXPECT_TRUE(files.insert(g.file).second) << g.file << " used twice";
  }
  EXPECT_EQ(std::size(kGrounds), 4u);
  // Numbers just outside the range, 0 and 5, must give -1, as must those further off.
  for (int n : {-1, 0, 5, 7}) EXPECT_EQ(scene::groundSceneIndex(n), -1) << n;
}

}  // namespace
}  // namespace bl
