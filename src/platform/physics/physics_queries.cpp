/*
 * Answers ray and sphere-sweep queries against the current physics world. Each query first gets
 * the world through readyWorld, which rebuilds bodies whose shape has changed, then runs a Bullet
 * test whose callback drops objects and child colliders by kind, body and layer. Rays that meet a
 * plain box are solved by a slab test, and hits Bullet finds on box children of compounds are
 * refined by that same test. The closest hit ends up in a RaycastHit, its distance being the hit
 * fraction times the query length.
 */
#include <cmath>

#include "collider.h"
#include "physics.h"
#include "physics_internal.h"
#include "platform/core/engine.h"

namespace bl {

using namespace physics_detail;

namespace {

/// Broadphase and per-child filter shared by rays and sweeps.
struct QueryFilter {
  // May start out null: sweepSphere sets it before the callback copies the filter, and the
  // callbacks need it to resolve colliders.
  const WorldImpl* world;
  uint32_t mask;
  bool hitTriggers;
  bool bodiesOnly = false;  // rigid bodies only: scenery is passed over in the broadphase
  const Rigidbody* ignored = nullptr;  // this body and its colliders are passed over

  // Coarse test on the whole object, before the collider hit is known. One shared layer bit is
  // enough here, so childPasses must still check the collider that was actually hit.
  bool objectPasses(const btCollisionObject* obj) const {
    auto* info = static_cast<const ObjectInfo*>(obj->getUserPointer());
    if (!info) return false;
    if (bodiesOnly && info->kind != ObjectInfo::Kind::Body) return false;
    if (info->kind == ObjectInfo::Kind::Trigger && !hitTriggers) return false;
    if (info->kind == ObjectInfo::Kind::Body && !info->solid) return false;
    if (ignored && info->body == ignored) return false;
    return (info->layerBits & mask) != 0;
  }
  // Bit n of the mask stands for layer n: with mask 8, a collider on layer 3 passes because 8 >> 3
  // is 1.
  bool childPasses(const Collider* c) const { return c && (mask >> c->gameObject().layer()) & 1u; }
};

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& a, const btVector3& b, QueryFilter f)
      : ClosestRayResultCallback(a, b), filter(f) {
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // precise on boxes
  }
  QueryFilter filter;
  Collider* collider = nullptr;
  // Bullet asks this once for each object the ray's broadphase walk meets,
  // before its own test of it: a box is answered here exactly, and Bullet's
  // test of it skipped (see rayAgainstBox).
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!filter.objectPasses(obj)) return false;
    // Bullet declares this hook const, but an exact box hit has to be recorded in the callback
    // right here.
    auto* self = const_cast<RayCallback*>(this);
    return !reportBoxRay(obj, *self, m_rayFromWorld, m_rayToWorld);
  }
  // Reached both from Bullet's own test and from reportBoxRay. Returning the unchanged closest
  // fraction rejects the hit, so the ray goes on to whatever lies behind a filtered child.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = filter.world->resolve(r.m_collisionObject, child);
    if (!filter.childPasses(c)) return m_closestHitFraction;
    collider = c;
    btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    refineBoxHit(r.m_collisionObject, child, m_rayFromWorld, m_rayToWorld, m_closestHitFraction,
                 m_hitNormalWorld);
    // The base class placed the point using the fraction from before the refinement, so it is
    // computed again.
    m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, m_closestHitFraction);
    return std::min(f, m_closestHitFraction);
  }
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& a, const btVector3& b, QueryFilter f)
      : ClosestConvexResultCallback(a, b), filter(f) {}
  QueryFilter filter;
  Collider* collider = nullptr;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.objectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = filter.world->resolve(r.m_hitCollisionObject, child);
    if (!filter.childPasses(c)) return m_closestHitFraction;
    collider = c;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
};

// Returns null when no physics is installed; callers then report no hit.
WorldImpl* readyWorld() {
  PhysicsWorld* w = PhysicsWorld::current();
  if (!w) return nullptr;
  WorldImpl& impl = w->impl();
  // Shapes changed since the last step must be in place before we look.
  for (BodyState* b : impl.bodies)
    if (b->shapeDirty) {
      // Velocities are read before the rebuild and put back after it, so that a mere query does
      // not alter a body's motion.
      btVector3 v = b->body->getLinearVelocity(), av = b->body->getAngularVelocity();
      impl.rebuildBody(*b);
      b->body->setLinearVelocity(v);
      b->body->setAngularVelocity(av);
    }
  return &impl;
}

void fill(RaycastHit& hit, Collider* c, glm::vec3 point, glm::vec3 normal, float distance) {
  hit.point = point;
  hit.normal = normal;
  hit.distance = distance;
  hit.collider = c;
  hit.object = c ? &c->gameObject() : nullptr;
  hit.rigidbody = c ? c->attachedRigidbody() : nullptr;
}

}  // namespace

