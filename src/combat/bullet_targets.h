#pragma once
/// What a machine-gun bullet can touch: the cars' box colliders, their shown
/// ramming spheres, and the boxes of objects tagged "Train". Bullets pass
/// through everything else, so instead of riding the physics world as bodies
/// (about a hundred fly at once in a fight, and each body costs its broadphase
/// and solver share every step), each bullet sweeps the segment it flew this
/// physics step against this short list. The list is gathered once a physics
/// step for all bullets.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class Collider;

struct BulletTarget {
  Ref<GameObject> object;       ///< the collider's object
  GameObject* body = nullptr;   ///< the car or wagon carrying it (valid this step)
  const Collider* collider = nullptr;
  glm::mat4 worldToLocal{1.0f};
  glm::vec3 center{0.0f};       ///< box or sphere centre, collider space
  glm::vec3 halfSize{0.0f};     ///< box half size, collider space (spheres: radius in x)
  bool sphere = false;
  glm::vec3 worldCenter{0.0f};  ///< spheres; boxes: a bounding sphere's centre
  float worldRadius = 0.0f;     ///< bounding radius, world metres
};

/// The targets of the current physics step (gathered at the first call of each step).
const std::vector<BulletTarget>& bulletTargets();
/// Whether the segment a..b, thickened by `radius`, touches `t`.
bool segmentTouches(const BulletTarget& t, glm::vec3 a, glm::vec3 b, float radius);

}  // namespace bl
