#include "platform/render/sky_geometry.h"

#include <cmath>
#include <iterator>
#include <random>

#include "platform/render/mesh_builder.h"

namespace bl {

SkyGeometry SkyGeometry::make() {
  SkyGeometry g;
  MeshBuilder b;
  // Rings spaced by elevation, dense near the horizon where the gradient bends.
  const float elevations[] = {-90, -30, -12, -6, -2, 0, 2, 5, 9, 14, 20, 28, 38, 50, 65, 90};
  const int segments = 16;
  auto at = [](float elevDeg, int s) {
    float e = glm::radians(elevDeg), h = 6.2831853f * static_cast<float>(s) / segments;
    return glm::vec3(std::cos(e) * std::sin(h), std::sin(e), std::cos(e) * std::cos(h));
  };
  for (size_t r = 0; r + 1 < std::size(elevations); ++r)
    for (int s = 0; s < segments; ++s)
      b.addQuad(at(elevations[r], s), at(elevations[r], s + 1), at(elevations[r + 1], s + 1),
                at(elevations[r + 1], s), glm::vec4(1.0f));
  g.dome = b.build();

  // Fixed seed: the same sky every run, so screenshots compare.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  const int puffs = 4;
  g.cloudCount = 28;
  for (int c = 0; c < g.cloudCount; ++c) {
    // Golden-angle spacing spreads any prefix of the clusters round the sky.
    float heading = static_cast<float>(c) * 2.39996f;
    float elevation = glm::radians(6.0f + 22.0f * u(rng));
    glm::vec3 dir(std::cos(elevation) * std::sin(heading), std::sin(elevation),
                  std::cos(elevation) * std::cos(heading));
    glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), dir));
    float size = 0.05f + 0.05f * u(rng);
    for (int p = 0; p < puffs; ++p) {
      glm::vec3 centre = dir * 0.9f + side * ((static_cast<float>(p) - 1.5f) * size * 0.9f) +
                         glm::vec3(0, size * 0.3f * u(rng), 0);
      MeshBuilder puff;
      puff.addSphere({0, 0, 0}, 1.0f, glm::vec4(1.0f), 3, 6);
      glm::mat4 m(1.0f);
      m[0][0] = size * (0.9f + 0.4f * u(rng));
      m[1][1] = size * 0.45f;
      m[2][2] = size * 0.8f;
      m[3] = glm::vec4(centre, 1.0f);
      Mesh one = *puff.build();
      // Shade by facing: bright tops, greyer bellies.
      for (size_t i = 0; i < one.colors.size(); ++i) {
        float shade = 0.82f + 0.18f * one.normals[i].y;
        one.colors[i] = glm::vec4(shade, shade, shade, 1.0f);
      }
      b.append(one, m);
    }
    if (c == 0) g.trianglesPerCloud = b.triangleCount();
  }
  g.clouds = b.build();
  return g;
}

}  // namespace bl
