#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/core/math_constants.h"
#include "scenes/ground/route_index.h"

namespace bl {
namespace {

// The nearest point of segment i to p: its distance and its height.
std::pair<float, float> nearestOnSegment(const std::vector<glm::vec3>& route, size_t i, glm::vec2 p) {
  glm::vec3 a3 = route[i], b3 = route[(i + 1) % route.size()];
  glm::vec2 a{a3.x, a3.z}, ab = glm::vec2(b3.x, b3.z) - a;
  float len2 = glm::dot(ab, ab);
  float t = len2 > 1e-9f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return {glm::length(p - (a + ab * t)), glm::mix(a3.y, b3.y, t)};
}

// Every segment in order, keeping the first of equal distances.
std::pair<float, float> scan(const std::vector<glm::vec3>& route, glm::vec2 p) {
  std::pair<float, float> best{1e30f, 0.0f};
  for (size_t i = 0; i < route.size(); ++i)
    if (auto here = nearestOnSegment(route, i, p); here.first < best.first) best = here;
  return best;
}

// The index's answer against the scan's, to float rounding: where the compiler
// fuses multiplies and adds (arm64), the same formula inlined in two places
// rounds apart by a few ulps. So the distance is the scan's within a millimetre,
// and the height is that of a segment's nearest point at that distance: two
// segments that tie within rounding are each a right answer.
constexpr float kSameAnswer = 1e-3f;  // m

::testing::AssertionResult answersAsTheScan(const std::vector<glm::vec3>& route, glm::vec2 p,
                                            std::pair<float, float> got) {
  auto want = scan(route, p);
  if (std::abs(got.first - want.first) > kSameAnswer)
    return ::testing::AssertionFailure() << "distance " << got.first << ", the scan's " << want.first;
  for (size_t i = 0; i < route.size(); ++i) {
    auto here = nearestOnSegment(route, i, p);
    if (std::abs(here.first - want.first) <= kSameAnswer && std::abs(here.second - got.second) <= kSameAnswer)
      return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "height " << got.second << ", the scan's " << want.second;
}

TEST(RouteIndex, AnswersAsAScanOfEverySegment) {
  // A wobbly loop with hills, a square (equal distances at its centre) and a
  // route with a repeated point (a zero-length segment).
  std::vector<glm::vec3> loop;
  for (int i = 0; i < 240; ++i) {
    float a = kTwoPi * float(i) / 240.0f, r = 300.0f + 60.0f * std::sin(5.0f * a);
    loop.push_back({r * std::cos(a), 10.0f * std::sin(3.0f * a), r * std::sin(a)});
  }
  const std::vector<std::vector<glm::vec3>> routes = {
      loop,
      {{-50, 1, -50}, {50, 2, -50}, {50, 3, 50}, {-50, 4, 50}},
      {{0, 0, 0}, {0, 0, 0}, {100, 5, 0}, {100, 5, 100}},
  };
  std::mt19937 rng(7);
  for (const auto& route : routes) {
    glm::vec2 lo(-520.0f), hi(520.0f);
    RouteIndex index(route);
    std::vector<glm::vec2> points = {{0, 0}, {lo.x, lo.y}, {hi.x, hi.y}, {-900, 40}, {2000, -3000}};
    std::uniform_real_distribution<float> u(-520.0f, 520.0f);
    for (int k = 0; k < 3000; ++k) points.push_back({u(rng), u(rng)});
    for (glm::vec2 p : points) {
      auto want = scan(route, p);
      auto got = index.nearest(p);
      ASSERT_TRUE(answersAsTheScan(route, p, got)) << p.x << ", " << p.y;
      // Asked only within a reach: the same inside it, and never nearer than it outside.
      auto reached = index.nearest(p, 40.0f);
      if (want.first < 40.0f) {
        ASSERT_TRUE(answersAsTheScan(route, p, reached)) << p.x << ", " << p.y;
      } else {
        ASSERT_GE(reached.first, 40.0f) << p.x << ", " << p.y;
      }
    }
  }
  EXPECT_GT(RouteIndex({}).nearest({0, 0}).first, 1e29f);
}

}  // namespace
}  // namespace bl
