#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/core/math_constants.h"
#include "scenes/ground/route_index.h"

namespace bl {
namespace {

// Every segment in order, keeping the first of equal distances.
std::pair<float, float> scan(const std::vector<glm::vec3>& route, glm::vec2 p) {
  float best = 1e30f, h = 0.0f;
  for (size_t i = 0; i < route.size(); ++i) {
    glm::vec3 a3 = route[i], b3 = route[(i + 1) % route.size()];
    glm::vec2 a{a3.x, a3.z}, ab = glm::vec2(b3.x, b3.z) - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 1e-9f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    float d = glm::length(p - (a + ab * t));
    if (d < best) best = d, h = glm::mix(a3.y, b3.y, t);
  }
  return {best, h};
}

TEST(RouteIndex, AnswersExactlyAsAScanOfEverySegment) {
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
      ASSERT_EQ(got.first, want.first) << p.x << ", " << p.y;
      ASSERT_EQ(got.second, want.second) << p.x << ", " << p.y;
      // Asked only within a reach: exact inside it, and never nearer than it outside.
      auto reached = index.nearest(p, 40.0f);
      if (want.first < 40.0f) {
        ASSERT_EQ(reached, want) << p.x << ", " << p.y;
      } else {
        ASSERT_GE(reached.first, 40.0f) << p.x << ", " << p.y;
      }
    }
  }
  EXPECT_GT(RouteIndex({}).nearest({0, 0}).first, 1e29f);
}

}  // namespace
}  // namespace bl
