#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/math_constants.h"
#include "platform/pathkit/bezier_path.h"
#include "platform/pathkit/path_creator.h"
#include "support/engine_fixture.h"

namespace bl {
namespace {

// A straight open path 100 m along +Z (handles on the line, so length is exact).
BezierPath straight100() { return BezierPath({{0, 0, 0}, {0, 0, 33}, {0, 0, 66}, {0, 0, 100}}, false); }

// A closed circle of radius r: 8 segments with the handles of a true circular arc.
BezierPath circle(float r) {
  std::vector<glm::vec3> pts;
  const float k = 4.0f / 3.0f * std::tan(kTwoPi / 32.0f) * r;
  for (int i = 0; i < 8; ++i) {
    float a = kTwoPi * float(i) / 8.0f, b = kTwoPi * float(i + 1) / 8.0f;
    glm::vec3 pa(std::sin(a) * r, 0, std::cos(a) * r), pb(std::sin(b) * r, 0, std::cos(b) * r);
    glm::vec3 ta(std::cos(a), 0, -std::sin(a)), tb(std::cos(b), 0, -std::sin(b));
    pts.insert(pts.end(), {pa, pa + ta * k, pb - tb * k});
  }
  return BezierPath(pts, true);
}

struct EndCase {
  EndOfPathInstruction end;
  float distance;
  float expectedZ;
};

TEST(BezierPath, PointAtDistanceFollowsEndOfPathRule) {
  BezierPath p = straight100();
  ASSERT_NEAR(p.length(), 100.0f, 0.05f);
  const EndCase cases[] = {
      {EndOfPathInstruction::Loop, 50, 50},     {EndOfPathInstruction::Loop, 130, 30},
      {EndOfPathInstruction::Loop, -10, 90},    {EndOfPathInstruction::Loop, 250, 50},
      {EndOfPathInstruction::Reverse, 130, 70}, {EndOfPathInstruction::Reverse, 210, 10},
      {EndOfPathInstruction::Reverse, -20, 20}, {EndOfPathInstruction::Reverse, 100, 100},
      {EndOfPathInstruction::Stop, 130, 100},   {EndOfPathInstruction::Stop, -5, 0},
      {EndOfPathInstruction::Stop, 42, 42},
  };
  for (const EndCase& c : cases) {
    glm::vec3 pt = p.pointAtDistance(c.distance, c.end);
    EXPECT_NEAR(pt.z, c.expectedZ, 0.1f) << "mode " << int(c.end) << " at " << c.distance;
    EXPECT_NEAR(pt.x, 0.0f, 1e-3f);
  }
}

TEST(BezierPath, LookupTableIsEvenlySpaced) {
  BezierPath p = circle(50.0f);
  const auto& pts = p.samplePoints();
  ASSERT_GT(pts.size(), 100u);
  float expected = p.length() / float(pts.size() - 1);
  for (size_t i = 0; i + 1 < pts.size(); ++i)
    ASSERT_NEAR(glm::length(pts[i + 1] - pts[i]), expected, expected * 0.05f) << i;
  // Closed: the table ends where it started.
  EXPECT_LT(glm::length(pts.front() - pts.back()), 1e-3f);
}

TEST(BezierPath, CircleLengthPointsAndRotation) {
  const float r = 50.0f;
  BezierPath p = circle(r);
  EXPECT_NEAR(p.length(), kTwoPi * r, kTwoPi * r * 0.01f);
  for (float d = 0.0f; d < p.length(); d += 17.3f) {
    glm::vec3 pt = p.pointAtDistance(d);
    EXPECT_NEAR(glm::length(pt), r, r * 0.01f) << d;
    // Rotation: +Z along the tangent (clockwise seen from above), +Y up.
    glm::quat q = p.rotationAtDistance(d);
    glm::vec3 fwd = q * glm::vec3(0, 0, 1), up = q * glm::vec3(0, 1, 0);
    glm::vec3 tangent = glm::normalize(glm::cross(glm::vec3(0, 1, 0), pt));
    EXPECT_GT(glm::dot(fwd, tangent), 0.99f) << d;
    EXPECT_GT(up.y, 0.99f);
  }
  // Loop wraps a closed path seamlessly.
  EXPECT_LT(glm::length(p.pointAtDistance(p.length() + 5.0f) - p.pointAtDistance(5.0f)), 1e-3f);
}

TEST(BezierPath, ReverseKeepsThePathsOwnDirection) {
  BezierPath p = straight100();
  // On the way back the point moves towards the start, the rotation still faces along the path.
  glm::quat q = p.rotationAtDistance(150.0f, EndOfPathInstruction::Reverse);
  EXPECT_GT((q * glm::vec3(0, 0, 1)).z, 0.99f);
  EXPECT_LT(p.pointAtDistance(160.0f, EndOfPathInstruction::Reverse).z,
            p.pointAtDistance(150.0f, EndOfPathInstruction::Reverse).z);
}

TEST(BezierPath, ClosestDistanceAlongPath) {
  BezierPath p = circle(40.0f);
  for (float d : {0.5f, 30.0f, 100.0f, 200.0f, p.length() - 0.5f}) {
    glm::vec3 on = p.pointAtDistance(d);
    glm::vec3 off = on * 1.2f + glm::vec3(0, 3, 0);  // straight out from the centre, and above
    float found = p.closestDistanceAlongPath(off);
    // Near the seam either end is the same place.
    float err = std::fabs(found - d);
    err = std::min(err, p.length() - err);
    EXPECT_LT(err, 0.5f) << d;
  }
  BezierPath line = straight100();
  EXPECT_NEAR(line.closestDistanceAlongPath({5, 0, -20}), 0.0f, 1e-3f);     // before the start
  EXPECT_NEAR(line.closestDistanceAlongPath({-3, 0, 140}), 100.0f, 1e-2f);  // past the end
}

TEST(BezierPath, ClosestInRangeKeepsToTheNearBranchOfAHairpin) {
  // Out along z = 0, round, back along x = 10: the branches are 10 m apart.
  BezierPath p({{0, 0, 0}, {0, 0, 60}, {0, 0, 100}, {5, 0, 100}, {10, 0, 100}, {10, 0, 60}, {10, 0, 0}}, false);
  glm::vec3 betweenNearerOut{4.0f, 0.0f, 50.0f};
  float global = p.closestDistanceAlongPath(betweenNearerOut);
  EXPECT_LT(global, 60.0f);
  float onWayBack = p.closestDistanceInRange(betweenNearerOut, p.length() - 80.0f, p.length());
  EXPECT_GT(onWayBack, p.length() - 80.0f);
  EXPECT_NEAR(p.pointAtDistance(onWayBack).x, 10.0f, 0.5f);
}

// The nearest-point search skips stretches it can rule out; its answer must stay
// the one a plain scan of every segment gives, on open and closed paths, for whole
// and wrapping ranges, with points near, far and between close branches. The same
// point, not the same bits: where the compiler fuses multiplies and adds (arm64),
// the search and the scan round apart by a few ulps of a distance along the path.
TEST(BezierPath, ClosestSearchMatchesAFullScan) {
  constexpr float kSameDistance = 0.01f;  // m along the path
  auto scan = [](const BezierPath& p, glm::vec3 q, float from, float to) {
    const auto& s = p.samplePoints();
    long last = long(s.size()) - 1;
    float step = p.length() / float(last);
    long first = long(std::floor(from / step)), end = long(std::ceil(to / step));
    if (!p.isClosed()) {
      first = std::clamp(first, 0L, last - 1);
      end = std::clamp(end, first + 1, last);
    }
    if (end - first > last) end = first + last;
    float best = 0.0f, bestSq = INFINITY;
    for (long k = first; k < end; ++k) {
      size_t i = size_t((k % last + last) % last);
      glm::vec3 ab = s[i + 1] - s[i];
      float len2 = glm::dot(ab, ab);
      float t = len2 > 1e-12f ? std::clamp(glm::dot(q - s[i], ab) / len2, 0.0f, 1.0f) : 0.0f;
      glm::vec3 d = q - (s[i] + ab * t);
      if (glm::dot(d, d) < bestSq) {
        bestSq = glm::dot(d, d);
        best = (float(i) + t) * step;
      }
    }
    if (!p.isClosed()) return best;
    float wrapped = std::fmod(best, p.length());
    return wrapped < 0.0f ? wrapped + p.length() : wrapped;
  };
  // A wiggly loop whose lobes pass close to each other, and an open hairpin.
  std::vector<glm::vec3> lobes;
  for (int i = 0; i < 24; ++i) {
    float a = kTwoPi * float(i) / 24.0f;
    float r = 60.0f + 35.0f * std::sin(5.0f * a);
    lobes.emplace_back(std::sin(a) * r, 2.0f * std::cos(3.0f * a), std::cos(a) * r);
  }
  BezierPath paths[] = {
      BezierPath::throughPoints(lobes, true),
      BezierPath({{0, 0, 0}, {0, 0, 60}, {0, 0, 100}, {5, 0, 100}, {10, 0, 100}, {10, 0, 60}, {10, 0, 0}},
                 false)};
  for (const BezierPath& p : paths) {
    float len = p.length();
    struct Range {
      float from, to;
    } ranges[] = {{0, len}, {-10, 60}, {len - 20, len + 50}, {30, 31}};
    for (int qi = 0; qi < 200; ++qi) {
      float a = float(qi) * 0.7f;
      glm::vec3 q(std::sin(a) * float(qi % 90), float(qi % 5), std::cos(a * 1.3f) * float(qi % 110));
      for (Range r : ranges) {
        float expected = scan(p, q, r.from, r.to);
        EXPECT_NEAR(p.closestDistanceInRange(q, r.from, r.to), expected, kSameDistance)
            << "query " << qi << " range " << r.from << ".." << r.to;
        // A hint only speeds the search up: near, at either end, outside the
        // range or missing, the answer stays the full scan's.
        for (float hint :
             {expected, r.from, r.to - 0.01f, (r.from + r.to) * 0.5f, r.to + 40.0f, r.from - 5.0f, float(NAN)})
          ASSERT_NEAR(p.closestDistanceInRange(q, r.from, r.to, hint), expected, kSameDistance)
              << "query " << qi << " range " << r.from << ".." << r.to << " hint " << hint;
      }
    }
  }
}

TEST(BezierPath, EditsNotifyListenersAndBumpVersion) {
  BezierPath p = straight100();
  int calls = 0;
  int id = p.addChangeListener([&] { ++calls; });
  uint64_t v0 = p.version();
  p.moveAnchor(1, {0, 0, 200});
  EXPECT_EQ(calls, 1);
  EXPECT_GT(p.version(), v0);
  EXPECT_NEAR(p.length(), 200.0f, 0.5f);
  p.setControlPoints({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}, false);
  EXPECT_EQ(calls, 2);
  EXPECT_NEAR(p.pointAtDistance(15.0f).x, 15.0f, 0.1f);
  p.removeChangeListener(id);
  p.setClosed(true);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(p.isClosed());
}

TEST(BezierPath, ListenerMayRemoveItselfAndCopiesDoNotCarryListeners) {
  BezierPath p = straight100();
  int calls = 0, id = 0;
  id = p.addChangeListener([&] {
    ++calls;
    p.removeChangeListener(id);
  });
  BezierPath copy = p;
  copy.moveAnchor(0, {1, 0, 0});
  EXPECT_EQ(calls, 0);
  p.moveAnchor(0, {1, 0, 0});
  p.moveAnchor(0, {2, 0, 0});
  EXPECT_EQ(calls, 1);
}

TEST(BezierPath, DegeneratePathsAnswerWithoutCrashing) {
  BezierPath empty;
  EXPECT_EQ(empty.length(), 0.0f);
  EXPECT_EQ(empty.pointAtDistance(10.0f), glm::vec3(0.0f));
  EXPECT_EQ(empty.closestDistanceAlongPath({1, 2, 3}), 0.0f);
  BezierPath dot = BezierPath::throughPoints({{3, 4, 5}}, true);
  EXPECT_EQ(dot.pointAtDistance(7.0f, EndOfPathInstruction::Reverse), glm::vec3(3, 4, 5));
  EXPECT_EQ(straight100().pointAtDistance(NAN).z, 0.0f);
}

using PathCreatorTest = test::EngineTest;

TEST_F(PathCreatorTest, FollowersFindThePathOnItsObject) {
  GameObject& o = engine->createObject("Route");
  o.addComponent<PathCreator>(straight100());
  auto* creator = o.getComponent<PathCreator>();
  ASSERT_NE(creator, nullptr);
  bool heard = false;
  creator->path().addChangeListener([&] { heard = true; });
  creator->path() = circle(20.0f);  // replacing the path is an edit its followers hear
  EXPECT_TRUE(heard);
  EXPECT_TRUE(creator->path().isClosed());
}

}  // namespace
}  // namespace bl
