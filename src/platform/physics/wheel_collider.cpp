#include "wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "collider.h"
#include "physics_internal.h"
#include "platform/core/engine.h"
#include "rigidbody.h"

namespace bl {

using namespace physics_detail;

namespace {
constexpr int kSolverIterations = 6;
constexpr float kMinSlipSpeed = 1.0f;        // m/s: slips are not blown up near standstill
constexpr float kRollingResistance = 0.015f; // of the load, as a brake at the rim
constexpr float kMaxSpin = 600.0f;           // rad/s: a wheel spun up in the air stops here
constexpr float kBumpStopBias = 0.2f;        // share of a bottomed-out overlap fixed per step

float smoothStep01(float t) { return t * t * (3.0f - 2.0f * t); }

/// Ray callback that skips the wheel's own car and every trigger.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
  WheelRay(const btVector3& from, const btVector3& to, const Rigidbody* own)
      : ClosestRayResultCallback(from, to), own(own) {
    // The default sub-simplex cast is noisy by millimetres on boxes: the spring feels it.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  const Rigidbody* own;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* info = static_cast<const ObjectInfo*>(obj->getUserPointer());
    if (!info || info->body == own) return false;
    if (info->kind == ObjectInfo::Kind::Trigger) return false;
    if (info->kind == ObjectInfo::Kind::Body && !info->solid) return false;
    return true;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    refineBoxHit(r.m_collisionObject, childIndex, m_rayFromWorld, m_rayToWorld, m_closestHitFraction,
                 m_hitNormalWorld);
    m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, m_closestHitFraction);
    return std::min(f, m_closestHitFraction);
  }
  int childIndex = -1;
};

/// Collects what a car's wheel rays may hit from one broadphase box query, with
/// the same filter the rays use, so each ray skips the world's broadphase. Track
/// meshes also hand over their triangles in that box once, so each ray skips the
/// mesh tree walk too; triangles come in tree order, as a ray walk meets them.
struct WheelCandidates : btBroadphaseAabbCallback, btTriangleCallback {
  WheelCandidates(const Rigidbody* own, std::vector<WheelCandidate>& out, std::vector<WheelTriangle>& tris,
                  const btVector3* ends, int endCount)
      : own(own), out(out), tris(tris), ends(ends), endCount(endCount) {}
  const Rigidbody* own;
  std::vector<WheelCandidate>& out;
  std::vector<WheelTriangle>& tris;
  const btVector3* ends;  // ray end points (world), two per wheel
  int endCount;

  bool process(const btBroadphaseProxy* proxy) override {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* info = static_cast<const ObjectInfo*>(obj->getUserPointer());
    if (!info || info->body == own) return true;
    if (info->kind == ObjectInfo::Kind::Trigger) return true;
    if (info->kind == ObjectInfo::Kind::Body && !info->solid) return true;
    WheelCandidate c{obj, static_cast<uint32_t>(tris.size()), 0, false};
    if (obj->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
      auto* mesh = static_cast<const btBvhTriangleMeshShape*>(obj->getCollisionShape());
      btTransform toLocal = obj->getWorldTransform().inverse();
      btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
      for (int i = 0; i < endCount; ++i) {
        btVector3 p = toLocal * ends[i];
        lo.setMin(p);
        hi.setMax(p);
      }
      mesh->processAllTriangles(this, lo, hi);
      c.mesh = true;
      c.count = static_cast<uint32_t>(tris.size()) - c.first;
    }
    out.push_back(c);
    return true;
  }
  void processTriangle(btVector3* t, int partId, int triangleIndex) override {
    tris.push_back({{t[0], t[1], t[2]}, partId, triangleIndex});
  }
};

/// Hands triangle hits to the wheel ray the way Bullet's mesh ray test does.
struct MeshRayBridge : btTriangleRaycastCallback {
  MeshRayBridge(const btVector3& from, const btVector3& to, WheelRay& ray, const btCollisionObject* obj)
      : btTriangleRaycastCallback(from, to, ray.m_flags), ray(ray), obj(obj) {
    m_hitFraction = ray.m_closestHitFraction;
  }
  WheelRay& ray;
  const btCollisionObject* obj;
  btScalar reportHit(const btVector3& normalLocal, btScalar fraction, int partId, int triangleIndex) override {
    btCollisionWorld::LocalShapeInfo shapeInfo;
    shapeInfo.m_shapePart = partId;
    shapeInfo.m_triangleIndex = triangleIndex;
    btCollisionWorld::LocalRayResult result(obj, &shapeInfo, obj->getWorldTransform().getBasis() * normalLocal,
                                            fraction);
    return ray.addSingleResult(result, true);
  }
};

