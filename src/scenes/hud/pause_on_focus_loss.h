#pragma once
/// PauseOnFocusLoss: pauses the race when the window loses focus (alt-tab) or
/// the app leaves the screen (a phone call, the home button), so the player
/// never comes back to a race that ran on without him. Coming back does not
/// resume: the pause panel waits for the player. It listens while its object
/// is active and lets go when removed.
#include <functional>

#include "platform/core/behaviour.h"

namespace bl {

class PauseOnFocusLoss : public Behaviour {
 public:
  /// What pausing does (the scene binds the pause panel's PauseGame).
  std::function<void()> pause;
  /// False in automated runs (a script, a timed or autopilot run), which must
  /// not stop when another window opens; leaving the screen pauses them all.
  bool followsWindowFocus = true;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  int focusListener_ = -1;
  int appEventListener_ = -1;
};

}  // namespace bl
