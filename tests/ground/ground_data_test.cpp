/*
 * Checks ground files as data, with no engine: loading and parsing, then the road and land
 * computed from the result. The winter tests load the file, build a RoadGeometry and walk its
 * sections, looking for corner shapes, banking and clearance above the land. The parser tests feed
 * short JSON texts to parseGroundData and expect either good data or an error together with the
 * fallback ground. Both the winter file and the fallback pass through one shared set of layout
 * rules.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/core/log.h"
#include "scenes/ground/ground_data.h"
#include "scenes/ground/road_geometry.h"
#include "scenes/ground/terrain.h"
#include "ground/ground_test_data.h"

namespace bl {
namespace {

GroundData winter() {
  GroundDataResult r = loadGroundData(kWinter);
  // EXPECT and not ASSERT, since gtest's ASSERT macros only work in functions that return void.
  // After a failed load the caller still gets r.data and carries on.
  EXPECT_TRUE(r.ok()) << r.error;
  return r.data;
}

// The layout rules every circuit of the game keeps.
void expectRaceableLayout(const GroundData& data, const char* which) {
  // The 1e-3 in the width limits absorbs float rounding for roads built at exactly 14 or 18 m.
  RoadGeometry road(data);
  EXPECT_GE(road.length(), 900.0f) << which;
  EXPECT_LE(road.length(), 1300.0f) << which;
  EXPECT_GE(road.minWidth(), 14.0f - 1e-3f) << which;
  EXPECT_LE(road.maxWidth(), 18.0f + 1e-3f) << which;
}

TEST(WinterGround, FileMeetsTheLayoutRules) {
  GroundData data = winter();
  // This also shows that the file itself was used, as the fallback is named Fallback.
  EXPECT_EQ(data.name, "Winter");
  expectRaceableLayout(data, "winter");
  RoadGeometry road(data);
  EXPECT_GE(road.maxHeight() - road.minHeight(), 10.0f);
  EXPECT_GE(road.maxBank(), 4.0f);
  EXPECT_GE(data.checkpointCount, 12);
  EXPECT_GE(data.trainPoints.size(), 3u);
}

TEST(WinterGround, HasAHairpinAChicaneAndFastSweepers) {
  RoadGeometry road(winter());
  size_t n = road.sections().size();
  // Turns metres into a number of sections, rounding down: with a 2 m step, 120 m is 60 sections.
  auto span = [&](float metres) { return size_t(metres / road.step()); };
  bool hairpin = false, chicane = false, sweeper = false;
  // A window slides round the lap from each section, and one match anywhere is enough. Windows
  // that begin near the end reach past the last section, so this relies on measure to carry on
  // round the lap.
  for (size_t i = 0; i < n; ++i) {
    Stretch h = measure(road, i, span(120.0f));
    // A half circle of 30 m radius is about 94 m long, so a true hairpin fits in the 120 m window.
    hairpin |= std::fabs(h.turnDeg) >= 150.0f && h.minRadius <= 30.0f;
    // A chicane: a sharp turn one way and straight after it one the other way.
    Stretch a = measure(road, i, span(30.0f)), b = measure(road, i + span(30.0f), span(30.0f));
    // A negative product means the two halves turn opposite ways: 25 and -30 degrees give -750.
    chicane |= a.turnDeg * b.turnDeg < 0.0f && std::fabs(a.turnDeg) > 20.0f && std::fabs(b.turnDeg) > 20.0f &&
               a.minRadius < 60.0f && b.minRadius < 60.0f;
    Stretch f = measure(road, i, span(100.0f));
    // Here the radius is a lower limit: the bend must turn far without tightening below 45 m
    // anywhere in the window.
    sweeper |= std::fabs(f.turnDeg) >= 40.0f && f.minRadius >= 45.0f;
  }
  EXPECT_TRUE(hairpin);
  EXPECT_TRUE(chicane);
  EXPECT_TRUE(sweeper);
}

TEST(WinterGround, CurvesBankTowardsTheirInside) {
  RoadGeometry road(winter());
  int banked = 0;
  for (const RoadSection& s : road.sections()) {
    // Curvature is one over the radius, so bends wider than 60 m are left out, as are straights.
    if (std::fabs(s.curvature) < 1.0f / 60.0f) continue;
    // The outside edge is the higher one.
    glm::vec3 outside = s.centre + s.right * (s.curvature > 0 ? -s.halfWidth : s.halfWidth);
    // Positive curvature bends towards s.right, which puts the inside edge on that side. The right
    // vector carries the bank, so the two edges differ in height.
    glm::vec3 inside = s.centre + s.right * (s.curvature > 0 ? s.halfWidth : -s.halfWidth);
    EXPECT_GT(outside.y, inside.y) << "at " << s.distance;
    ++banked;
  }
  // Makes sure enough sections were compared, since a road without tight bends would skip them
  // all.
  EXPECT_GT(banked, 20);
}

TEST(WinterGround, LandNeverRisesThroughTheRoad) {
  GroundData data = winter();
  RoadGeometry road(data);
  Terrain terrain(data, road, {});
  for (const RoadSection& s : road.sections())
    for (float lat : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
      // A lat of 1 or -1 reaches the outer edge of the kerb, not just the asphalt, and p.y follows
      // the bank there.
      glm::vec3 p = s.centre + s.right * (lat * (s.halfWidth + data.kerbWidth));
      ASSERT_LT(terrain.heightAt(p.x, p.z), p.y - 0.1f) << "at " << s.distance << " lateral " << lat;
    }
}

struct BadFile {
  const char* label;
  const char* text;
};

TEST(GroundData, BadInputGivesAnErrorAndTheFallback) {
  Log::setQuiet(true);
  const BadFile cases[] = {
      {"not json", "{ \"road\": [1, 2"},
      {"not an object", "[1, 2, 3]"},
      {"nodes not a list", R"({"road": {"nodes": "abc"}})"},
      {"too few nodes", R"({"road": {"nodes": [{"x": 0, "z": 0}, {"x": 0, "z": 50}, {"x": 50, "z": 50}]}})"},
      {"string coordinate",
       R"({"road": {"nodes": [{"x": "0", "z": 0}, {"x": 0, "z": 50}, {"x": 50, "z": 50}, {"x": 50, "z": 0}]}})"},
      {"width out of range",
       R"({"road": {"width": 60, "nodes": [{"x": 0, "z": 0}, {"x": 0, "z": 50}, {"x": 50, "z": 50}, {"x": 50, "z": 0}]}})"},
      {"repeated node",
       R"({"road": {"nodes": [{"x": 0, "z": 0}, {"x": 0, "z": 0}, {"x": 50, "z": 50}, {"x": 50, "z": 0}]}})"},
      {"too few checkpoints",
       R"({"road": {"nodes": [{"x": 0, "z": 0}, {"x": 0, "z": 50}, {"x": 50, "z": 50}, {"x": 50, "z": 0}]}, "checkpoints": {"count": 4}})"},
      {"empty", ""},
      {"no award box groups",
       R"({"road": {"nodes": [{"x": 0, "z": 0}, {"x": 0, "z": 300}, {"x": 200, "z": 300}, {"x": 200, "z": 0}]}})"},
  };
  for (const BadFile& c : cases) {
    GroundDataResult r = parseGroundData(c.text);
    EXPECT_FALSE(r.ok()) << c.label;
    EXPECT_FALSE(r.error.empty()) << c.label;
    // Even after an error the result holds a complete ground, so a caller can go on building.
    EXPECT_EQ(r.data.name, "Fallback") << c.label;
  }
  GroundDataResult missing = loadGroundData("/nonexistent/ground.json");
  EXPECT_FALSE(missing.ok());
  // The message must name the path that could not be loaded.
  EXPECT_NE(missing.error.find("/nonexistent/ground.json"), std::string::npos);
}

// A good oval with one member replaced: each fault names what is wrong.
TEST(GroundData, FaultsInTheSceneryWeatherAndAwardsAreNamed) {
  Log::setQuiet(true);
  // These are bare members without outer braces, so the texts below can be joined from parts.
  const std::string road =
      R"("road": {"nodes": [{"x": 0, "z": 0}, {"x": 0, "z": 300}, {"x": 200, "z": 300}, {"x": 200, "z": 0}]})";
  const std::string groups = R"("awardBoxGroups": [{"at": 0.1}, {"at": 0.3}, {"at": 0.5}, {"at": 0.7}])";
  struct Case {
    const char* label;
    std::string member;  // replaces or adds to the good file
    const char* named;   // part of the error text
  };
  // Each text breaks one rule. The first has three boxes, all within range; the second has four,
  // so only its -1.5 is wrong.
  const Case cases[] = {
      {"three boxes a group",
       R"("awardBoxGroups": [{"at": 0.1, "across": [-0.5, 0, 0.5]}, {"at": 0.3}, {"at": 0.5}, {"at": 0.7}])",
       "across"},
      {"box off the road",
       R"("awardBoxGroups": [{"at": 0.1, "across": [-1.5, 0, 0.2, 0.5]}, {"at": 0.3}, {"at": 0.5}, {"at": 0.7}])",
       "on the road"},
      {"three groups", R"("awardBoxGroups": [{"at": 0.1}, {"at": 0.3}, {"at": 0.5}])", "at least 4"},
      {"group past the lap", R"("awardBoxGroups": [{"at": 1.2}, {"at": 0.3}, {"at": 0.5}, {"at": 0.7}])", "at"},
      {"unknown tree", R"("scenery": {"trees": [{"kind": "oak", "count": 3}]})", "kind"},
      {"water without points", R"("water": {"level": -1, "bodies": [{"width": 20}]})", "points"},
      {"tunnel backwards", R"("tunnels": [{"from": 0.5, "to": 0.4}])", "tunnels"},
      {"weather not falling", R"("weather": {"fallSpeed": 0})", "weather"},
      {"grip above the road's", R"("offRoad": {"grip": 1.5})", "grip"},
  };
  // The unchanged oval has to parse first. Otherwise the cases below could fail for a reason of
  // their shared parts.
  GroundDataResult good = parseGroundData("{" + road + ", " + groups + "}");
  ASSERT_TRUE(good.ok()) << good.error;
  EXPECT_EQ(good.data.awardBoxGroups.size(), 4u);
  for (const Case& c : cases) {
    // True when the member begins with the awardBoxGroups key. Such a case takes the place of the
    // good groups, so that the key does not appear twice in the text.
    bool replacesGroups = std::string(c.member).rfind("\"awardBoxGroups\"", 0) == 0;
    std::string text = "{" + road + ", " + (replacesGroups ? c.member : groups + ", " + c.member) + "}";
    GroundDataResult r = parseGroundData(text);
    EXPECT_FALSE(r.ok()) << c.label;
    EXPECT_NE(r.error.find(c.named), std::string::npos) << c.label << ": " << r.error;
    EXPECT_EQ(r.data.name, "Fallback") << c.label;
    EXPECT_GE(r.data.awardBoxGroups.size(), 4u) << c.label << ": the fallback has its boxes too";
  }
}

TEST(GroundData, OptionalMembersOfTheWrongTypeKeepTheirDefaults) {
  GroundDataResult r = parseGroundData(R"({"road": {"nodes": [{"x": 0, "z": 0}, {"x": 0, "z": 300},
      {"x": 200, "z": 300}, {"x": 200, "z": 0}]}, "look": {"fogStart": "far", "land": [1, "x", 0]},
      "scenery": {"trees": null}, "awardBoxGroups": [{"at": 0.1}, {"at": 0.3}, {"at": 0.5}, {"at": 0.7}]})");
  ASSERT_TRUE(r.ok()) << r.error;
  // Compared with a default-constructed object, so the test holds when the defaults change.
  GroundData defaults;
  EXPECT_EQ(r.data.look.fogStart, defaults.look.fogStart);
  // One bad element in the list discards the whole colour, not just that channel.
  EXPECT_EQ(r.data.look.land, defaults.look.land);
  EXPECT_TRUE(r.data.trees.empty());
  EXPECT_EQ(r.data.nodes.size(), 4u);
}

// The fallback stands in whenever loading fails, so it has to be drivable too.
TEST(GroundData, FallbackIsARaceableCircuit) { expectRaceableLayout(fallbackGroundData(), "fallback"); }

}  // namespace
}  // namespace bl
