#include "wheel_ground.h"

#include "platform/core/transform.h"

#include <algorithm>

namespace bl::physics_detail {

namespace {
// A kept mesh entry unused this many steps is dropped: the car has left it.
constexpr uint64_t kCacheIdleSteps = 100;
// Kept triangles reach this far (m) round the rays beyond the expected travel.
constexpr btScalar kCacheMargin = 1.0f;
// Padding keeps the bounds pretests conservative for rays grazing a face.
const btVector3 kRayPad(0.01f, 0.01f, 0.01f);

bool skippedByWheels(const btCollisionObject* obj, const Rigidbody* own) {
  auto* info = static_cast<const ObjectInfo*>(obj->getUserPointer());
  if (!info || info->body == own) return true;
  if (info->kind == ObjectInfo::Kind::Trigger) return true;
  return info->kind == ObjectInfo::Kind::Body && !info->solid;
}

/// Static objects the wheel rays may hit (not bodies: those move), in broadphase
/// order, with the rays' filter.
struct StaticQuery : btBroadphaseAabbCallback {
  StaticQuery(const Rigidbody* own, std::vector<const btCollisionObject*>& out) : own(own), out(out) {}
  const Rigidbody* own;
  std::vector<const btCollisionObject*>& out;
  bool process(const btBroadphaseProxy* proxy) override {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* info = static_cast<const ObjectInfo*>(obj->getUserPointer());
    if (skippedByWheels(obj, own) || (info && info->body)) return true;
    out.push_back(obj);
    return true;
  }
};

/// Adds `obj` as a candidate when its bounds meet the rays' box.
void addCandidate(std::vector<WheelCandidate>& out, const btCollisionObject* obj, const btVector3& lo,
                  const btVector3& hi) {
  const btBroadphaseProxy* proxy = obj->getBroadphaseHandle();
  if (!proxy || !TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, lo, hi)) return;
  WheelCandidate& c = out.emplace_back();
  c.object = obj;
  c.boxLo = proxy->m_aabbMin - kRayPad;
  c.boxHi = proxy->m_aabbMax + kRayPad;
}

/// A point in a mesh's frame; for a frame without rotation, the same sum the
/// full transform makes (x·1 + y·0 + z·0 + origin), without the products.
inline btVector3 toMesh(const WheelCandidate& c, const btVector3& p) {
  return c.shiftOnly ? p + c.toLocal.getOrigin() : c.toLocal * p;
}

/// Where the rays search: their end points (world), and the box round them.
struct RaySpan {
  const std::vector<btVector3>& ends;
  btVector3 lo, hi;
};

/// Grows lo/hi by the ray end points, moved by `shift` if given, in a mesh's frame.
void bounds(const WheelCandidate& c, const RaySpan& span, const btVector3* shift, btVector3& lo,
            btVector3& hi) {
  if (c.shiftOnly) {
    // Adding a constant never reorders floats: the box moves as its points do.
    const btVector3 o = c.toLocal.getOrigin();
    lo.setMin((shift ? span.lo + *shift : span.lo) + o);
    hi.setMax((shift ? span.hi + *shift : span.hi) + o);
    return;
  }
  for (const btVector3& point : span.ends) {
    btVector3 p = c.toLocal * (shift ? point + *shift : point);
    lo.setMin(p);
    hi.setMax(p);
  }
}

/// The kept entry of a mesh, (re)gathered when it is missing, stale or too small.
WheelMeshCache& meshEntry(std::vector<WheelMeshCache>& cache, const WheelCandidate& c,
                          const btBvhTriangleMeshShape& mesh, const btQuantizedBvh& tree, const RaySpan& span,
                          const unsigned short* qMin, const unsigned short* qMax, const btVector3& travel) {
  const btCollisionObject* obj = c.object;
  const int proxyId = obj->getBroadphaseHandle()->getUid();
  WheelMeshCache* entry = nullptr;
  for (WheelMeshCache& e : cache)
    if (e.object == obj) entry = &e;
  if (entry && entry->proxyId == proxyId && entry->kept.answers(tree, qMin, qMax)) return *entry;
  if (!entry) entry = &cache.emplace_back();
  entry->object = obj;
  entry->proxyId = proxyId;
  // Round the rays now and where they will be after the expected travel.
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  bounds(c, span, nullptr, lo, hi);
  bounds(c, span, &travel, lo, hi);
  const btVector3 margin(kCacheMargin, kCacheMargin, kCacheMargin);
  lo -= margin;
  hi += margin;
  entry->kept.gather(mesh, tree, lo, hi);
  return *entry;
}

/// This step's triangles of one mesh: those the tree would report for the box
/// round the rays, in its order.
void gatherMesh(WorldImpl& world, const RaySpan& span, WheelCandidate& c, std::vector<WheelMeshCache>& cache,
                const btVector3& travel) {
  auto* mesh = static_cast<const btBvhTriangleMeshShape*>(c.object->getCollisionShape());
  const btTransform& pose = c.object->getWorldTransform();
  const btMatrix3x3& basis = pose.getBasis();
  c.shiftOnly = basis[0] == btVector3(1, 0, 0) && basis[1] == btVector3(0, 1, 0) &&
                basis[2] == btVector3(0, 0, 1);
  // Unturned, the inverse is the identity and the origin's negation (as
  // inverse() computes it, to the sign of a zero).
  c.toLocal = c.shiftOnly ? btTransform(basis, -pose.getOrigin()) : pose.inverse();
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  bounds(c, span, nullptr, lo, hi);
  c.mesh = true;
  c.first = static_cast<uint32_t>(world.wheelTriangles.size());
  const btQuantizedBvh& tree = *quantizedTree(mesh);
  unsigned short qMin[3], qMax[3];
  tree.quantizeWithClamp(qMin, lo, 0);
  tree.quantizeWithClamp(qMax, hi, 1);
  WheelMeshCache& entry = meshEntry(cache, c, *mesh, tree, span, qMin, qMax, travel);
  entry.lastUsedStep = world.steps;
  for (const KeptTriangle* tri : entry.kept.triangles)
    if (quantizedOverlap(qMin, qMax, tri->boundsMin, tri->boundsMax)) world.wheelTriangles.push_back(tri);
  c.count = static_cast<uint32_t>(world.wheelTriangles.size()) - c.first;
}

/// Whether the ray from `from` to `to` (mesh frame) hits `tri` closer than
/// `fraction` (0..1 along the ray): Bullet's triangle ray test, with its edge
/// tolerance. On a hit, updates `fraction` and `normal` (unit, mesh frame,
/// facing the ray's start).
inline bool rayHitsTriangle(const KeptTriangle& tri, const btVector3& from, const btVector3& to,
                            btScalar& fraction, btVector3& normal) {
  // Written as Bullet's btTriangleRaycastCallback is, comparison for comparison,
  // so hits (and misses of NaN) come out bit for bit the same.
  btScalar distA = tri.normal.dot(from);
  distA -= tri.planeDistance;
  btScalar distB = tri.normal.dot(to);
  distB -= tri.planeDistance;
  if (distA * distB >= btScalar(0)) return false;  // both ends on one side
  const btScalar projLength = distA - distB;
  const btScalar distance = distA / projLength;
  if (!(distance < fraction)) return false;
  btVector3 point;
  point.setInterpolate3(from, to, distance);
  const btVector3 v0p = tri.v[0] - point, v1p = tri.v[1] - point;
  if (!(btScalar(v0p.cross(v1p).dot(tri.normal)) >= tri.edgeTolerance)) return false;
  const btVector3 v2p = tri.v[2] - point;
  if (!(btScalar(v1p.cross(v2p).dot(tri.normal)) >= tri.edgeTolerance)) return false;
  if (!(btScalar(v2p.cross(v0p).dot(tri.normal)) >= tri.edgeTolerance)) return false;
  fraction = distance;
  normal = distA <= btScalar(0) ? -tri.unitNormal : tri.unitNormal;
  return true;
}

}  // namespace