namespace physics_detail {
// Slab test: intersects the ray's entry and exit intervals over the three box axes. Writes
// fraction and normal only on Hit; childIndex matters only for compounds.
BoxRay rayAgainstBox(const btCollisionObject* obj, int childIndex, const btVector3& from, const btVector3& to,
                     btScalar& fraction, btVector3& normal) {
  const btCollisionShape* shape = obj->getCollisionShape();
  btTransform frame = obj->getWorldTransform();
  if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
    auto* compound = static_cast<const btCompoundShape*>(shape);
    // An index of -1 on a compound ends here, which leaves the whole compound to Bullet.
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return BoxRay::NotABox;
    frame = frame * compound->getChildTransform(childIndex);
    shape = compound->getChildShape(childIndex);
  }
  if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return BoxRay::NotABox;
  btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
  btTransform inv = frame.inverse();
  // In box space the faces are axis-aligned. d spans the whole ray, so t from 0 to 1 is directly
  // the hit fraction.
  btVector3 a = inv * from, d = inv * to - a;
  float tNear = 0.0f, tFar = 1.0f;
  int axis = -1;
  float sign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: dividing would blow up, and the ray can only hit if it
    // already runs between them.
    if (std::fabs(d[i]) < 1e-9f) {
      if (a[i] < -half[i] || a[i] > half[i]) return BoxRay::Miss;
      continue;
    }
    // With half 1, a = -5 and d = 10, the ray enters at 0.4 and leaves at 0.6 through the negative
    // face, so the sign stays -1. A ray travelling the other way gets its times swapped and the
    // sign +1.
    float t1 = (-half[i] - a[i]) / d[i], t2 = (half[i] - a[i]) / d[i];
    float s = -1.0f;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1.0f;
    }
    if (t1 > tNear) {
      tNear = t1;
      axis = i;
      sign = s;
    }
    tFar = std::min(tFar, t2);
    // Also catches boxes past the ray's end: a = -15 with the same numbers enters at 1.4, beyond
    // tFar = 1.
    if (tNear > tFar) return BoxRay::Miss;
  }
  // No face was crossed after t = 0, so there is no entry normal to report; a start exactly on a
  // face counts too.
  if (axis < 0) return BoxRay::StartsInside;
  btVector3 n(0, 0, 0);
  n[axis] = sign;
  fraction = tNear;
  normal = frame.getBasis() * n;
  return BoxRay::Hit;
}

void refineBoxHit(const btCollisionObject* obj, int childIndex, const btVector3& from, const btVector3& to,
                  btScalar& fraction, btVector3& normal) {
  btScalar exact = fraction;
  btVector3 exactNormal = normal;
  if (rayAgainstBox(obj, childIndex, from, to, exact, exactNormal) != BoxRay::Hit) return;
  fraction = exact;
  normal = exactNormal;
}

// True means the object is fully answered, hit or miss; false means Bullet still has to test it.
bool reportBoxRay(const btCollisionObject* obj, btCollisionWorld::RayResultCallback& callback,
                  const btVector3& from, const btVector3& to) {
  btScalar fraction = 1;
  btVector3 normal(0, 0, 0);
  switch (rayAgainstBox(obj, -1, from, to, fraction, normal)) {
    case BoxRay::NotABox:
    case BoxRay::StartsInside: return false;
    case BoxRay::Miss: return true;
    case BoxRay::Hit: break;
  }
  // The callback overwrites its stored hit, so a farther one must not reach it.
  if (fraction < callback.m_closestHitFraction) {
    btCollisionWorld::LocalRayResult result(obj, nullptr, normal, fraction);
    callback.addSingleResult(result, true);
  }
  return true;
}
}  // namespace physics_detail

bool Physics::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit, int layerMask,
                      bool hitTriggers) {
  hit = RaycastHit{};
  WorldImpl* w = readyWorld();
  float len = glm::length(direction);
  // Written as a negation so that a NaN distance is rejected as well.
  if (!w || len <= 0.0f || !(maxDistance > 0.0f)) return false;
  if (!std::isfinite(maxDistance)) maxDistance = 1e6f;  // Bullet needs an end point
  glm::vec3 dir = direction / len;
  btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
  RayCallback cb(from, to, {w, static_cast<uint32_t>(layerMask), hitTriggers});
  w->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  fill(hit, cb.collider, toGlm(cb.m_hitPointWorld), toGlm(cb.m_hitNormalWorld.normalized()),
       cb.m_closestHitFraction * maxDistance);
  return true;
}

namespace {
// Shared by the three sphere casts, which differ only in their filter. Hit is cleared first, so a
// failed cast leaves no stale data.
bool sweepSphere(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                 QueryFilter filter) {
  hit = RaycastHit{};
  WorldImpl* w = readyWorld();
  float len = glm::length(direction);
  if (!w || len <= 0.0f || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
  if (!std::isfinite(maxDistance)) maxDistance = 1e6f;
  glm::vec3 dir = direction / len;
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), toBt(origin));
  btTransform to(btQuaternion::getIdentity(), toBt(origin + dir * maxDistance));
  filter.world = w;
  SweepCallback cb(from.getOrigin(), to.getOrigin(), filter);
  w->world.convexSweepTest(&sphere, from, to, cb);
  if (!cb.hasHit()) return false;
  // Distance is how far the centre travels: a sphere of radius 0.5 meeting a wall 10 m ahead
  // reports about 9.5.
  fill(hit, cb.collider, toGlm(cb.m_hitPointWorld), toGlm(cb.m_hitNormalWorld.normalized()),
       cb.m_closestHitFraction * maxDistance);
  return true;
}
}  // namespace

bool Physics::sphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                         RaycastHit& hit, int layerMask, bool hitTriggers) {
  return sweepSphere(origin, radius, direction, maxDistance, hit,
                     {nullptr, static_cast<uint32_t>(layerMask), hitTriggers});
}

bool Physics::sphereCastPast(const Rigidbody& ignored, glm::vec3 origin, float radius, glm::vec3 direction,
                             float maxDistance, RaycastHit& hit, int layerMask) {
  // The two false values turn off trigger hits and the bodies-only restriction, so solid scenery
  // still counts.
  return sweepSphere(origin, radius, direction, maxDistance, hit,
                     {nullptr, static_cast<uint32_t>(layerMask), false, false, &ignored});
}

bool Physics::sphereCastBodies(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                               RaycastHit& hit, int layerMask) {
  return sweepSphere(origin, radius, direction, maxDistance, hit,
                     {nullptr, static_cast<uint32_t>(layerMask), false, true});
}

}  // namespace bl
