#pragma once
/// Wires the game to the engine: fills the scene table with the builders of the
/// twelve scenes and installs the engine systems a run needs.
namespace bl {

class Engine;

struct SceneOptions {
  bool autopilot = false;  ///< my car follows the racing line by itself
};

/// Fills sceneTable() with the game's builders. Safe to call again.
void registerScenes(const SceneOptions& options);
const SceneOptions& sceneOptions();
/// Adds the engine systems (physics, ...) to a fresh engine, and removes them.
void installSystems(Engine& engine);
void uninstallSystems(Engine& engine);

}  // namespace bl
