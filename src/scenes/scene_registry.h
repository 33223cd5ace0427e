#pragma once
/// Wires the game to the engine: fills the scene table with the builders of the
/// thirteen scenes and installs the engine systems a run needs.
namespace bl {

class Engine;

struct SceneOptions {
  bool autopilot = false;  ///< my car follows the racing line by itself
  /// A player is watching and playing: a window run with no automation (no
  /// autopilot, timed stop, screenshot time or script). Only then does the
  /// first race wait on the controls card.
  bool interactive = false;
  /// Enemy cars past the usual three (benchmarks only), on rows behind the grid.
  int extraEnemyCars = 0;
};

/// Defines the game's thirteen build indices in sceneTable() by name (no builders):
/// what a test needs to load scenes without the game's builders.
void nameGameScenes();
/// Names the scenes and fills sceneTable() with the game's builders; registers
/// the game's icons. Safe to call again.
void registerScenes(const SceneOptions& options);
const SceneOptions& sceneOptions();
/// Adds the engine systems (physics, ...) to a fresh engine, and removes them.
void installSystems(Engine& engine);
void uninstallSystems(Engine& engine);

}  // namespace bl
