#include "cars/car_camera_rig.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/math_constants.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace bl {

namespace {
// quatFromEuler({0, heading, 0}) without the two identity factors: the same
// rotation to the last bit (the pitch and roll quaternions are exactly 1).
glm::quat headingRotation(float heading) {
  return glm::normalize(glm::angleAxis(heading * kRadiansPerDegree, glm::vec3(0.0f, 1.0f, 0.0f)));
}
float wrapDegrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0.0f) a += 360.0f;
  return a - 180.0f;
}
}  // namespace

float headingOf(glm::vec3 forward, float fallback) {
  const glm::vec2 flat(forward.x, forward.z);
  if (glm::length(flat) < 1e-3f) return fallback;  // pointing straight up or down
  return glm::degrees(std::atan2(flat.x, flat.y));
}

float CarCameraRig::Smoothing::of(float newSharpness, float newDt) {
  // NaN differs from everything, so the first call computes; sharpness 8 with dt 0.02 closes about
  // 0.148 of the remaining gap in that frame.
  if (newSharpness != sharpness || newDt != dt) {
    sharpness = newSharpness;
    dt = newDt;
    factor = 1.0f - std::exp(-sharpness * dt);
  }
  return factor;
}

GameObject* CarCameraRig::resolveTarget() {
  if (!target.alive() && targetTag && Engine::exists()) {
    target = Engine::current().findWithTag(targetTag);
    // A newly found car has no last position to ease from, so the next update must snap.
    placed_ = false;
  }
  return target.get();
}

glm::vec3 CarCameraRig::mountOffset() const {
  const GameObject* car = target.get();
  if (mountName.empty() || !car) return offset;
  const GameObject* mount = car->findChild(mountName);
  return mount ? car->transform().inverseTransformPoint(mount->transform().position()) : offset;
}

CarCameraRig::Aim CarCameraRig::desiredAim(const GameObject& car, float heading) const {
  // One mount look-up and one heading rotation serve both points.
  const glm::vec3 mount = mountOffset();
  glm::vec3 look = lookAt;
  if (!mountName.empty()) look.y += mount.y - offset.y;  // eye height of this model
  const glm::quat frame = headingRotation(heading);
  const glm::vec3 carPos = car.transform().position();
  return {carPos + frame * mount, carPos + frame * look};
}

glm::vec3 CarCameraRig::clearOfObstacles(const GameObject& car, glm::vec3 wanted) const {
  const Rigidbody* body = car.getComponent<Rigidbody>();
  if (!body || clearance <= 0.0f) return wanted;
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  // Up from inside the car to the view's height first, then back out to it:
  // a car close behind, lower than the view, never pulls the view in.
  glm::vec3 from = car.transform().position() + up * pivotHeight;
  RaycastHit hit;
  const float rise = wanted.y - from.y;
  if (rise > 0.0f) {
    const bool capped = Physics::sphereCastPast(*body, from, clearance, up, rise, hit, obstacleLayers);
    from += up * (capped ? hit.distance : rise);
  }
  const glm::vec3 out = wanted - from;
  const float reach = glm::length(out);
  if (reach < 1e-3f) return wanted;
  if (!Physics::sphereCastPast(*body, from, clearance, out, reach, hit, obstacleLayers)) return wanted;
  return from + out / reach * hit.distance;
}

void CarCameraRig::snap() {
  GameObject* car = resolveTarget();
  if (!car) return;
  heading_ = headingOf(car->transform().forward(), heading_);
  const Aim aim = desiredAim(*car, heading_);
  const glm::vec3 pos = mountedRigid ? aim.position : clearOfObstacles(*car, aim.position);
  const glm::vec3 look = aim.lookPoint - pos;
  transform().setPosition(pos);
  if (glm::length(look) > 1e-4f) transform().setRotation(lookRotation(glm::normalize(look)));
  lastCarPos_ = car->transform().position();
  placed_ = true;
}

void CarCameraRig::onEnable() { placed_ = false; }

void CarCameraRig::update() {
  // Only the picture follows the car (obstacle sweeps and all): a headless run
  // draws nothing, and nothing in the race reads where a view is.
  if (Application::headless()) return;
  GameObject* car = resolveTarget();
  if (!car) return;
  const glm::vec3 carPos = car->transform().position();
  if (!placed_ || glm::length(carPos - lastCarPos_) > snapDistance) {
    snap();
    return;
  }
  lastCarPos_ = carPos;
  // Unscaled so the view settles while the game is paused too.
  const float dt = Time::unscaledDeltaTime();

  const float carHeading = headingOf(car->transform().forward(), heading_);
  heading_ = wrapDegrees(heading_ +
                         wrapDegrees(carHeading - heading_) * headingSmoothing_.of(headingSharpness, dt));

  Transform& self = transform();
  const Aim aim = desiredAim(*car, mountedRigid ? carHeading : heading_);
  glm::vec3 pos = aim.position;
  if (!mountedRigid) {
    pos = glm::mix(self.position(), pos, positionSmoothing_.of(positionSharpness, dt));
    // Never inside the car: push out along the line from the car.
    const glm::vec3 away = pos - carPos;
    const float d = glm::length(away);
    if (d < minDistance && d > 1e-4f) pos = carPos + away / d * minDistance;
    pos = clearOfObstacles(*car, pos);
  }
  self.setPosition(pos);

  const glm::vec3 look = aim.lookPoint - pos;
  if (glm::length(look) > 1e-4f) {
    const glm::quat want = lookRotation(glm::normalize(look));
    const float turn = rotationSmoothing_.of(rotationSharpness, dt);
    self.setRotation(glm::slerp(self.rotation(), want, turn));
  }
}

}  // namespace bl
