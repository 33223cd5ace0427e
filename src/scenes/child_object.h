#pragma once
/// A new scene object under `parent` (same engine) at a local position: the
/// step every mesh and mount builder repeats.
#include <glm/glm.hpp>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace bl {

inline GameObject& childObject(GameObject& parent, const std::string& name, glm::vec3 local = glm::vec3(0.0f)) {
  GameObject& o = parent.engine().createObject(name, &parent);
  o.transform().setLocalPosition(local);
  return o;
}

}  // namespace bl