bool WheelRay::needsCollision(btBroadphaseProxy* proxy) const {
  return !skippedByWheels(static_cast<const btCollisionObject*>(proxy->m_clientObject), own);
}

btScalar WheelRay::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) {
  btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
  refineBoxHit(r.m_collisionObject, childIndex, m_rayFromWorld, m_rayToWorld, m_closestHitFraction,
               m_hitNormalWorld);
  m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, m_closestHitFraction);
  return std::min(f, m_closestHitFraction);
}

void gatherWheelGround(WorldImpl& world, const Rigidbody& own, std::vector<WheelMeshCache>& cache,
                       WheelStaticSet& statics, const btVector3& travel) {
  RaySpan span{world.wheelRayEnds, btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT),
               btVector3(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT)};
  for (const btVector3& p : span.ends) {
    span.lo.setMin(p);
    span.hi.setMax(p);
  }
  world.wheelCandidates.clear();
  world.wheelTriangles.clear();
  // Static objects from the kept set, asked of the broadphase again (for the
  // rays now and after the expected travel) when scenery changed or the rays
  // left the kept box; bodies every step.
  const uint64_t serial = Transform::watchedChangeSerial();
  if (statics.serial != serial || span.lo.x() < statics.lo.x() || span.lo.y() < statics.lo.y() ||
      span.lo.z() < statics.lo.z() || span.hi.x() > statics.hi.x() || span.hi.y() > statics.hi.y() ||
      span.hi.z() > statics.hi.z()) {
    const btVector3 margin(kCacheMargin, kCacheMargin, kCacheMargin);
    statics.lo = span.lo;
    statics.hi = span.hi;
    statics.lo.setMin(span.lo + travel);
    statics.hi.setMax(span.hi + travel);
    statics.lo -= margin;
    statics.hi += margin;
    statics.serial = serial;
    statics.objects.clear();
    StaticQuery query(&own, statics.objects);
    world.broadphase.aabbTest(statics.lo, statics.hi, query);
  }
  for (const btCollisionObject* obj : statics.objects)
    addCandidate(world.wheelCandidates, obj, span.lo, span.hi);
  for (const BodyState* b : world.bodies)
    if (b->body && !skippedByWheels(b->body.get(), &own))
      addCandidate(world.wheelCandidates, b->body.get(), span.lo, span.hi);
  for (WheelCandidate& c : world.wheelCandidates)
    // A mesh without a quantized tree (none of ours) is ray-tested as any shape.
    if (quantizedTree(c.object->getCollisionShape())) gatherMesh(world, span, c, cache, travel);
  // Entries of meshes the car has left go now and then: that only frees memory.
  if (world.steps % kCacheIdleSteps == 0)
    std::erase_if(cache,
                  [&](const WheelMeshCache& e) { return e.lastUsedStep + kCacheIdleSteps < world.steps; });
}

