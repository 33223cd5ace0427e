#include "cars/car_camera_rig.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace bl {

namespace {
float smoothingFactor(float sharpness, float dt) {
  return 1.0f - std::exp(-sharpness * dt);
}
float wrapDegrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0.0f) a += 360.0f;
  return a - 180.0f;
}
glm::vec3 inHeadingFrame(const GameObject& car, float heading, glm::vec3 local) {
  return car.transform().position() + quatFromEuler({0.0f, heading, 0.0f}) * local;
}
}  // namespace

float headingOf(glm::vec3 forward, float fallback) {
  const glm::vec2 flat(forward.x, forward.z);
  if (glm::length(flat) < 1e-3f) return fallback;  // pointing straight up or down
  return glm::degrees(std::atan2(flat.x, flat.y));
}

GameObject* CarCameraRig::resolveTarget() {
  if (!target.alive() && targetTag && Engine::exists()) {
    target = Engine::current().findWithTag(targetTag);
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

glm::vec3 CarCameraRig::desiredPosition(const GameObject& car, float heading) const {
  return inHeadingFrame(car, heading, mountOffset());
}

glm::vec3 CarCameraRig::desiredLookPoint(const GameObject& car, float heading) const {
  glm::vec3 look = lookAt;
  if (!mountName.empty()) look.y += mountOffset().y - offset.y;  // eye height of this model
  return inHeadingFrame(car, heading, look);
}

void CarCameraRig::snap() {
  GameObject* car = resolveTarget();
  if (!car) return;
  heading_ = headingOf(car->transform().forward(), heading_);
  const glm::vec3 pos = desiredPosition(*car, heading_);
  const glm::vec3 look = desiredLookPoint(*car, heading_) - pos;
  transform().setPosition(pos);
  if (glm::length(look) > 1e-4f) transform().setRotation(lookRotation(glm::normalize(look)));
  lastCarPos_ = car->transform().position();
  placed_ = true;
}

void CarCameraRig::onEnable() { placed_ = false; }

void CarCameraRig::update() {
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
  heading_ = wrapDegrees(heading_ + wrapDegrees(carHeading - heading_) *
                                        smoothingFactor(headingSharpness, dt));

  Transform& self = transform();
  glm::vec3 pos = desiredPosition(*car, mountedRigid ? carHeading : heading_);
  if (!mountedRigid) {
    pos = glm::mix(self.position(), pos, smoothingFactor(positionSharpness, dt));
    // Never inside the car: push out along the line from the car.
    const glm::vec3 away = pos - carPos;
    const float d = glm::length(away);
    if (d < minDistance && d > 1e-4f) pos = carPos + away / d * minDistance;
  }
  self.setPosition(pos);

  const glm::vec3 look = desiredLookPoint(*car, mountedRigid ? carHeading : heading_) - pos;
  if (glm::length(look) > 1e-4f) {
    const glm::quat want = lookRotation(glm::normalize(look));
    self.setRotation(glm::slerp(self.rotation(), want, smoothingFactor(rotationSharpness, dt)));
  }
}

}  // namespace bl
