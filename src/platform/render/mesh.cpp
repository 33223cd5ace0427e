/*
 * Gives each mesh object its own id from an atomic counter, and provides the steps that bring its
 * cached bounds and change count up to date after vertex edits.
 */
#include "platform/render/mesh.h"

#include <atomic>

namespace bl {

namespace {
std::atomic<uint64_t> g_nextMeshId{1};
}

Bounds Bounds::transformed(const glm::mat4& m) const {
  Bounds out;
  // The inverted 1e30 corners of an empty box would otherwise come out as a huge real box.
  if (empty()) return out;
  for (int i = 0; i < 8; ++i) {
    glm::vec3 c((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
    out.encapsulate(glm::vec3(m * glm::vec4(c, 1.0f)));
  }
  return out;
}

Mesh::Mesh() : id_(g_nextMeshId++) {}

// A copy is a different mesh to the GPU cache, so it gets its own id.
Mesh::Mesh(const Mesh& other)
    : positions(other.positions),
      normals(other.normals),
      colors(other.colors),
      indices(other.indices),
      bounds_(other.bounds_),
      id_(g_nextMeshId++) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this != &other) {
    positions = other.positions;
    normals = other.normals;
    colors = other.colors;
    indices = other.indices;
    bounds_ = other.bounds_;
    // The id stays the same, so only the raised version shows that the contents are new.
    ++version_;
  }
  return *this;
}

void Mesh::recalculateBounds() {
  bounds_ = Bounds{};
  for (auto& p : positions) bounds_.encapsulate(p);
}

void Mesh::markChanged() {
  recalculateBounds();
  ++version_;
}

}  // namespace bl
