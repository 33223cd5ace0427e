/*
 * Builds flat-shaded low-poly geometry by appending to one mesh held in the builder. The shape
 * calls work out corner points and pass them to addTriangle or the polygon fan, which write
 * positions, normals and colours in step and index them from the current vertex count. Corner
 * order matters, since the stored normal comes from the cross product of the edges. transform and
 * tint rework what is already there, so their place in a call chain changes the result. build
 * moves the data out and leaves the builder empty.
 */
#include "platform/render/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>

#include "platform/core/math_constants.h"

namespace bl {

namespace {

// Two unit vectors perpendicular to `axis` and to each other.
void basisAround(glm::vec3 axis, glm::vec3& u, glm::vec3& v) {
  glm::vec3 a = glm::normalize(axis);
  // An axis within about 26 degrees of vertical takes X as helper, because its cross product with
  // Y would shrink towards zero and make u unreliable. The axis itself must not have zero length.
  glm::vec3 helper = std::fabs(a.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  u = glm::normalize(glm::cross(helper, a));
  // Unit length already, as a and u are perpendicular unit vectors. The order makes cross(u, v)
  // point along the axis, which the rings below rely on for outward normals.
  v = glm::cross(a, u);
}
}  // namespace

MeshBuilder& MeshBuilder::addTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color) {
  glm::vec3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  // The length is twice the triangle's area. A collapsed triangle gets an upward normal instead of
  // a division by zero, and its vertices are still stored.
  n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
  auto base = static_cast<uint32_t>(mesh_.positions.size());
  for (glm::vec3 p : {a, b, c}) {
    mesh_.positions.push_back(p);
    mesh_.normals.push_back(n);
    mesh_.colors.push_back(color);
  }
  mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
  return *this;
}

MeshBuilder& MeshBuilder::addQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color) {
  glm::vec3 pts[4] = {a, b, c, d};
  addFlatPolygonFan(pts, 4, color);
  return *this;
}

// A convex planar polygon as a fan sharing four..n vertices and one normal.
void MeshBuilder::addFlatPolygonFan(const glm::vec3* pts, int n, glm::vec4 color) {
  glm::vec3 normal(0.0f);
  // Summing the fan's cross products weights each triangle by area, so a quad with two equal
  // corners still gets a normal from its other half.
  for (int i = 1; i + 1 < n; ++i) normal += glm::cross(pts[i] - pts[0], pts[i + 1] - pts[0]);
  float len = glm::length(normal);
  normal = len > 1e-12f ? normal / len : glm::vec3(0, 1, 0);
  auto base = static_cast<uint32_t>(mesh_.positions.size());
  for (int i = 0; i < n; ++i) {
    mesh_.positions.push_back(pts[i]);
    mesh_.normals.push_back(normal);
    mesh_.colors.push_back(color);
  }
  // Four points give triangles 0,1,2 and 0,2,3: four vertices where two addTriangle calls would
  // store six.
  for (int i = 1; i + 1 < n; ++i)
    mesh_.indices.insert(mesh_.indices.end(),
                         {base, base + static_cast<uint32_t>(i), base + static_cast<uint32_t>(i + 1)});
}

MeshBuilder& MeshBuilder::addBox(glm::vec3 center, glm::vec3 size, glm::vec4 color, glm::quat rotation) {
  glm::vec3 h = size * 0.5f;
  auto corner = [&](float x, float y, float z) { return center + rotation * (glm::vec3(x, y, z) * h); };
  // Faces seen from outside, corners listed so the normal points outwards.
  const float faces[6][4][3] = {
      {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},      // +X
      {{-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}},  // -X
      {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},      // +Y
      {{-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}},  // -Y
      {{1, -1, 1}, {1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}},      // +Z
      {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}},  // -Z
  };
  for (auto& f : faces) {
    glm::vec3 p[4];
    for (int i = 0; i < 4; ++i) p[i] = corner(f[i][0], f[i][1], f[i][2]);
    // Left-handed: cross(b-a, c-a) must point outwards; flip when it does not.
    glm::vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
    // Twice the vector from the box centre to the face centre, as p[0] and p[2] are opposite
    // corners.
    glm::vec3 out = p[0] + p[2] - 2.0f * center;
    // A negative size on one axis mirrors the corners and turns the normals inwards; swapping the
    // other diagonal reverses the winding.
    if (glm::dot(n, out) < 0) std::swap(p[1], p[3]);
    addFlatPolygonFan(p, 4, color);
  }
  return *this;
}

