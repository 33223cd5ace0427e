#pragma once
/// PauseOnFocusLoss: pauses the race when the window loses focus (a phone call,
/// alt-tab), so the player never comes back to a race that ran on without him.
/// It listens while its object is active and lets go when removed.
#include <functional>

#include "platform/core/behaviour.h"

namespace bl {

class PauseOnFocusLoss : public Behaviour {
 public:
  /// What pausing does (the scene binds the pause panel's PauseGame).
  std::function<void()> pause;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  int listenerId_ = -1;
};

}  // namespace bl
