// The wheels' part of a physics step: rays, suspension and tyre grip for every
// wheeled body, before Bullet's own step.
//
// Each car's tyre solve is a chain of dependent divisions, so one car alone
// keeps the processor waiting on latency. Cars that stand only on scenery do
// not touch each other in it, so their solves run interleaved, row by row: the
// same arithmetic in the same order for each car, with the chains overlapping.
// A car with a wheel on another body is solved on its own, in body order, after
// the cars before it, exactly as a one-by-one pass would.
#include <algorithm>
#include <cmath>
#include <limits>

#include "physics_internal.h"
#include "platform/core/transform.h"
#include "rigidbody.h"
#include "wheel_collider.h"
#include "wheel_ground.h"

namespace bl::physics_detail {

namespace {
constexpr int kSolverIterations = 6;
constexpr float kMinSlipSpeed = 1.0f;         // m/s: slips are not blown up near standstill
constexpr float kRollingResistance = 0.015f;  // of the load, as a brake at the rim
constexpr float kMaxSpin = 600.0f;            // rad/s: a wheel spun up in the air stops here
constexpr float kBumpStopBias = 0.2f;         // share of a bottomed-out overlap fixed per step
// Steps of travel at the car's speed that kept track triangles cover ahead.
constexpr float kGroundLookaheadSteps = 24.0f;
// Grounded wheels a car keeps inline; more go on the heap.
constexpr size_t kInlineContacts = 8;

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

/// One car's wheels through the step: what its preparation found and what the
/// solve and the finish need.
struct CarSolve {
  CarSolve(BodyState& state, float dt);

