#pragma once
namespace bl {

class Engine;

/// Build index 0: the title screen with the ways into a race that exist so far.
void buildMainMenuScene(Engine& engine);

}  // namespace bl
