#pragma once
/// The Winter ground scene (build index 7): the snowy circuit, the four cars'
/// start places and builders, the race behaviours, cameras, HUD and weather.
namespace bl {

class Engine;

/// Builds the Winter scene into `engine` (called by the scene table). Logs the
/// time the build took.
void buildWinterScene(Engine& engine);

}  // namespace bl
