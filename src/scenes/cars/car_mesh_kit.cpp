/*
 * Turns outlines and end points into coloured triangles inside the caller's MeshBuilder.
 * addProfileSolid passes each cap and side wall through addFace, which settles the winding itself,
 * so outlines may be listed in either direction. mirrorX works on whatever the builder holds at
 * that moment, so it has to follow the shapes it should double.
 */
#include "scenes/cars/car_mesh_kit.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/transform.h"

namespace bl::carmesh {

void addFace(MeshBuilder& b, const std::vector<glm::vec3>& pts, glm::vec4 color, glm::vec3 inside) {
  if (pts.size() < 3) return;
  glm::vec3 centre(0.0f);
  for (auto& p : pts) centre += p;
  centre /= static_cast<float>(pts.size());
  // MeshBuilder's normal is cross(b - a, c - a); flip the order when that points inwards.
  const glm::vec3 n = glm::cross(pts[1] - pts[0], pts[2] - pts[0]);
  // `inside` must lie off the face's plane: a zero dot product gives no direction and keeps the
  // order as listed.
  const bool flip = glm::dot(n, centre - inside) < 0.0f;
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    if (flip)
      b.addTriangle(pts[0], pts[i + 1], pts[i], color);
    else
      b.addTriangle(pts[0], pts[i], pts[i + 1], color);
  }
}

void addProfileSolid(MeshBuilder& b, const std::vector<glm::vec2>& profile, float halfWidthLow,
                     float halfWidthHigh, glm::vec4 color, float x0) {
  if (profile.size() < 3) return;
  float yLow = profile[0].y, yHigh = profile[0].y;
  glm::vec2 mid(0.0f);
  for (auto& p : profile) {
    yLow = std::min(yLow, p.y);
    yHigh = std::max(yHigh, p.y);
    mid += p;
  }
  mid /= static_cast<float>(profile.size());
  auto halfWidth = [&](float y) {
    // A profile of no height would divide by zero, so it takes the low width throughout. With y
    // from 0 to 2 and half widths 1.0 and 0.6, a point at y = 1 gets 0.8.
    const float f = yHigh > yLow ? (y - yLow) / (yHigh - yLow) : 0.0f;
    return halfWidthLow + (halfWidthHigh - halfWidthLow) * f;
  };
  const glm::vec3 inside(x0, mid.y, mid.x);
  std::vector<glm::vec3> right, left;
  for (auto& p : profile) {
    const float w = halfWidth(p.y);
    right.push_back({x0 + w, p.y, p.x});
    left.push_back({x0 - w, p.y, p.x});
  }
  addFace(b, right, color, inside);
  addFace(b, left, color, inside);
  const size_t n = profile.size();
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    addFace(b, {right[i], right[j], left[j], left[i]}, color, inside);
  }
}

void addTube(MeshBuilder& b, glm::vec3 a, glm::vec3 c, float thickness, glm::vec4 color) {
  const glm::vec3 d = c - a;
  const float len = glm::length(d);
  if (len < 1e-5f) return;
  const glm::vec3 dir = d / len;
  // Within about 18 degrees of vertical, +Y runs nearly along the tube and fixes no sideways
  // direction, so +Z stands in for it.
  const glm::vec3 up = std::abs(dir.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::quat rot = lookRotation(dir, up);
  b.addBox((a + c) * 0.5f, {thickness, thickness, len}, color, rot);
}

void addRoundTube(MeshBuilder& b, glm::vec3 a, glm::vec3 c, float radius, int segments, glm::vec4 color) {
  b.addCylinder(a, c - a, radius, segments, color);
}

void mirrorX(MeshBuilder& b) {
  // Taken as a copy because append grows the builder's own mesh.
  const Mesh copy = b.peek();
  b.append(copy, glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f)));
}

}  // namespace bl::carmesh
