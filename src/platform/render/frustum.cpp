/*
 * Culls boxes against six planes that the constructor takes from a view-projection matrix; the
 * planes are a snapshot, so a changed matrix needs a new Frustum.
 */
#include "platform/render/frustum.h"

namespace bl {

Frustum::Frustum(const glm::mat4& m) {
  glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  // Clip space keeps -w <= x <= w, so r3 + r0 is the left plane and r3 - r0 the right.
  planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (auto& p : planes_) p /= glm::length(glm::vec3(p));
}

bool Frustum::intersects(const Bounds& box) const {
  if (box.empty()) return false;
  for (const auto& p : planes_) {
    // The corner farthest along the plane normal.
    glm::vec3 v(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                p.z >= 0 ? box.max.z : box.min.z);
    if (glm::dot(glm::vec3(p), v) + p.w < 0) return false;
  }
  return true;
}

}  // namespace bl