void castWheelRay(const WorldImpl& world, WheelRay& ray) {
  btVector3 worldLo = ray.m_rayFromWorld, worldHi = ray.m_rayFromWorld;
  worldLo.setMin(ray.m_rayToWorld);
  worldHi.setMax(ray.m_rayToWorld);
  for (const WheelCandidate& c : world.wheelCandidates) {
    if (ray.m_closestHitFraction == btScalar(0)) return;
    const btVector3 &boxLo = c.boxLo, &boxHi = c.boxHi;
    // A mesh's triangles lie in its box, and each is tested against the ray's
    // own bounds below: a box clear of those bounds is all this needs.
    if (c.mesh && !TestAabbAgainstAabb2(worldLo, worldHi, boxLo, boxHi)) continue;
    if (!c.mesh) {
      btScalar enter = ray.m_closestHitFraction;
      btVector3 boxNormal;
      if (!btRayAabb(ray.m_rayFromWorld, ray.m_rayToWorld, boxLo, boxHi, enter, boxNormal)) continue;
      // Boxes exactly, as Physics::raycast meets them (Bullet's test misses long flat ones).
      if (reportBoxRay(c.object, ray, ray.m_rayFromWorld, ray.m_rayToWorld)) continue;
      const btTransform from(btMatrix3x3::getIdentity(), ray.m_rayFromWorld);
      const btTransform to(btMatrix3x3::getIdentity(), ray.m_rayToWorld);
      btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(c.object),
                                      c.object->getCollisionShape(), c.object->getWorldTransform(), ray);
      continue;
    }
    const btVector3 fromLocal = toMesh(c, ray.m_rayFromWorld), toLocalEnd = toMesh(c, ray.m_rayToWorld);
    // The gathered triangles cover all four wheels: a triangle clear of this
    // ray's own bounds is not tested.
    btVector3 rayLo = fromLocal, rayHi = fromLocal;
    rayLo.setMin(toLocalEnd);
    rayHi.setMax(toLocalEnd);
    rayLo -= kRayPad;
    rayHi += kRayPad;
    btScalar fraction = ray.m_closestHitFraction;
    btVector3 normalLocal(0, 0, 0);
    const KeptTriangle* hit = nullptr;
    for (uint32_t i = c.first; i < c.first + c.count; ++i) {
      const KeptTriangle& tri = *world.wheelTriangles[i];
      if (tri.hi.x() < rayLo.x() || tri.hi.y() < rayLo.y() || tri.hi.z() < rayLo.z() ||
          tri.lo.x() > rayHi.x() || tri.lo.y() > rayHi.y() || tri.lo.z() > rayHi.z())
        continue;
      if (rayHitsTriangle(tri, fromLocal, toLocalEnd, fraction, normalLocal)) hit = &tri;
    }
    if (!hit) continue;
    // What the ray callback keeps for a mesh hit (no box refinement applies).
    ray.m_closestHitFraction = fraction;
    ray.m_collisionObject = c.object;
    ray.m_hitNormalWorld = c.object->getWorldTransform().getBasis() * normalLocal;
    ray.m_hitPointWorld.setInterpolate3(ray.m_rayFromWorld, ray.m_rayToWorld, fraction);
    ray.childIndex = hit->triangleIndex;
  }
}

}  // namespace bl::physics_detail
