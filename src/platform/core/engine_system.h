#pragma once
/// Engine systems (physics, audio, ...) hook into the loop through this interface.
namespace bl {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// One fixed step of `dt` seconds, after the behaviours' physics-step calls.
  virtual void simulate(float /*dt*/) {}
  /// Right after simulate(): deliver trigger and collision hooks.
  virtual void deliverEvents() {}
  /// After the frame steps and sequences, before removals.
  virtual void lateFrame() {}
};

}  // namespace bl