/// Closest hit of one wheel ray among the candidates, as world.rayTest would find it.
void castWheelRay(const std::vector<WheelCandidate>& candidates, std::vector<WheelTriangle>& tris, WheelRay& ray) {
  btTransform from(btMatrix3x3::getIdentity(), ray.m_rayFromWorld);
  btTransform to(btMatrix3x3::getIdentity(), ray.m_rayToWorld);
  // Padding keeps the bounds pretest conservative for rays grazing a face.
  const btVector3 pad(0.01f, 0.01f, 0.01f);
  for (const WheelCandidate& c : candidates) {
    if (ray.m_closestHitFraction == btScalar(0)) return;
    const btBroadphaseProxy* proxy = c.object->getBroadphaseHandle();
    btScalar enter = ray.m_closestHitFraction;
    btVector3 normal;
    if (!btRayAabb(ray.m_rayFromWorld, ray.m_rayToWorld, proxy->m_aabbMin - pad, proxy->m_aabbMax + pad, enter,
                   normal))
      continue;
    if (!c.mesh) {
      btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(c.object),
                                      c.object->getCollisionShape(), c.object->getWorldTransform(), ray);
      continue;
    }
    btTransform toLocal = c.object->getWorldTransform().inverse();
    const btVector3 fromLocal = toLocal * ray.m_rayFromWorld, toLocalEnd = toLocal * ray.m_rayToWorld;
    MeshRayBridge bridge(fromLocal, toLocalEnd, ray, c.object);
    // The gathered triangles cover all four wheels: a triangle clear of this
    // ray's own bounds cannot be hit, so it skips the full ray test.
    btVector3 rayLo = fromLocal, rayHi = fromLocal;
    rayLo.setMin(toLocalEnd);
    rayHi.setMax(toLocalEnd);
    rayLo -= pad;
    rayHi += pad;
    for (uint32_t i = c.first; i < c.first + c.count; ++i) {
      const btVector3* v = tris[i].v;
      bool clear = false;
      for (int axis = 0; axis < 3 && !clear; ++axis) {
        const btScalar a = v[0][axis], b = v[1][axis], d = v[2][axis];
        clear = (a < rayLo[axis] && b < rayLo[axis] && d < rayLo[axis]) ||
                (a > rayHi[axis] && b > rayHi[axis] && d > rayHi[axis]);
      }
      if (clear) continue;
      bridge.processTriangle(tris[i].v, tris[i].partId, tris[i].triangleIndex);
    }
  }
}

float impulseDenominator(btRigidBody* b, const btVector3& pos, const btVector3& dir) {
  if (!b || b->getInvMass() == 0) return 0.0f;
  return b->computeImpulseDenominator(pos, dir);
}

btVector3 velocityAt(btRigidBody* b, const btVector3& pos) {
  if (!b) return btVector3(0, 0, 0);
  return b->getVelocityInLocalPoint(pos - b->getCenterOfMassPosition());
}

void applyImpulse(btRigidBody* b, const btVector3& impulse, const btVector3& pos) {
  if (!b || b->getInvMass() == 0) return;
  b->applyImpulse(impulse, pos - b->getCenterOfMassPosition());
  b->activate(true);
}
}  // namespace

float WheelFrictionCurve::evaluate(float slip) const {
  float s = std::fabs(slip);
  float e = std::max(extremumSlip, 1e-4f);
  float a = std::max(asymptoteSlip, e + 1e-4f);
  float v;
  if (s <= e) {
    float t = s / e;
    v = extremumValue * (1.5f * t - 0.5f * t * t * t);  // rises, flat at the peak
  } else if (s < a) {
    v = extremumValue + (asymptoteValue - extremumValue) * smoothStep01((s - e) / (a - e));
  } else {
    v = asymptoteValue;
  }
  return v * stiffness;
}

WheelCollider::WheelCollider() : state_(std::make_unique<WheelState>()) { state_->owner = this; }

WheelCollider::~WheelCollider() { onDisable(); }

Rigidbody* WheelCollider::attachedRigidbody() const { return state_->body; }

