#pragma once
/// buildGround: reads a ground file (data/winter.json and its siblings) and
/// builds the ground into the current scene: road with kerbs and markings,
/// walls, terrain, scenery, static colliders (layer 0), sun, fog, sky, falling
/// snow and the waypoint circuit object. A bad file is logged as an error and
/// the fallback ground is built instead, so the race still runs.
#include <string>

#include "ground_layout.h"

namespace bl {

class Engine;

/// Builds the ground of `groundFile` (a path) into `engine`'s scene.
GroundLayout buildGround(Engine& engine, const std::string& groundFile);

}  // namespace bl
