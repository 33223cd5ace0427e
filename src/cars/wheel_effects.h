#pragma once
/// WheelEffects: one wheel's skid sound. The "playing" mark is what the vehicle
/// controller checks so only one wheel skids at a time; it is kept even while
/// the audio source is off (sound switched off), so silent cars behave the same.
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace bl {

class WheelEffects : public Behaviour {
 public:
  Ref<AudioSource> skidSource;  ///< the skid sound; first source on this object if unset

  /// True between PlayAudio() and StopAudio().
  bool PlayingAudio() const { return playing_; }
  /// Marks the skid playing and starts the sound if its source is enabled.
  void PlayAudio();
  /// Marks the skid stopped and stops the sound if its source is enabled.
  void StopAudio();

 private:
  AudioSource* source();
  bool playing_ = false;
};

}  // namespace bl
