/*
 * Attaches a wheel to a rigidbody and reports the wheel's last contact and spin. Enabling lists
 * the wheel with its body and disabling unlists it; both then have the body's world, if any,
 * reapply gravity. The getters read the shared WheelState rather than casting rays themselves, and
 * the friction curve depends on its own fields alone.
 */
#include "wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "collider.h"
#include "physics_internal.h"
#include "platform/core/engine.h"
#include "platform/core/math_constants.h"
#include "rigidbody.h"

namespace bl {

using namespace physics_detail;

namespace {
float smoothStep01(float t) { return t * t * (3.0f - 2.0f * t); }
}  // namespace

float WheelFrictionCurve::evaluate(float slip) const {
  float s = std::fabs(slip);
  // These floors keep both divisors below above zero, even for zero or reversed slip settings.
  float e = std::max(extremumSlip, 1e-4f);
  float a = std::max(asymptoteSlip, e + 1e-4f);
  float v;
  if (s <= e) {
    float t = s / e;
    // With the default curve, slip 0.2 gives t = 0.5 and a coefficient of 0.6875.
    v = extremumValue * (1.5f * t - 0.5f * t * t * t);  // rises, flat at the peak
  } else if (s < a) {
    // Default slip 0.6 is halfway down, giving 0.75.
    v = extremumValue + (asymptoteValue - extremumValue) * smoothStep01((s - e) / (a - e));
  } else {
    v = asymptoteValue;
  }
  return v * stiffness;
}

WheelCollider::WheelCollider() : state_(std::make_unique<WheelState>()) { state_->owner = this; }

// The body's list holds raw pointers, so the wheel must leave it before it dies.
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
  // A repeated call finds no body and leaves the lists alone.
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

float WheelCollider::rpm() const { return state_->omega * 60.0f / (kTwoPi); }

bool WheelCollider::getGroundHit(WheelHit& hit) const {
  const WheelState& s = *state_;
  // Cleared first, so a miss leaves no stale contact.
  hit = WheelHit{};
  if (!s.grounded) return false;
  hit.point = s.point;
  hit.normal = s.normal;
  hit.forwardSlip = s.forwardSlip;
  hit.sidewaysSlip = s.sidewaysSlip;
  hit.force = s.load;
  hit.collider = s.groundCollider.get();
  return true;
}

float WheelCollider::suspensionTravel() const {
  const WheelState& s = *state_;
  // With radius 0.35, a hit at 0.45 gives 0.10 of travel; nearer than the radius gives 0.
  return s.grounded ? std::clamp(s.hitDistance - radius, 0.0f, suspensionDistance) : suspensionDistance;
}

float WheelCollider::rollDegrees() const { return state_->rollDegrees; }

void WheelCollider::getWorldPose(glm::vec3& position, glm::quat& rotation) const {
  const WheelState& s = *state_;
  const Transform& t = transform();
  glm::quat bodyRot = s.body ? s.body->rotation() : t.rotation();
  glm::vec3 up = bodyRot * glm::vec3(0, 1, 0);
  position = t.position() - up * suspensionTravel();
  // Applied right to left: roll about the axle, then steer, then the body's rotation.
  rotation = bodyRot * glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0)) *
             glm::angleAxis(glm::radians(s.rollDegrees), glm::vec3(1, 0, 0));
}

}  // namespace bl
