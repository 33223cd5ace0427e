/*
 * Turns a camera's pose and lens fields into view and projection matrices and keeps the shared
 * list of enabled cameras. Enabling adds a camera to RenderRegistry, disabling or destroying
 * removes it; activeCameras() sorts a copy of that list and main() picks from the result.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/object.h"
#include "platform/render/render_registry.h"

namespace bl {

namespace {
uint64_t g_nextCamera = 1;
}

Camera::Camera() : creation_(g_nextCamera++) {}
Camera::~Camera() { RenderRegistry::remove(RenderRegistry::cameras, this); }

glm::mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  glm::vec3 eye = t.position();
  return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
  // The clamps keep the projection finite: near 5 with far 2 gives far 5.01, and near 0 becomes
  // 0.001.
  float n = std::max(nearClip, 0.001f);
  float f = std::max(farClip, n + 0.01f);
  return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), std::max(aspect, 1e-3f), n,
                               f);
}

std::vector<Camera*> Camera::activeCameras() {
  std::vector<Camera*> out = RenderRegistry::cameras;
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    // Creation numbers settle ties, so re-enabling a camera does not move it among equals.
    return a->creation_ < b->creation_;
  });
  return out;
}

Camera* Camera::main() {
  auto cams = activeCameras();
  for (Camera* c : cams)
    if (c->gameObject().compareTag("MainCamera")) return c;
  return cams.empty() ? nullptr : cams.front();
}

void Camera::onEnable() { RenderRegistry::add(RenderRegistry::cameras, this); }
void Camera::onDisable() { RenderRegistry::remove(RenderRegistry::cameras, this); }

}  // namespace bl
