#pragma once
/// The finish screen (build index 11): the race's three scores, the level total,
/// the money, the best lap, and the buttons to go on (next ground in a
/// tournament, play again in a single race, main menu).
namespace bl {

class Engine;

/// Builds the finish screen's objects into the current scene.
void buildFinishScene(Engine& engine);

}  // namespace bl
