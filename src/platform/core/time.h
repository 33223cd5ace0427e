#pragma once
/// Game time, read through the current engine.
///
/// time(): scaled seconds since the engine started (inside a physics step: the
/// time of that step). deltaTime(): scaled length of this frame (inside a physics
/// step: the fixed step). fixedDeltaTime(): 0.02 s. timeScale(): global factor on
/// game time; 0 halts physics steps, scaled waits and the race clock while frames
/// and the UI go on. realtimeSinceStartup(): unscaled wall-clock seconds.
#include <cstdint>

namespace bl {

struct Time {
  static constexpr float kFixedStep = 0.02f;
  static double time();
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime() { return kFixedStep; }
  static float timeScale();
  static void setTimeScale(float scale);
  static double realtimeSinceStartup();
  static uint64_t frameCount();
};

}  // namespace bl
