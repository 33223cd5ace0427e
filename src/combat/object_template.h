#pragma once
/// ObjectTemplate: a "prefab" for combat copies (bullets, rockets, particle
/// effects): a function that builds a fresh object tree at the origin and
/// returns its root. The caller places the copy; its behaviours' creation steps
/// run at the next pass, after it is placed.
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/object.h"

namespace bl {

using ObjectTemplate = std::function<GameObject&()>;

/// A copy of `t` at `position` and `rotation` (world), or nullptr when `t` is empty.
GameObject* instantiate(const ObjectTemplate& t, glm::vec3 position, glm::quat rotation);

}  // namespace bl