MeshBuilder& MeshBuilder::addCylinder(glm::vec3 base, glm::vec3 axis, float radius, int segments,
                                      glm::vec4 color) {
  segments = std::max(segments, 3);
  glm::vec3 u, v;
  basisAround(axis, u, v);
  std::vector<glm::vec3> ring(segments);
  for (int i = 0; i < segments; ++i) {
    float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
    ring[i] = radius * (std::cos(a) * u + std::sin(a) * v);
  }
  glm::vec3 top = base + axis;
  for (int i = 0; i < segments; ++i) {
    // The modulo joins the last side to the first ring point.
    glm::vec3 r0 = ring[i], r1 = ring[(i + 1) % segments];
    addQuad(base + r0, base + r1, top + r1, top + r0, color);
  }
  std::vector<glm::vec3> cap(segments);
  for (int i = 0; i < segments; ++i) cap[i] = top + ring[i];
  addFlatPolygonFan(cap.data(), segments, color);
  // Reversed ring order makes the bottom cap face away from the axis direction. With 10 segments
  // the cylinder has 20 side triangles and 8 in each cap.
  for (int i = 0; i < segments; ++i) cap[i] = base + ring[segments - 1 - i];
  addFlatPolygonFan(cap.data(), segments, color);
  return *this;
}

MeshBuilder& MeshBuilder::addCone(glm::vec3 base, glm::vec3 axis, float radius, int segments, glm::vec4 color) {
  segments = std::max(segments, 3);
  glm::vec3 u, v;
  basisAround(axis, u, v);
  glm::vec3 tip = base + axis;
  std::vector<glm::vec3> ring(segments);
  for (int i = 0; i < segments; ++i) {
    float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
    ring[i] = base + radius * (std::cos(a) * u + std::sin(a) * v);
  }
  for (int i = 0; i < segments; ++i) addTriangle(ring[i], ring[(i + 1) % segments], tip, color);
  // Walked backwards so that the disc's normal points away from the tip.
  std::vector<glm::vec3> cap(ring.rbegin(), ring.rend());
  addFlatPolygonFan(cap.data(), segments, color);
  return *this;
}

MeshBuilder& MeshBuilder::addSphere(glm::vec3 center, float radius, glm::vec4 color, int rings, int segments) {
  rings = std::max(rings, 2);
  segments = std::max(segments, 3);
  auto point = [&](int r, int s) {
    float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
    float phi = kTwoPi * static_cast<float>(s) / static_cast<float>(segments);
    return center + radius * glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta),
                                       std::sin(theta) * std::sin(phi));
  };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      glm::vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
      // At the poles two corners of the quad coincide, so one triangle is enough. The defaults, 4
      // rings and 8 segments, give 8 + 32 + 8 = 48 triangles.
      if (r == 0)
        addTriangle(a, c, d, color);
      else if (r == rings - 1)
        addTriangle(a, b, d, color);
      else
        addQuad(a, b, c, d, color);
    }
  }
  return *this;
}

MeshBuilder& MeshBuilder::append(const Mesh& other, const glm::mat4& m) {
  auto base = static_cast<uint32_t>(mesh_.positions.size());
  // The inverse transpose keeps normals perpendicular to their faces under uneven scaling; m must
  // be invertible.
  glm::mat3 nm = glm::inverseTranspose(glm::mat3(m));
  for (size_t i = 0; i < other.positions.size(); ++i) {
    mesh_.positions.push_back(glm::vec3(m * glm::vec4(other.positions[i], 1.0f)));
    // Missing normals become up and missing colours white, which keeps the arrays equally long.
    glm::vec3 n = i < other.normals.size() ? other.normals[i] : glm::vec3(0, 1, 0);
    mesh_.normals.push_back(glm::normalize(nm * n));
    mesh_.colors.push_back(i < other.colors.size() ? other.colors[i] : glm::vec4(1.0f));
  }
  // Shifted past the vertices already present: with 8 of them, index 3 becomes 11.
  for (uint32_t idx : other.indices) mesh_.indices.push_back(base + idx);
  return *this;
}

MeshBuilder& MeshBuilder::transform(const glm::mat4& m) {
  glm::mat3 nm = glm::inverseTranspose(glm::mat3(m));
  for (auto& p : mesh_.positions) p = glm::vec3(m * glm::vec4(p, 1.0f));
  for (auto& n : mesh_.normals) n = glm::normalize(nm * n);
  return *this;
}

MeshBuilder& MeshBuilder::tint(glm::vec4 factor) {
  // Alpha is multiplied too, and nothing is clamped.
  for (auto& c : mesh_.colors) c *= factor;
  return *this;
}

std::shared_ptr<Mesh> MeshBuilder::build() {
  auto out = std::make_shared<Mesh>();
  out->positions = std::move(mesh_.positions);
  out->normals = std::move(mesh_.normals);
  out->colors = std::move(mesh_.colors);
  out->indices = std::move(mesh_.indices);
  // Must follow the moves, because the bounds are computed from the positions now in the new mesh.
  out->markChanged();
  // Moved-from vectors have unspecified contents, so a fresh mesh makes the next shape start at
  // index 0.
  mesh_ = Mesh();
  return out;
}

}  // namespace bl
