#pragma once
/// SplashScript: waits 4 s of game time after its creation, then loads the
/// privacy screen (build index 1). No scene carries it: the app opens on the
/// main menu.
#include "platform/core/behaviour.h"

namespace bl {

class SplashScript : public Behaviour {
 public:
  static constexpr float kSeconds = 4.0f;

 protected:
  void start() override;

 private:
  Sequence showThenLeave();
};

}  // namespace bl
