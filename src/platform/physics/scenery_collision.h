#pragma once
// Bullet's pairs for cars against scenery, done with less repeated work and the
// same results, contact for contact:
// - box against static triangle mesh: a cheap exact cut first, since a triangle
//   whose plane the box does not reach (by more than the contact distance) cannot
//   touch it. A car's hull boxes ride over hundreds of such road triangles a
//   second, and Bullet's own per-triangle checks cost some 700 instructions each;
//   this one about 40;
// - compound (a car) against a mesh or a box: Bullet's compound pair step for
//   step, with the other side's bounds and each child's pose worked out once a
//   call instead of up to three times.
#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>

namespace bl::physics_detail {

/// Registers these pairs (both orders) with `dispatcher`.
void registerSceneryCollision(btCollisionDispatcher& dispatcher);
/// Collision settings whose algorithm pool fits these pairs, with pools sized
/// for a race.
btDefaultCollisionConstructionInfo sceneryCollisionInfo();

}  // namespace bl::physics_detail