  BodyState& b;
  btRigidBody* body;
  bool dynamic;
  btVector3 v0, w0, com, up;  // motion before this step's forces; frame of the body
  BodyMotion motion;
  bool onBody = false;  // some wheel stands on another body, which the solve pushes
  WheelState* inlineContacts[kInlineContacts];
  std::vector<WheelState*> manyContacts;  // used instead for a car with many wheels
  size_t count = 0;
  /// The grounded wheels, in wheel order.
  WheelState** contacts() { return manyContacts.empty() ? inlineContacts : manyContacts.data(); }
  btVector3 lin, ang;  // the body's velocities through the tyre solve
};

/// The forces of this step go into the velocities first, so the tyres can hold
/// against them; the damper reads the motion the car had.
btRigidBody& withForces(BodyState& b, bool dynamic, float dt, const glm::vec3& gravity) {
  btRigidBody& body = *b.body;
  if (dynamic) {
    btVector3 v = body.getLinearVelocity() + body.getTotalForce() * body.getInvMass() * dt;
    if (b.owner->useGravity()) v += toBt(gravity) * dt;
    btVector3 w = body.getAngularVelocity() + body.getInvInertiaTensorWorld() * body.getTotalTorque() * dt;
    body.setLinearVelocity(v);
    body.setAngularVelocity(w);
    body.clearForces();
  }
  return body;
}

CarSolve::CarSolve(BodyState& state, float dt)
    : b(state),
      body(state.body.get()),
      dynamic(!state.owner->isKinematic() && body->getInvMass() > 0),
      v0(body->getLinearVelocity()),
      w0(body->getAngularVelocity()),
      com(body->getCenterOfMassPosition()),
      up(body->getWorldTransform().getBasis() * btVector3(0, 1, 0)),
      motion(withForces(state, dynamic, dt, state.world->gravity)) {}

/// Tyre grip of one grounded wheel, sideways then along, as velocity
/// constraints on the body's velocities `lin` and `ang`. `kMovingGround`: the
/// wheel may stand on another body, which then takes the opposite impulses.
template <bool kMovingGround>
inline void tyreRows(WheelState& s, btVector3& lin, btVector3& ang) {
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

/// Iterated tyre grip of the cars in [first, last), none standing on a body:
/// iteration by iteration and wheel by wheel, a row of each car in turn.
void solveTogether(CarSolve* first, CarSolve* last) {
  size_t rows = 0;
  for (CarSolve* c = first; c != last; ++c) {
    c->lin = c->motion.linear;
    c->ang = c->motion.angular;
    rows = std::max(rows, c->count);
  }
  for (int it = 0; it < kSolverIterations; ++it)
    for (size_t k = 0; k < rows; ++k)
      for (CarSolve* c = first; c != last; ++c)
        if (k < c->count) tyreRows<false>(*c->contacts()[k], c->lin, c->ang);
  for (CarSolve* c = first; c != last; ++c) {
    c->motion.pushed |= c->count > 0;
    c->motion.linear = c->lin;
    c->motion.angular = c->ang;
  }
}

/// Iterated tyre grip of one car, its wheels on bodies taken into account.
void solveOnBodies(CarSolve& c) {
  btVector3 lin = c.motion.linear, ang = c.motion.angular;
  for (int it = 0; it < kSolverIterations; ++it)
    for (size_t k = 0; k < c.count; ++k) tyreRows<true>(*c.contacts()[k], lin, ang);
  c.motion.pushed |= c.count > 0;
  c.motion.linear = lin;
  c.motion.angular = ang;
}

/// The solved velocities onto the body, and the slip each tyre is left with.
void finish(CarSolve& c, float dt) {
  if (c.motion.pushed) {
    c.body->setLinearVelocity(c.motion.linear);
    c.body->setAngularVelocity(c.motion.angular);
    c.body->activate(true);
  }
  for (WheelCollider* wc : c.b.wheels) {
    WheelState& s = wc->state();
    if (!s.grounded) continue;
    btVector3 rel = c.motion.velocityAt(s.arm);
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

/// Rays of every wheel of the car: what each stands on. Touches only the car
/// itself (and reads where other bodies are, which no wheel solve changes).
void castWheels(WorldImpl& world, CarSolve& c, float dt) {
  BodyState& b = c.b;
  std::vector<btVector3>& wheelRayEnds = world.wheelRayEnds;
  // One gathering of what all wheel rays of this car may hit; track triangles
  // are kept for the next steps' travel.
  wheelRayEnds.clear();
  for (WheelCollider* wc : b.wheels) {
    WheelCollider& w = *wc;
    btVector3 mount = toBt(w.transform().position());
    wheelRayEnds.push_back(mount);
    wheelRayEnds.push_back(mount - c.up * (std::max(w.suspensionDistance, 0.0f) + std::max(w.radius, 0.01f)));
  }
  WheelState& front = b.wheels.front()->state();
  gatherWheelGround(world, *b.owner, front.groundCache, front.groundStatics,
                    c.motion.linear * (dt * kGroundLookaheadSteps));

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

    WheelRay ray(wheelRayEnds[2 * i], wheelRayEnds[2 * i + 1], b.owner);
    castWheelRay(world, ray);
    s.grounded = ray.hasHit();
    s.groundBody = nullptr;
    s.groundCollider = Ref<Collider>();
    s.accLat = s.accLong = s.accBrake = 0.0f;
    if (!s.grounded) {
      s.normal = glm::vec3(0.0f);
      s.load = 0.0f;
      s.forwardSlip = s.sidewaysSlip = 0.0f;
      float brake = std::max(w.brakeTorque, 0.0f) * dt;  // may be huge: compare, never divide
      float stopping = std::fabs(s.omega) * inertia;
      if (brake >= stopping)
        s.omega = 0.0f;
      else
        s.omega -= std::copysign(brake / inertia, s.omega);
      s.omega = std::clamp(s.omega, -kMaxSpin, kMaxSpin);
      s.rollDegrees = wrapDegrees(s.rollDegrees + glm::degrees(s.omega * dt));
      continue;
    }
    s.hitDistance = ray.m_closestHitFraction * (travel + r);
    s.hitNormal = ray.m_hitNormalWorld.normalized();
    s.hitPoint = ray.m_hitPointWorld;
    s.point = toGlm(ray.m_hitPointWorld);
    s.normal = toGlm(s.hitNormal);
    s.groundCollider = world.resolve(ray.m_collisionObject, ray.childIndex);
    s.groundBody = const_cast<btRigidBody*>(btRigidBody::upcast(ray.m_collisionObject));
    if (s.groundBody && s.groundBody->getInvMass() == 0) s.groundBody = nullptr;
    c.onBody |= s.groundBody != nullptr;
    s.center = wheelRayEnds[2 * i] - c.up * std::clamp(s.hitDistance - r, 0.0f, travel);
  }
}

/// A grounded wheel's suspension: its weight share at the target, plus spring
/// and damper about it, pushed into the car (and any body it stands on), and a
/// hard stop when it bottoms out. Returns the wheel's load.
float pushSuspension(CarSolve& c, WheelCollider& w, WheelState& s, float sprungWeight, float dt) {
  const float travel = std::max(w.suspensionDistance, 0.0f);
  const btVector3& n = s.hitNormal;
  float compression = travel + s.radius - s.hitDistance;  // 0 .. travel + r
  float springX = std::min(compression, travel);
  btVector3 rel = c.v0 + c.w0.cross(s.arm);
  if (s.groundBody) rel -= velocityAt(s.groundBody, s.hitPoint);
  float compressionSpeed = -rel.dot(c.up);
  float force = sprungWeight + w.spring * (springX - w.targetPosition * travel) + w.damper * compressionSpeed;
  force = std::max(force, 0.0f);
  float load = force;
  if (c.dynamic) c.motion.applyImpulse(c.up * (force * dt), s.arm);
  if (s.groundBody) applyImpulse(s.groundBody, -c.up * (force * dt), s.hitPoint);

  // Hard stop: bottomed out, the ground holds the car up like a contact would.
  if (compression > travel && c.dynamic) {
    const btVector3& p = s.hitPoint;
    btVector3 arm = p - c.com;
    float vn = (c.motion.velocityAt(arm) - velocityAt(s.groundBody, p)).dot(n);
    float bias = kBumpStopBias * (compression - travel) / dt;
    float denom = impulseDenominator(c.body, p, n) + impulseDenominator(s.groundBody, p, n);
    float j = denom > 0 ? (bias - vn) / denom : 0.0f;
    if (j > 0) {
      c.motion.applyImpulse(n * j, arm);
      applyImpulse(s.groundBody, -n * j, p);
      load += j / dt;
    }
  }
  return load;
}

/// A grounded wheel's tyre directions on the ground plane and the rows the
/// solve iterates along them, with the masses they see.
void setTyreRows(CarSolve& c, const btTransform& tr, const WheelCollider& w, WheelState& s) {
  const btVector3& n = s.hitNormal;
  // Unsteered, the rotation is the identity and gives (0, 0, 1) exactly.
  const glm::vec3 ahead = w.steerAngle == 0.0f
                              ? glm::vec3(0, 0, 1)
                              : glm::angleAxis(glm::radians(w.steerAngle), glm::vec3(0, 1, 0)) * glm::vec3(0, 0, 1);
  btVector3 steered = tr.getBasis() * toBt(ahead);
  btVector3 fwd = steered - n * steered.dot(n);
  if (fwd.length2() < 1e-8f) fwd = tr.getBasis() * btVector3(0, 0, 1);
  s.fwd = fwd.normalized();
  s.side = n.cross(s.fwd).normalized();
  s.latArmCross = s.arm.cross(s.side);
  s.longArmCross = s.arm.cross(s.fwd);
  c.motion.rowSteps(s.side, s.arm, s.latArmCross, s.latLinStep, s.latAngStep);
  c.motion.rowSteps(s.fwd, s.arm, s.longArmCross, s.longLinStep, s.longAngStep);

  // Contact points, directions, load and slips hold still through the solve:
  // so do the masses they see.
  s.denomLat = c.motion.denominator(s.side, s.arm, s.latArmCross);
  s.denomLong = c.motion.denominator(s.fwd, s.arm, s.longArmCross);
  if (s.groundBody) {
    s.denomLat += impulseDenominator(s.groundBody, s.center, s.side);
    s.denomLong += impulseDenominator(s.groundBody, s.center, s.fwd);
  }
  s.spinDenom = s.denomLong + s.radius * s.radius / s.inertia;
}

/// A grounded wheel's impulse limits for this step: grip from its load and
/// slips, and the brake.
void setTyreLimits(const WheelCollider& w, WheelState& s, float dt) {
  // The tyre holds up to its peak until it slides; then it falls to the curve.
  auto limit = [&](const WheelFrictionCurve& curve, float slip) {
    float mu = std::fabs(slip) <= curve.extremumSlip ? curve.extremumValue * curve.stiffness : curve.evaluate(slip);
    return std::max(mu, 0.0f) * s.load * dt;
  };
  s.maxLat = limit(w.sidewaysFriction, s.sidewaysSlip);
  s.maxLong = limit(w.forwardFriction, s.forwardSlip);
  float torque = std::max(w.brakeTorque, 0.0f);
  if (!std::isfinite(torque)) torque = std::numeric_limits<float>::max();
  // Clamped to what stops the wheel: any torque, even the largest float, just locks it.
  s.maxBrake = std::min(torque * dt, 1e30f) + kRollingResistance * s.load * s.radius * dt;
}

/// Suspension of every grounded wheel, and the tyre rows the solve iterates.
/// Reads the velocity of any body a wheel stands on.
void loadWheels(const WorldImpl& world, CarSolve& c, float dt) {
  BodyState& b = c.b;
  Rigidbody& rb = *b.owner;
  const btTransform& tr = c.body->getWorldTransform();
  const float sprungMass = rb.mass() / static_cast<float>(b.wheels.size());
  const float g = glm::length(world.gravity);
  for (WheelCollider* wc : b.wheels) {
    WheelCollider& w = *wc;
    WheelState& s = w.state();
    if (!s.grounded) continue;
    s.arm = s.center - c.com;
    s.load = pushSuspension(c, w, s, sprungMass * g, dt);
    setTyreRows(c, tr, w, s);
    setTyreLimits(w, s, dt);
  }

  // Tyre grip as velocity constraints, limited by the friction curves.
  if (!c.dynamic) return;
  if (b.wheels.size() > kInlineContacts) c.manyContacts.resize(b.wheels.size());
  WheelState** contacts = c.contacts();
  for (WheelCollider* wc : b.wheels)
    if (WheelState& s = wc->state(); s.grounded) contacts[c.count++] = &s;
}

}  // namespace

void WorldImpl::solveAllWheels(float dt) {
  // Scratch kept between steps (the pass is never re-entered): no allocation a step.
  thread_local std::vector<BodyState*> wheeled;
  thread_local std::vector<CarSolve> cars;
  wheeled.clear();
  for (BodyState* b : bodies)
    if (!b->wheels.empty()) wheeled.push_back(b);
  cars.clear();
  cars.reserve(wheeled.size());
  size_t settled = 0;  // cars before this one are solved and finished
  auto settle = [&](size_t upTo) {
    if (settled == upTo) return;
    solveTogether(cars.data() + settled, cars.data() + upTo);
    for (size_t i = settled; i < upTo; ++i) finish(cars[i], dt);
    settled = upTo;
  };
  for (BodyState* b : wheeled) {
    CarSolve& c = cars.emplace_back(*b, dt);
    castWheels(*this, c, dt);
    if (c.onBody) {
      // The bodies under it must have had their own solve first; and it pushes
      // them, so the cars after it see it solved.
      settle(cars.size() - 1);
      loadWheels(*this, c, dt);
      solveOnBodies(c);
      finish(c, dt);
      settled = cars.size();
      continue;
    }
    loadWheels(*this, c, dt);
  }
  settle(cars.size());
}

}  // namespace bl::physics_detail
