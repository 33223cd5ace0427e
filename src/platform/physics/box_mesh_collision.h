#pragma once
// Box against static triangle mesh, as Bullet's convex-concave pair does it but
// with a cheap exact cut first: a triangle whose plane the box does not reach
// (by more than the contact distance) cannot touch it. A car's hull boxes ride
// over hundreds of such road triangles a second, and Bullet's own per-triangle
// checks cost some 700 instructions each; this one about 40.
#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>

namespace bl::physics_detail {

/// Registers the box/mesh pair (both orders) with `dispatcher`.
void registerBoxMeshCollision(btCollisionDispatcher& dispatcher);
/// Collision settings whose algorithm pool fits the box/mesh pair.
btDefaultCollisionConstructionInfo boxMeshCollisionInfo();

}  // namespace bl::physics_detail
