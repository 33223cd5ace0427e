#pragma once
/// Tells a record kept per scene (one race a scene load) when a new one begins:
/// at the first look, after every scene load, and when another engine runs.
#include "platform/core/engine.h"

namespace bl {

class SceneLoadWatch {
 public:
  /// True when the scene load (or the engine) differs from the last look's.
  bool changed() {
    const Engine* engine = Engine::exists() ? &Engine::current() : nullptr;
    const int load = engine ? engine->sceneLoadCount() : 0;
    if (load == sceneLoad_ && engine == engine_) return false;
    sceneLoad_ = load;
    engine_ = engine;
    return true;
  }

 private:
  int sceneLoad_ = -1;  // no load yet: the first look is a change
  const Engine* engine_ = nullptr;
};

}  // namespace bl
