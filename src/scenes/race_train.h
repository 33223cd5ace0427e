#pragma once
/// The train that runs on its elevated route around a ground: a locomotive and
/// two wagons, each tagged "Train" (bullets burst on it) and carried round the
/// route's waypoints by its own MoveOnPathScript, a wagon length apart.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/object.h"

namespace bl {

/// Builds the route (a PathEditorScript over one child per waypoint) and the
/// train on it. With fewer than two waypoints no train is built; returns the
/// route object, or nullptr then.
GameObject* buildTrain(const std::vector<glm::vec3>& waypoints, float speed = 14.0f);

}  // namespace bl
