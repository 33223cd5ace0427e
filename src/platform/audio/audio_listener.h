#pragma once
/// AudioListener: the ears of the game, usually on the active camera.
///
/// The first live listener (enabled, object active; in the order they became
/// live) gives the listener pose from its object's world transform. While no
/// listener is live, all game sound is silent: sources keep playing and their
/// time goes on, so switching the listener off is how the pause mutes the race.
#include "platform/core/component.h"

namespace bl {

class AudioListener : public Component {
 public:
  AudioListener() = default;
  ~AudioListener() override;

  /// Master volume of all game sound, 0..1 (clamped); kept across scenes.
  static void setMasterVolume(float volume);
  static float masterVolume();

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace bl
