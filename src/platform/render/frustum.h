#pragma once
/// View frustum planes taken from a view-projection matrix (GL clip space,
/// z in -w..w), for culling bounds.
#include <array>
#include <glm/glm.hpp>

#include "platform/render/mesh.h"

namespace bl {

class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProjection);
  /// False only when the box lies wholly outside one plane (conservative).
  bool intersects(const Bounds& box) const;

 private:
  std::array<glm::vec4, 6> planes_;  // inside: dot(xyz, p) + w >= 0
};

}  // namespace bl
