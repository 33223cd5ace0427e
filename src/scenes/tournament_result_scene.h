#pragma once
/// The tournament result screen (build index 12), after the fourth ground's
/// finish screen: every driver's place in the four races, the points, the
/// final standings and the prize, then a new tournament or the menu.
namespace bl {

class Engine;

/// Builds the tournament result screen's objects into the current scene.
void buildTournamentResultScene(Engine& engine);

}  // namespace bl
