#pragma once
/// CarTemplate: a car "prefab": a function that builds a fresh car object tree
/// (a root carrying a rigid body) and returns its root, placed at the origin.
#include <functional>

#include "platform/core/object.h"

namespace bl {

using CarTemplate = std::function<GameObject&()>;

}  // namespace bl
