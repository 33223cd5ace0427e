#pragma once
/// buildGround: reads a ground file (data/<ground>.json) and builds the ground
/// into the current scene: road with kerbs and markings, walls, terrain (rough
/// going off the road), scenery, water and bridges, tunnels, static colliders
/// (layer 0) and the world's bounds, sun, fog, sky, weather, and the waypoint
/// circuit object with the out-of-world recovery. A bad file is logged as an
/// error and the fallback ground is built instead, so the race still runs.
#include <string>

#include "ground_layout.h"

namespace bl {

class Engine;

/// Builds the ground of `groundFile` (a path) into `engine`'s scene.
GroundLayout buildGround(Engine& engine, const std::string& groundFile);

}  // namespace bl
