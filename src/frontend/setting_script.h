#pragma once
/// SettingScript: the settings screen's switches and the back key.
///
/// Stored switches are inverted against their names: "isSoundOn" and
/// "isMusicOn" hold 0 for on and 1 for off (absent reads 0, on). A toggle shows
/// on exactly when its key reads 0; a change stores on as 0, off as 1.
///
/// Beyond the two switches the screen holds the steering choice (tilt or the
/// on-screen left/right buttons) and the tilt sensitivity; see steering_settings.h.
#include "frontend/back_key.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace bl {

class Toggle;

class SettingScript : public Behaviour {
 public:
  Ref<Toggle> soundToggle;
  Ref<Toggle> musicToggle;

  /// Bound to the sound toggle's change.
  void soundToggleClicked();
  /// Bound to the music toggle's change.
  void musicToggleClicked();

  /// The stored value for a toggle state, and the toggle state for a stored value.
  static int storedValue(bool isOn) { return isOn ? 0 : 1; }
  static bool shownOn(int stored) { return stored == 0; }

 protected:
  void start() override;
  void update() override;

 private:
  BackKeyHold back_;
};

}  // namespace bl
