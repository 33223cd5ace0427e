#pragma once
/// What a machine-gun bullet can touch: the cars' box colliders, their shown
/// ramming spheres, and the boxes of objects tagged "Train". Bullets pass
/// through everything else, so instead of riding the physics world as bodies
/// (about a hundred fly at once in a fight, and each body costs its broadphase
/// and solver share every step), each bullet sweeps the segment it flew this
/// physics step against this short list.
///
/// The list is one entry a car or wagon, with a bounding sphere; its colliders
/// are found once (a car's tree is large) and their poses worked out only in a
/// step in which some bullet comes near.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class BoxCollider;
class SphereCollider;

struct BulletTargetPart {
  Ref<GameObject> object;  ///< the collider's object
  const void* collider = nullptr;
  bool sphere = false;
};

struct BulletTargetBody {
  Ref<GameObject> body;  ///< the car or wagon
  std::vector<Ref<BoxCollider>> boxes;
  Ref<SphereCollider> sphere;  ///< a car's ramming sphere (used while shown)
  float radius = 0.0f;         ///< bounds every box about the body's origin, m
};

/// The bodies of the current race (gathered again when one goes away or a new
/// car or wagon appears).
std::vector<BulletTargetBody>& bulletTargetBodies();
/// Every part of `t` the segment a..b (thickened by `radius`) touches.
void touchedParts(const BulletTargetBody& t, glm::vec3 a, glm::vec3 b, float radius,
                  std::vector<BulletTargetPart>& out);

}  // namespace bl
