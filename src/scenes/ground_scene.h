#pragma once
/// A ground scene (build indices 7..10, one data file each, see ground_table.h):
/// the ground built from its file, the four cars' start places and builders, the
/// race behaviours, cameras, HUD, weather and the ground's own music.
#include <string>

namespace bl {

class Engine;

/// Builds a ground scene from the data file `groundFile` (a name in the data
/// folder, "winter.json") into `engine` (called by the scene table). Logs the
/// time the build took.
void buildGroundScene(Engine& engine, const std::string& groundFile);

}  // namespace bl
