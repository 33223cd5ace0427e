#pragma once
/// Physics queries against the current engine's world.
///
/// Units: metres; directions need not be unit length (they are normalised; a zero
/// direction hits nothing). Layer masks are int bit masks over GameObject layers:
/// -1 every layer, -257 every layer but 8. Queries see the world as of the last
/// step (plus colliders moved since). Disabled colliders are never hit.
#include <glm/glm.hpp>

namespace bl {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
  glm::vec3 point{0.0f};   ///< world hit point
  glm::vec3 normal{0.0f};  ///< world surface normal at the hit
  float distance = 0.0f;   ///< m from the origin (sweeps: travel of the sphere centre)
  Collider* collider = nullptr;
  GameObject* object = nullptr;    ///< the collider's object
  Rigidbody* rigidbody = nullptr;  ///< the collider's body, if any
};

struct Physics {
  /// First collider along the ray within maxDistance. Triggers only when hitTriggers.
  static bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                      int layerMask = -1, bool hitTriggers = false);
  /// First collider a sphere of `radius` touches when swept from origin along
  /// direction for maxDistance. Triggers only when hitTriggers.
  static bool sphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                         RaycastHit& hit, int layerMask = -1, bool hitTriggers = false);
  /// sphereCast that passes over one rigid body and what rides on it: a look
  /// out from inside a car (a camera keeping clear of the world round it).
  static bool sphereCastPast(const Rigidbody& ignored, glm::vec3 origin, float radius, glm::vec3 direction,
                             float maxDistance, RaycastHit& hit, int layerMask = -1);
  /// sphereCast that sees rigid bodies only (cars, carts), never scenery or
  /// triggers: a look for traffic ahead, which would otherwise pay for a sweep
  /// over the ground's triangles.
  static bool sphereCastBodies(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                               RaycastHit& hit, int layerMask = -1);
};

}  // namespace bl
