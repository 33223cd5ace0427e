#include "wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "collider.h"
#include "physics_internal.h"
#include "platform/core/engine.h"
#include "rigidbody.h"
#include "wheel_ground.h"

namespace bl {

using namespace physics_detail;

namespace {
constexpr int kSolverIterations = 6;
constexpr float kMinSlipSpeed = 1.0f;        // m/s: slips are not blown up near standstill
constexpr float kRollingResistance = 0.015f; // of the load, as a brake at the rim
constexpr float kMaxSpin = 600.0f;           // rad/s: a wheel spun up in the air stops here
constexpr float kBumpStopBias = 0.2f;        // share of a bottomed-out overlap fixed per step
// Steps of travel at the car's speed that kept track triangles cover ahead.
constexpr float kGroundLookaheadSteps = 24.0f;

float smoothStep01(float t) { return t * t * (3.0f - 2.0f * t); }

/// fmod(degrees, 360), which is the angle itself inside a turn.
float wrapDegrees(float degrees) { return std::fabs(degrees) < 360.0f ? degrees : std::fmod(degrees, 360.0f); }

/// The car body's velocities, held here through the wheel solve and written back
/// once. Point velocities and impulses as btRigidBody computes them, and the
/// per-unit effect of a tyre impulse, worked out once per step.
struct BodyMotion {
  explicit BodyMotion(const btRigidBody& b)
      : linear(b.getLinearVelocity()),
        angular(b.getAngularVelocity()),
        linearFactor(b.getLinearFactor()),
        angularFactor(b.getAngularFactor()),
        invInertia(b.getInvInertiaTensorWorld()),
        invMass(b.getInvMass()),
        unitFactors(linearFactor == btVector3(1, 1, 1) && angularFactor == btVector3(1, 1, 1)) {}
  btVector3 linear, angular;
  const btVector3 linearFactor, angularFactor;
  const btMatrix3x3 invInertia;
  const btScalar invMass;
  const bool unitFactors;  // no locked axes: the factor products are the identity and skipped
  bool pushed = false;

