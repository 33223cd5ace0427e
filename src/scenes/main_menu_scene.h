#pragma once
namespace bl {

class Engine;

/// Build index 0, "MainMenuScene": new tournament, resume tournament, single
/// race, settings, contact, privacy and exit.
void buildMainMenuScene(Engine& engine);

}  // namespace bl
