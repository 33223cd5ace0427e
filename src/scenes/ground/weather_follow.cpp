/*
 * Each update moves this object to a point above and ahead of the main camera, and leaves its
 * rotation alone.
 */
#include "weather_follow.h"

#include "platform/core/application.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"

namespace bl {

void WeatherFollowCamera::update() {
  if (Application::headless()) return;  // the views keep still there: nothing is drawn
  Camera* cam = Camera::main();
  if (!cam) return;
  Transform& t = cam->transform();
  glm::vec3 forward = t.forward();
  forward.y = 0.0f;
  float len = glm::length(forward);
  // A view straight up or down has no flat direction to normalise, so the lead becomes zero.
  glm::vec3 lead = len > 1e-4f ? forward / len * ahead : glm::vec3(0.0f);
  transform().setPosition(t.position() + lead + glm::vec3(0, height, 0));
}

}  // namespace bl
