// The viaduct's deck is closed where its route bends: seen from below no sky
// shows between its pieces (thin bright lines across the underside were the
// wedges between pieces squared to their own direction).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/math_constants.h"
#include "platform/render/mesh.h"
#include "scenes/ground/ground_data.h"
#include "scenes/ground/road_geometry.h"
#include "scenes/ground/road_mesh.h"
#include "scenes/ground/scenery.h"

namespace bl {
namespace {

// Möller-Trumbore: does the upward ray from `from` meet the triangle below `top`?
bool hitsUpward(glm::vec3 from, float top, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  const glm::vec3 dir(0, 1, 0);
  glm::vec3 e1 = b - a, e2 = c - a, p = glm::cross(dir, e2);
  float det = glm::dot(e1, p);
  if (std::fabs(det) < 1e-9f) return false;
  glm::vec3 t = from - a;
  float u = glm::dot(t, p) / det;
  if (u < 0.0f || u > 1.0f) return false;
  glm::vec3 q = glm::cross(t, e1);
  float v = glm::dot(dir, q) / det;
  if (v < 0.0f || u + v > 1.0f) return false;
  float d = glm::dot(e2, q) / det;
  return d > 0.0f && from.y + d < top;
}

TEST(ViaductLook, NoSkyShowsBetweenDeckPiecesOnABend) {
  Log::setQuiet(true);
  GroundDataResult r = loadGroundData(std::string(BL_SOURCE_DIR) + "/data/winter.json");
  ASSERT_TRUE(r.ok()) << r.error;
  RoadGeometry road(r.data);
  // A loop of 35 m radius, 40 m up (pillars do not matter here), points half a metre apart.
  std::vector<glm::vec3> route;
  const float radius = 35.0f, height = 40.0f;
  const int points = static_cast<int>(kTwoPi * radius / 0.5f);
  for (int i = 0; i < points; ++i) {
    float a = kTwoPi * static_cast<float>(i) / static_cast<float>(points);
    route.push_back({2000.0f + radius * std::cos(a), height, radius * std::sin(a)});
  }
  BuiltMesh v = buildViaduct(r.data, road, route);
  ASSERT_TRUE(v.mesh);
  const auto& p = v.mesh->positions;
  const auto& idx = v.mesh->indices;
  int gaps = 0, rays = 0;
  for (size_t k = 0; k < route.size(); k += 8) {
    glm::vec3 out = glm::normalize(glm::vec3(route[k].x - 2000.0f, 0.0f, route[k].z));
    for (float lat : {-2.4f, -1.2f, 0.0f, 1.2f, 2.4f}) {
      glm::vec3 from = route[k] + out * lat - glm::vec3(0, 3.0f, 0);
      bool hit = false;
      for (size_t i = 0; i + 2 < idx.size() && !hit; i += 3)
        hit = hitsUpward(from, height + 1.0f, p[idx[i]], p[idx[i + 1]], p[idx[i + 2]]);
      gaps += !hit;
      ++rays;
    }
  }
  EXPECT_EQ(gaps, 0) << gaps << " of " << rays << " upward rays at the joints pass through the deck";
}

}  // namespace
}  // namespace bl
