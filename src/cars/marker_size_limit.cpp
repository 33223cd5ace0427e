/*
 * Shrinks the object as the nearest active camera closes in and hides its meshes within
 * hideDistance. With no active camera the distance stays infinite, so it is shown at full size.
 */
#include "cars/marker_size_limit.h"

#include <algorithm>
#include <limits>

#include "platform/core/application.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace bl {

void MarkerSizeLimit::start() { builtScale_ = transform().localScale(); }

void MarkerSizeLimit::showMeshes(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  for (GameObject* child : gameObject().children())
    if (auto* r = child->getComponent<MeshRenderer>()) r->setEnabled(shown);
  if (auto* r = gameObject().getComponent<MeshRenderer>()) r->setEnabled(shown);
}

void MarkerSizeLimit::update() {
  if (Application::headless()) return;  // no view comes near: nothing is drawn
  const glm::vec3 at = transform().position();
  float nearest = std::numeric_limits<float>::infinity();
  for (Camera* c : Camera::activeCameras())
    nearest = std::min(nearest, glm::length(c->transform().position() - at));
  showMeshes(!(nearest < hideDistance));
  // With nearDistance 20, a camera 5 away gives 0.25.
  const float shrink = nearDistance > 0.0f ? std::clamp(nearest / nearDistance, 0.0f, 1.0f) : 1.0f;
  // Scaled from the built size, as scaling the current one would compound the shrinking at each
  // update.
  transform().setLocalScale(builtScale_ * shrink);
}

}  // namespace bl