void WheelCollider::onEnable() {
  Rigidbody* rb = nullptr;
  for (const GameObject* o = &gameObject(); o && !rb; o = o->parent())
    for (Rigidbody* r : o->getComponents<Rigidbody>())
      if (r->state().owner) {
        rb = r;
        break;
      }
  if (!rb) return;
  state_->body = rb;
  BodyState& b = rb->state();
  if (std::find(b.wheels.begin(), b.wheels.end(), this) == b.wheels.end()) b.wheels.push_back(this);
  // A wheeled body never sleeps, and takes its gravity through the wheel solve.
  if (!rb->isKinematic()) b.body->setActivationState(DISABLE_DEACTIVATION);
  if (b.world) b.world->applyBodyGravity(b);
}

void WheelCollider::onDisable() {
  WheelState& s = *state_;
  if (s.body) {
    BodyState& b = s.body->state();
    b.wheels.erase(std::remove(b.wheels.begin(), b.wheels.end(), this), b.wheels.end());
    if (b.world) b.world->applyBodyGravity(b);
  }
  s.body = nullptr;
  s.grounded = false;
  s.normal = glm::vec3(0.0f);
}

bool WheelCollider::isGrounded() const { return state_->grounded; }

float WheelCollider::rpm() const { return state_->omega * 60.0f / (2.0f * 3.14159265f); }

bool WheelCollider::getGroundHit(WheelHit& hit) const {
  const WheelState& s = *state_;
  hit = WheelHit{};
  if (!s.grounded) return false;
  hit.point = s.point;
  hit.normal = s.normal;
  hit.forwardSlip = s.forwardSlip;
  hit.sidewaysSlip = s.sidewaysSlip;
  hit.force = s.load;
  hit.collider = s.groundCollider;
  return true;
}

void WheelCollider::getWorldPose(glm::vec3& position, glm::quat& rotation) const {
  const WheelState& s = *state_;
  const Transform& t = transform();
  glm::quat bodyRot = s.body ? s.body->rotation() : t.rotation();
  glm::vec3 up = bodyRot * glm::vec3(0, 1, 0);
  float travel = suspensionDistance;
  if (s.grounded) travel = std::clamp(s.hitDistance - radius, 0.0f, suspensionDistance);
  position = t.position() - up * travel;
  rotation = bodyRot * glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0)) *
             glm::angleAxis(glm::radians(s.rollDegrees), glm::vec3(1, 0, 0));
}

