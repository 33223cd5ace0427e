#pragma once
/// NetSystem: polls HttpClient::shared() once a frame, after the frame steps and
/// timed sequences of that frame, so a sequence waiting with nextFrame() sees a
/// finished request in the next frame's pass.
namespace bl {

class Engine;

struct NetSystem {
  /// Adds the poll to the engine's frame (once; a second call does nothing). It is
  /// removed with the engine.
  static void install(Engine& engine);
  static bool installed(Engine& engine);
};

}  // namespace bl
