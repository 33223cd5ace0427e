#pragma once
// What a car's wheel rays hit. One broadphase query per car and step finds the
// objects below the wheels; track-mesh triangles near the car are kept across
// steps (see WheelMeshCache) and tested directly, with the same arithmetic as
// Bullet's triangle ray test, so a wheel finds exactly what world.rayTest would.
// Private to bl_physics.
#include <vector>

#include "physics_internal.h"

namespace bl::physics_detail {

/// Closest-hit wheel ray: skips the wheel's own car and every trigger.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
  WheelRay(const btVector3& from, const btVector3& to, const Rigidbody* ownBody)
      : ClosestRayResultCallback(from, to), own(ownBody) {
    // The default sub-simplex cast is noisy by millimetres on boxes: the spring feels it.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  const Rigidbody* own;
  int childIndex = -1;  ///< compound child or triangle index of the hit
  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override;
};

/// Fills world.wheelCandidates and world.wheelTriangles with what the rays in
/// world.wheelRayEnds (world points, mount then end, per wheel) may hit.
/// `travel` (m, world) is how far the car may move before the next gather is
/// due, so the triangles kept in `cache` cover it; `cache` belongs to the car.
/// `statics` (the car's too) keeps the static objects near the rays between
/// steps; bodies are looked at every step.
void gatherWheelGround(WorldImpl& world, const Rigidbody& own, std::vector<WheelMeshCache>& cache,
                       WheelStaticSet& statics, const btVector3& travel);

/// Closest hit of one ray among what gatherWheelGround found, as world.rayTest
/// would report it.
void castWheelRay(const WorldImpl& world, WheelRay& ray);

}  // namespace bl::physics_detail
