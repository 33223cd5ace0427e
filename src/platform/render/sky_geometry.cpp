#include "platform/core/random.h"
#include "platform/render/sky_geometry.h"

#include <cmath>
#include <iterator>
#include <random>

#include "platform/core/math_constants.h"
#include "platform/render/mesh_builder.h"

namespace bl {

SkyGeometry SkyGeometry::make() {
  SkyGeometry g;
  MeshBuilder b;
  // Rings spaced by elevation, dense near the horizon where the gradient bends.
  // The dome stops at kLowestElevation: below it the gradient is the flat bottom
  // colour, which the renderer clears to, so the lower screen is never rasterised
  // for pixels the ground covers anyway.
  const float elevations[] = {kLowestElevation, -6, -2, 0, 2, 5, 9, 14, 20, 28, 38, 50, 65, 90};
  const int segments = 16;
  auto at = [](float elevDeg, int s) {
    float e = glm::radians(elevDeg), h = kTwoPi * static_cast<float>(s) / segments;
    return glm::vec3(std::cos(e) * std::sin(h), std::sin(e), std::cos(e) * std::cos(h));
  };
  for (size_t r = 0; r + 1 < std::size(elevations); ++r)
    for (int s = 0; s < segments; ++s)
      b.addQuad(at(elevations[r], s), at(elevations[r], s + 1), at(elevations[r + 1], s + 1),
                at(elevations[r + 1], s), glm::vec4(1.0f));
  g.dome = b.build();

  // Clouds are clusters of soft puffs: flat discs facing the dome's centre
  // (where the camera always is), opaque in the middle and fading to nothing
  // at the rim, brighter on top. Blended over the gradient they read as soft
  // cumulus rather than solid shapes. Fixed seed: the same sky every run, so
  // screenshots compare.
  std::mt19937 rng(7);
  UnitDraw u;
  const int puffs = 5, rim = 10;
  g.cloudCount = 28;
  auto cloudMesh = std::make_shared<Mesh>();
  Mesh& m = *cloudMesh;
  auto vertex = [&](glm::vec3 p, float shade, float alpha) {
    m.positions.push_back(p);
    m.normals.push_back(-glm::normalize(p));
    m.colors.push_back({shade, shade, shade * 1.02f, alpha});
    return static_cast<uint32_t>(m.positions.size() - 1);
  };
  for (int c = 0; c < g.cloudCount; ++c) {
    size_t firstVertex = m.positions.size();
    // Golden-angle spacing spreads any prefix of the clusters round the sky.
    float heading = static_cast<float>(c) * 2.39996f;
    float elevation = glm::radians(5.0f + 20.0f * u(rng));
    glm::vec3 dir(std::cos(elevation) * std::sin(heading), std::sin(elevation),
                  std::cos(elevation) * std::cos(heading));
    glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), dir));
    glm::vec3 up = glm::cross(dir, side);
    float size = 0.06f + 0.05f * u(rng);
    for (int p = 0; p < puffs; ++p) {
      // Big puffs in the middle of the cluster, smaller ones at its ends.
      float along = (static_cast<float>(p) - 2.0f) / 2.0f;
      float radius = size * (1.0f - 0.45f * std::fabs(along)) * (0.8f + 0.3f * u(rng));
      glm::vec3 centre = dir * 0.9f + side * (along * size * 1.5f) +
                         up * (size * (0.25f * (1.0f - std::fabs(along)) + 0.1f * u(rng)));
      float wide = radius * 1.35f, tall = radius * 0.8f;
      uint32_t mid = vertex(centre, 1.0f, 0.9f);
      for (int k = 0; k <= rim; ++k) {
        float a = kTwoPi * static_cast<float>(k % rim) / rim;
        float x = std::cos(a), y = std::sin(a);
        // Bellies a little greyer than the sunlit tops.
        float shadeIn = 0.93f + 0.07f * y, shadeOut = 0.86f + 0.12f * y;
        uint32_t inner = vertex(centre + side * (x * wide * 0.55f) + up * (y * tall * 0.55f), shadeIn, 0.75f);
        uint32_t outer = vertex(centre + side * (x * wide) + up * (y * tall), shadeOut, 0.0f);
        if (k == 0) continue;
        uint32_t prevInner = inner - 2, prevOuter = outer - 2;
        m.indices.insert(m.indices.end(),
                         {mid, prevInner, inner, prevInner, prevOuter, outer, prevInner, outer, inner});
      }
    }
    if (c == 0) g.trianglesPerCloud = m.triangleCount();
    Bounds cloudBox{m.positions[firstVertex], m.positions[firstVertex]};
    for (size_t v = firstVertex; v < m.positions.size(); ++v) {
      cloudBox.min = glm::min(cloudBox.min, m.positions[v]);
      cloudBox.max = glm::max(cloudBox.max, m.positions[v]);
    }
    g.cloudBounds.push_back(cloudBox);
  }
  m.recalculateBounds();
  g.clouds = cloudMesh;
  return g;
}

}  // namespace bl