namespace physics_detail {

void WorldImpl::solveWheels(BodyState& b, float dt) {
  Rigidbody& rb = *b.owner;
  btRigidBody* body = b.body.get();
  bool dynamic = !rb.isKinematic() && body->getInvMass() > 0;

  // The damper reads the motion the car has, not the gravity about to be added.
  const btVector3 v0 = body->getLinearVelocity(), w0 = body->getAngularVelocity();
  const btVector3 com = body->getCenterOfMassPosition();
  if (dynamic) {
    // Forces of this step (gravity, pushes) first, so the tyres can hold against them.
    btVector3 v = body->getLinearVelocity() + body->getTotalForce() * body->getInvMass() * dt;
    if (rb.useGravity()) v += toBt(gravity) * dt;
    btVector3 w = body->getAngularVelocity() +
                  body->getInvInertiaTensorWorld() * body->getTotalTorque() * dt;
    body->setLinearVelocity(v);
    body->setAngularVelocity(w);
    body->clearForces();
  }

  const btTransform& tr = body->getWorldTransform();
  btVector3 up = tr.getBasis() * btVector3(0, 1, 0);
  float sprungMass = rb.mass() / static_cast<float>(b.wheels.size());
  float g = glm::length(gravity);

  // One broadphase query over the box round all wheel rays of this car.
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  wheelRayEnds.clear();
  for (WheelCollider* wc : b.wheels) {
    WheelCollider& w = *wc;
    btVector3 mount = toBt(w.transform().position());
    btVector3 to = mount - up * (std::max(w.suspensionDistance, 0.0f) + std::max(w.radius, 0.01f));
    lo.setMin(mount);
    lo.setMin(to);
    hi.setMax(mount);
    hi.setMax(to);
    wheelRayEnds.push_back(mount);
    wheelRayEnds.push_back(to);
  }
  wheelCandidates.clear();
  wheelTriangles.clear();
  WheelCandidates gather(&rb, wheelCandidates, wheelTriangles, wheelRayEnds.data(),
                         static_cast<int>(wheelRayEnds.size()));
  broadphase.aabbTest(lo, hi, gather);

  std::vector<WheelState*> contacts;
  contacts.reserve(b.wheels.size());
  for (WheelCollider* wc : b.wheels) {
    WheelState& s = wc->state();
    WheelCollider& w = *wc;
    float r = std::max(w.radius, 0.01f);
    float travel = std::max(w.suspensionDistance, 0.0f);
    float inertia = std::max(0.5f * w.mass * r * r, 1e-3f);

    // Motor spins the wheel for this step; the ground answers in the solve.
    if (std::isfinite(w.motorTorque)) s.omega += w.motorTorque * dt / inertia;

    btVector3 mount = toBt(w.transform().position());
    btVector3 to = mount - up * (travel + r);
    WheelRay ray(mount, to, &rb);
    castWheelRay(wheelCandidates, wheelTriangles, ray);
    s.grounded = ray.hasHit();
    s.groundBody = nullptr;
    s.groundCollider = nullptr;
    s.accLat = s.accLong = s.accBrake = 0.0f;
    if (!s.grounded) {
      s.normal = glm::vec3(0.0f);
      s.load = 0.0f;
      s.forwardSlip = s.sidewaysSlip = 0.0f;
      float brake = std::max(w.brakeTorque, 0.0f) * dt;  // may be huge: compare, never divide
      float stopping = std::fabs(s.omega) * inertia;
      if (brake >= stopping) s.omega = 0.0f;
      else s.omega -= std::copysign(brake / inertia, s.omega);
      s.omega = std::clamp(s.omega, -kMaxSpin, kMaxSpin);
      s.rollDegrees = std::fmod(s.rollDegrees + glm::degrees(s.omega * dt), 360.0f);
      continue;
    }
    s.hitDistance = ray.m_closestHitFraction * (travel + r);
    btVector3 n = ray.m_hitNormalWorld.normalized();
    s.point = toGlm(ray.m_hitPointWorld);
    s.normal = toGlm(n);
    s.groundCollider = resolve(ray.m_collisionObject, ray.childIndex);
    s.groundBody = const_cast<btRigidBody*>(btRigidBody::upcast(ray.m_collisionObject));
    if (s.groundBody && s.groundBody->getInvMass() == 0) s.groundBody = nullptr;
    s.center = mount - up * std::clamp(s.hitDistance - r, 0.0f, travel);

    // Suspension: weight share at the target, plus spring and damper about it.
    float compression = travel + r - s.hitDistance;  // 0 .. travel + r
    float springX = std::min(compression, travel);
    btVector3 rel = v0 + w0.cross(s.center - com) - velocityAt(s.groundBody, ray.m_hitPointWorld);
    float compressionSpeed = -rel.dot(up);
    float force = sprungMass * g + w.spring * (springX - w.targetPosition * travel) +
                  w.damper * compressionSpeed;
    force = std::max(force, 0.0f);
    float load = force;
    if (dynamic) applyImpulse(body, up * (force * dt), s.center);
    applyImpulse(s.groundBody, -up * (force * dt), ray.m_hitPointWorld);

    // Hard stop: bottomed out, the ground holds the car up like a contact would.
    if (compression > travel && dynamic) {
      btVector3 p = ray.m_hitPointWorld;
      float vn = (velocityAt(body, p) - velocityAt(s.groundBody, p)).dot(n);
      float bias = kBumpStopBias * (compression - travel) / dt;
      float denom = impulseDenominator(body, p, n) + impulseDenominator(s.groundBody, p, n);
      float j = denom > 0 ? (bias - vn) / denom : 0.0f;
      if (j > 0) {
        applyImpulse(body, n * j, p);
        applyImpulse(s.groundBody, -n * j, p);
        load += j / dt;
      }
    }
    s.load = load;

    // Tyre directions on the ground plane.
    btVector3 steered = tr.getBasis() * toBt(glm::angleAxis(glm::radians(w.steerAngle), glm::vec3(0, 1, 0)) *
                                             glm::vec3(0, 0, 1));
    btVector3 fwd = steered - n * steered.dot(n);
    if (fwd.length2() < 1e-8f) fwd = tr.getBasis() * btVector3(0, 0, 1);
    s.fwd = fwd.normalized();
    s.side = n.cross(s.fwd).normalized();
    contacts.push_back(&s);
  }

  // Contact points and directions hold still through the solve: so do the masses they see.
  for (WheelState* sp : contacts) {
    WheelState& s = *sp;
    s.denomLat = impulseDenominator(body, s.center, s.side) + impulseDenominator(s.groundBody, s.center, s.side);
    s.denomLong = impulseDenominator(body, s.center, s.fwd) + impulseDenominator(s.groundBody, s.center, s.fwd);
  }

  // Tyre grip as velocity constraints, limited by the friction curves.
  for (int it = 0; it < kSolverIterations && dynamic; ++it) {
    for (WheelState* sp : contacts) {
      WheelState& s = *sp;
      WheelCollider& w = *s.owner;
      float r = std::max(w.radius, 0.01f);
      float inertia = std::max(0.5f * w.mass * r * r, 1e-3f);
      const btVector3& p = s.center;

      // The tyre holds up to its peak until it slides; then it falls to the curve.
      auto limit = [&](const WheelFrictionCurve& c, float slip) {
        float mu = std::fabs(slip) <= c.extremumSlip ? c.extremumValue * c.stiffness : c.evaluate(slip);
        return std::max(mu, 0.0f) * s.load * dt;
      };

      // Sideways.
      {
        btVector3 rel = velocityAt(body, p) - velocityAt(s.groundBody, p);
        float vLat = rel.dot(s.side);
        float denom = s.denomLat;
        if (denom > 0) {
          float maxJ = limit(w.sidewaysFriction, s.sidewaysSlip);
          float old = s.accLat;
          s.accLat = std::clamp(old - vLat / denom, -maxJ, maxJ);
          float j = s.accLat - old;
          applyImpulse(body, s.side * j, p);
          applyImpulse(s.groundBody, -s.side * j, p);
        }
      }
      // Along the wheel, with the brake: first try to hold the wheel still against
      // the ground (a braked or parked wheel); if the brake cannot, it slips at its
      // limit and the tyre grips the spinning wheel instead. Solving the two together
      // avoids the slow crawl a 1,500 kg body and a 20 kg wheel give iterated apart.
      {
        float torque = std::max(w.brakeTorque, 0.0f);
        if (!std::isfinite(torque)) torque = std::numeric_limits<float>::max();
        // Clamped to what stops the wheel: any torque, even the largest float, just locks it.
        float maxBrake = std::min(torque * dt, 1e30f) + kRollingResistance * s.load * r * dt;
        float maxJ = limit(w.forwardFriction, s.forwardSlip);
        btVector3 rel = velocityAt(body, p) - velocityAt(s.groundBody, p);
        float vLong = rel.dot(s.fwd);
        float bodyDenom = s.denomLong;
        float oldJ = s.accLong, oldB = s.accBrake;
        float lockJ = std::clamp(oldJ - vLong / bodyDenom, -maxJ, maxJ);
        float lockB = oldB + (lockJ - oldJ) * r - s.omega * inertia;
        float j;
        if (std::fabs(lockB) <= maxBrake) {
          s.accLong = lockJ;
          s.accBrake = lockB;
          s.omega = 0.0f;
          j = lockJ - oldJ;
        } else {
          s.accBrake = std::clamp(lockB, -maxBrake, maxBrake);
          s.omega += (s.accBrake - oldB) / inertia;
          float vSlip = vLong - s.omega * r;
          s.accLong = std::clamp(oldJ - vSlip / (bodyDenom + r * r / inertia), -maxJ, maxJ);
          j = s.accLong - oldJ;
          s.omega -= j * r / inertia;
        }
        applyImpulse(body, s.fwd * j, p);
        applyImpulse(s.groundBody, -s.fwd * j, p);
      }
    }
  }

  // What is left after the solve is the slip the tyre really has.
  for (WheelState* sp : contacts) {
    WheelState& s = *sp;
    WheelCollider& w = *s.owner;
    float r = std::max(w.radius, 0.01f);
    btVector3 rel = velocityAt(body, s.center) - velocityAt(s.groundBody, s.center);
    float vLong = rel.dot(s.fwd);
    float vLat = rel.dot(s.side);
    float ref = std::max(std::fabs(vLong), kMinSlipSpeed);
    s.forwardSlip = (s.omega * r - vLong) / ref;
    s.sidewaysSlip = vLat / ref;
    s.omega = std::clamp(s.omega, -kMaxSpin, kMaxSpin);
    s.rollDegrees = std::fmod(s.rollDegrees + glm::degrees(s.omega * dt), 360.0f);
  }
}

}  // namespace physics_detail
}  // namespace bl