  /// Velocity of the body point at `arm` from the centre of mass.
  btVector3 velocityAt(const btVector3& arm) const { return linear + angular.cross(arm); }
  void applyImpulse(const btVector3& impulse, const btVector3& arm) {
    btVector3 linStep, angStep;
    rowSteps(impulse, arm, arm.cross(impulse), linStep, angStep);
    linear += linStep;
    angular += angStep;
    pushed = true;
  }
  /// btRigidBody::computeImpulseDenominator for the point at `arm`, given
  /// armCross = arm × dir (the product it starts with).
  btScalar denominator(const btVector3& dir, const btVector3& arm, const btVector3& armCross) const {
    if (invMass == 0) return 0;
    return invMass + dir.dot((armCross * invInertia).cross(arm));
  }
  /// Per-unit effect of an impulse along `dir` at `arm`, given armCross = arm × dir.
  void rowSteps(const btVector3& dir, const btVector3& arm, const btVector3& armCross, btVector3& linStep,
                btVector3& angStep) const {
    if (unitFactors) {
      linStep = dir * invMass;
      angStep = invInertia * armCross;
      return;
    }
    linStep = dir * linearFactor * invMass;
    angStep = invInertia * arm.cross(dir * linearFactor) * angularFactor;
  }
};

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

/// Tyre grip of all grounded wheels as velocity constraints, iterated. The body's
/// velocities stay in locals through the loop; `kMovingGround` is whether some
/// wheel stands on another body, which then takes the opposite impulses.
template <bool kMovingGround>
void solveTyres(WheelState* const* contacts, size_t count, BodyMotion& motion) {
  btVector3 lin = motion.linear, ang = motion.angular;
  for (int it = 0; it < kSolverIterations; ++it) {
    for (size_t k = 0; k < count; ++k) {
      WheelState& s = *contacts[k];
      const float r = s.radius, inertia = s.inertia;
      // Sideways.
      if (s.denomLat > 0) {
        float vLat = lin.dot(s.side) + ang.dot(s.latArmCross);
        if constexpr (kMovingGround)
          if (s.groundBody) vLat -= velocityAt(s.groundBody, s.center).dot(s.side);
        const float maxJ = s.maxLat, old = s.accLat;
        const float acc = std::clamp(old - vLat / s.denomLat, -maxJ, maxJ);
        const float j = acc - old;
        s.accLat = acc;
        lin += s.latLinStep * j;
        ang += s.latAngStep * j;
        if constexpr (kMovingGround) applyImpulse(s.groundBody, -s.side * j, s.center);
      }
      // Along the wheel, with the brake: first try to hold the wheel still against
      // the ground (a braked or parked wheel); if the brake cannot, it slips at its
      // limit and the tyre grips the spinning wheel instead. Solving the two together
      // avoids the slow crawl a 1,500 kg body and a 20 kg wheel give iterated apart.
      {
        const float maxBrake = s.maxBrake, maxJ = s.maxLong;
        float vLong = lin.dot(s.fwd) + ang.dot(s.longArmCross);
        if constexpr (kMovingGround)
          if (s.groundBody) vLong -= velocityAt(s.groundBody, s.center).dot(s.fwd);
        const float bodyDenom = s.denomLong;
        const float oldJ = s.accLong, oldB = s.accBrake;
        float omega = s.omega;
        const float lockJ = std::clamp(oldJ - vLong / bodyDenom, -maxJ, maxJ);
        const float lockB = oldB + (lockJ - oldJ) * r - omega * inertia;
        float j;
        if (std::fabs(lockB) <= maxBrake) {
          s.accLong = lockJ;
          s.accBrake = lockB;
          omega = 0.0f;
          j = lockJ - oldJ;
        } else {
          const float brake = std::clamp(lockB, -maxBrake, maxBrake);
          s.accBrake = brake;
          omega += (brake - oldB) / inertia;
          const float vSlip = vLong - omega * r;
          const float acc = std::clamp(oldJ - vSlip / s.spinDenom, -maxJ, maxJ);
          s.accLong = acc;
          j = acc - oldJ;
          omega -= j * r / inertia;
        }
        s.omega = omega;
        lin += s.longLinStep * j;
        ang += s.longAngStep * j;
        if constexpr (kMovingGround) applyImpulse(s.groundBody, -s.fwd * j, s.center);
      }
    }
  }
  motion.pushed |= count > 0;
  motion.linear = lin;
  motion.angular = ang;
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

float WheelCollider::suspensionTravel() const {
  const WheelState& s = *state_;
  return s.grounded ? std::clamp(s.hitDistance - radius, 0.0f, suspensionDistance) : suspensionDistance;
}

float WheelCollider::rollDegrees() const { return state_->rollDegrees; }

void WheelCollider::getWorldPose(glm::vec3& position, glm::quat& rotation) const {
  const WheelState& s = *state_;
  const Transform& t = transform();
  glm::quat bodyRot = s.body ? s.body->rotation() : t.rotation();
  glm::vec3 up = bodyRot * glm::vec3(0, 1, 0);
  position = t.position() - up * suspensionTravel();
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
  BodyMotion motion(*body);

  const btTransform& tr = body->getWorldTransform();
  btVector3 up = tr.getBasis() * btVector3(0, 1, 0);
  float sprungMass = rb.mass() / static_cast<float>(b.wheels.size());
  float g = glm::length(gravity);

  // One gathering of what all wheel rays of this car may hit; track triangles
  // are kept for the next steps' travel.
  wheelRayEnds.clear();
  for (WheelCollider* wc : b.wheels) {
    WheelCollider& w = *wc;
    btVector3 mount = toBt(w.transform().position());
    wheelRayEnds.push_back(mount);
    wheelRayEnds.push_back(mount - up * (std::max(w.suspensionDistance, 0.0f) + std::max(w.radius, 0.01f)));
  }
  WheelState& front = b.wheels.front()->state();
  gatherWheelGround(*this, rb, front.groundCache, front.groundStatics, motion.linear * (dt * kGroundLookaheadSteps));

  for (size_t i = 0; i < b.wheels.size(); ++i) {
    WheelCollider& w = *b.wheels[i];
    WheelState& s = w.state();
    float r = std::max(w.radius, 0.01f);
    float travel = std::max(w.suspensionDistance, 0.0f);
    float inertia = std::max(0.5f * w.mass * r * r, 1e-3f);
    s.radius = r;
    s.inertia = inertia;

    // Motor spins the wheel for this step; the ground answers in the solve.
    if (std::isfinite(w.motorTorque)) s.omega += w.motorTorque * dt / inertia;

    const btVector3& mount = wheelRayEnds[2 * i];
    WheelRay ray(mount, wheelRayEnds[2 * i + 1], &rb);
    castWheelRay(*this, ray);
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
      s.rollDegrees = wrapDegrees(s.rollDegrees + glm::degrees(s.omega * dt));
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
    s.arm = s.center - com;

    // Suspension: weight share at the target, plus spring and damper about it.
    float compression = travel + r - s.hitDistance;  // 0 .. travel + r
    float springX = std::min(compression, travel);
    btVector3 rel = v0 + w0.cross(s.arm);
    if (s.groundBody) rel -= velocityAt(s.groundBody, ray.m_hitPointWorld);
    float compressionSpeed = -rel.dot(up);
    float force = sprungMass * g + w.spring * (springX - w.targetPosition * travel) +
                  w.damper * compressionSpeed;
    force = std::max(force, 0.0f);
    float load = force;
    if (dynamic) motion.applyImpulse(up * (force * dt), s.arm);
    if (s.groundBody) applyImpulse(s.groundBody, -up * (force * dt), ray.m_hitPointWorld);

    // Hard stop: bottomed out, the ground holds the car up like a contact would.
    if (compression > travel && dynamic) {
      btVector3 p = ray.m_hitPointWorld;
      btVector3 arm = p - com;
      float vn = (motion.velocityAt(arm) - velocityAt(s.groundBody, p)).dot(n);
      float bias = kBumpStopBias * (compression - travel) / dt;
      float denom = impulseDenominator(body, p, n) + impulseDenominator(s.groundBody, p, n);
      float j = denom > 0 ? (bias - vn) / denom : 0.0f;
      if (j > 0) {
        motion.applyImpulse(n * j, arm);
        applyImpulse(s.groundBody, -n * j, p);
        load += j / dt;
      }
    }
    s.load = load;

    // Tyre directions on the ground plane.
    // Unsteered, the rotation is the identity and gives (0, 0, 1) exactly.
    const glm::vec3 ahead = w.steerAngle == 0.0f ? glm::vec3(0, 0, 1)
                                                  : glm::angleAxis(glm::radians(w.steerAngle), glm::vec3(0, 1, 0)) *
                                                        glm::vec3(0, 0, 1);
    btVector3 steered = tr.getBasis() * toBt(ahead);
    btVector3 fwd = steered - n * steered.dot(n);
    if (fwd.length2() < 1e-8f) fwd = tr.getBasis() * btVector3(0, 0, 1);
    s.fwd = fwd.normalized();
    s.side = n.cross(s.fwd).normalized();
    s.latArmCross = s.arm.cross(s.side);
    s.longArmCross = s.arm.cross(s.fwd);
    motion.rowSteps(s.side, s.arm, s.latArmCross, s.latLinStep, s.latAngStep);
    motion.rowSteps(s.fwd, s.arm, s.longArmCross, s.longLinStep, s.longAngStep);

    // Contact points, directions, load and slips hold still through the solve:
    // so do the masses they see and the tyre's limits.
    s.denomLat = motion.denominator(s.side, s.arm, s.latArmCross);
    s.denomLong = motion.denominator(s.fwd, s.arm, s.longArmCross);
    if (s.groundBody) {
      s.denomLat += impulseDenominator(s.groundBody, s.center, s.side);
      s.denomLong += impulseDenominator(s.groundBody, s.center, s.fwd);
    }
    s.spinDenom = s.denomLong + r * r / inertia;
    // The tyre holds up to its peak until it slides; then it falls to the curve.
    auto limit = [&](const WheelFrictionCurve& c, float slip) {
      float mu = std::fabs(slip) <= c.extremumSlip ? c.extremumValue * c.stiffness : c.evaluate(slip);
      return std::max(mu, 0.0f) * s.load * dt;
    };
    s.maxLat = limit(w.sidewaysFriction, s.sidewaysSlip);
    s.maxLong = limit(w.forwardFriction, s.forwardSlip);
    float torque = std::max(w.brakeTorque, 0.0f);
    if (!std::isfinite(torque)) torque = std::numeric_limits<float>::max();
    // Clamped to what stops the wheel: any torque, even the largest float, just locks it.
    s.maxBrake = std::min(torque * dt, 1e30f) + kRollingResistance * s.load * r * dt;
  }

  // Tyre grip as velocity constraints, limited by the friction curves.
  if (dynamic) {
    // The grounded wheels, in wheel order (a car has a handful; more go on the heap).
    constexpr size_t kInline = 8;
    WheelState* inlineContacts[kInline];
    std::vector<WheelState*> manyContacts;
    WheelState** contacts = inlineContacts;
    if (b.wheels.size() > kInline) {
      manyContacts.resize(b.wheels.size());
      contacts = manyContacts.data();
    }
    size_t count = 0;
    bool movingGround = false;
    for (WheelCollider* wc : b.wheels) {
      WheelState& s = wc->state();
      if (!s.grounded) continue;
      contacts[count++] = &s;
      movingGround |= s.groundBody != nullptr;
    }
    if (movingGround) solveTyres<true>(contacts, count, motion);
    else solveTyres<false>(contacts, count, motion);
  }

  if (motion.pushed) {
    body->setLinearVelocity(motion.linear);
    body->setAngularVelocity(motion.angular);
    body->activate(true);
  }

  // What is left after the solve is the slip the tyre really has.
  for (WheelCollider* wc : b.wheels) {
    WheelState& s = wc->state();
    if (!s.grounded) continue;
    btVector3 rel = motion.velocityAt(s.arm);
    if (s.groundBody) rel -= velocityAt(s.groundBody, s.center);
    float vLong = rel.dot(s.fwd);
    float vLat = rel.dot(s.side);
    float ref = std::max(std::fabs(vLong), kMinSlipSpeed);
    s.forwardSlip = (s.omega * s.radius - vLong) / ref;
    s.sidewaysSlip = vLat / ref;
    s.omega = std::clamp(s.omega, -kMaxSpin, kMaxSpin);
    s.rollDegrees = wrapDegrees(s.rollDegrees + glm::degrees(s.omega * dt));
  }
}

}  // namespace physics_detail
}  // namespace bl
