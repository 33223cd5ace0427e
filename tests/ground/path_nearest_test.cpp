/*
 * Holds PathNearest to the answers of BezierPath's own closest-distance search. For each path one
 * index is built, then the same points go to both and the floats must match. A second test covers
 * an index with no path to search.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/core/math_constants.h"
#include "platform/pathkit/bezier_path.h"
#include "scenes/ground/path_nearest.h"

namespace bl {
namespace {

// A hilly loop that passes close to itself (a figure of eight seen from above),
// so far-apart stretches of the path compete for the nearest point.
std::vector<glm::vec3> eightAnchors() {
  std::vector<glm::vec3> anchors;
  for (int i = 0; i < 24; ++i) {
    float a = kTwoPi * float(i) / 24.0f;
    // Steps 0 and 12 both land on the origin, up to rounding, as every sine here vanishes at 0 and
    // at pi: the two passes cross at equal height.
    anchors.push_back({400.0f * std::sin(a), 12.0f * std::sin(3.0f * a), 220.0f * std::sin(2.0f * a)});
  }
  return anchors;
}

TEST(PathNearest, AnswersExactlyAsThePathsOwnSearch) {
  struct Case {
    const char* what;
    BezierPath path;
  };
  const Case cases[] = {
      {"closed figure of eight", BezierPath::throughPoints(eightAnchors(), true)},
      {"open figure of eight", BezierPath::throughPoints(eightAnchors(), false)},
      {"closed square (equal distances at its centre)",
       BezierPath::throughPoints({{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}}, true)},
      {"short open path", BezierPath::throughPoints({{0, 0, 0}, {0, 0, 0.7f}}, false)},
  };
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> across(-700.0f, 700.0f), up(-30.0f, 30.0f), near(-6.0f, 6.0f);
  for (const Case& c : cases) {
    PathNearest index(c.path);
    // The origin is where the eight crosses itself and the centre of the square, so it provokes
    // ties; the second point lies far outside every path.
    std::vector<glm::vec3> points = {{0, 0, 0}, {5000, 0, -5000}, c.path.samplePoints().front()};
    for (glm::vec3 s : c.path.samplePoints()) points.push_back(s);  // on the path, at segment joints
    for (int k = 0; k < 4000; ++k) points.push_back({across(rng), up(rng), across(rng)});
    // The upper bound is inclusive, hence the minus one.
    std::uniform_int_distribution<size_t> pick(0, c.path.samplePoints().size() - 1);
    for (int k = 0; k < 2000; ++k)
      points.push_back(c.path.samplePoints()[pick(rng)] + glm::vec3(near(rng), near(rng), near(rng)));
    // No tolerance: where stretches tie, the index must settle on the same one as the search.
    for (glm::vec3 p : points)
      ASSERT_EQ(index.distanceAlong(p), c.path.closestDistanceAlongPath(p))
          << c.what << " at " << p.x << ", " << p.y << ", " << p.z;
  }
}

TEST(PathNearest, AnEmptyPathAnswersZero) {
  EXPECT_EQ(PathNearest().distanceAlong({1, 2, 3}), 0.0f);
  EXPECT_EQ(PathNearest(BezierPath()).distanceAlong({1, 2, 3}), 0.0f);
}

}  // namespace
}  // namespace bl
