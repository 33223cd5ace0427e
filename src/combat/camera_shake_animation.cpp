/*
 * Turns every camera tagged "MainCamera" by a fresh random pitch and yaw each update, drawn from a
 * generator set up once in start().
 */
#include "combat/camera_shake_animation.h"

#include "platform/core/engine.h"
#include "platform/core/transform.h"

namespace bl {

namespace {
constexpr std::string_view kShakePurpose = "camera-shake";
}  // namespace

void CameraShakeAnimation::start() { random_ = Random(kShakePurpose); }

void CameraShakeAnimation::update() {
  for (GameObject* cam : findAllWithTag("MainCamera")) {
    Transform& t = cam->transform();
    glm::vec3 turn(random_.range(-amplitude, amplitude), random_.range(-amplitude, amplitude), 0.0f);
    // Multiplying on the right applies the turn about the camera's own axes.
    t.setRotation(t.rotation() * quatFromEuler(turn));
  }
}

}  // namespace bl
