#pragma once
/// Mesh: triangle data on the CPU (positions, normals, vertex colours, indices).
///
/// The house style is flat-shaded low poly: every face has its own vertices with
/// the face normal, so no smoothing happens across edges. Build meshes with
/// MeshBuilder (mesh_builder.h). The renderer uploads a mesh the first time it is
/// drawn and again whenever version() changes (call markChanged() after editing).
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace bl {

/// Axis-aligned box; empty() while nothing was added.
struct Bounds {
  glm::vec3 min{1e30f};
  glm::vec3 max{-1e30f};
  bool empty() const { return min.x > max.x; }
  glm::vec3 center() const { return (min + max) * 0.5f; }
  /// Half the size along each axis.
  glm::vec3 extents() const { return empty() ? glm::vec3(0.0f) : (max - min) * 0.5f; }
  void encapsulate(glm::vec3 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  void encapsulate(const Bounds& b) {
    if (!b.empty()) {
      encapsulate(b.min);
      encapsulate(b.max);
    }
  }
  /// Bounds of this box after the affine transform m (the 8 corners, re-boxed).
  Bounds transformed(const glm::mat4& m) const;
};

class Mesh {
 public:
  std::vector<glm::vec3> positions;  ///< metres, object space
  std::vector<glm::vec3> normals;    ///< unit, one per position
  std::vector<glm::vec4> colors;     ///< linear RGBA 0..1, one per position
  std::vector<uint32_t> indices;     ///< three per triangle

  /// Object-space bounds as of the last recalculateBounds()/markChanged().
  const Bounds& bounds() const { return bounds_; }
  void recalculateBounds();
  /// Recomputes the bounds and bumps version() so the GPU copy is refreshed.
  void markChanged();
  uint64_t version() const { return version_; }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  int vertexCount() const { return static_cast<int>(positions.size()); }
  /// Unique id of this mesh object (keys GPU buffers).
  uint64_t id() const { return id_; }

  Mesh();
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

 private:
  Bounds bounds_;
  uint64_t version_ = 1;
  uint64_t id_;
};

}  // namespace bl
