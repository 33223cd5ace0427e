#pragma once
/// EngineSound: the engine's looping hum on a car. Pitch rises with the
/// controller's Revs, volume with its AccelInput; the sound is 3D at the car.
/// It sounds only while this component is enabled: switching it off stops the
/// loop (a race with sound off keeps it off), switching it on starts it again.
/// The audio source (playing `loop`, which the car's maker sets) is added to the
/// car at start().
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <memory>

namespace bl {

struct AudioClip;
class AudioSource;
class CarDrive;

class EngineSound : public Behaviour {
 public:
  /// The looping hum; the game gives its engine clip.
  std::shared_ptr<AudioClip> loop;
  /// Pitch at idle revs and at full revs.
  float lowPitch = 0.7f;
  float highPitch = 2.2f;
  /// Volume coasting (no throttle) and at full throttle, 0..1.
  float coastVolume = 0.35f;
  float fullVolume = 0.9f;
  /// 3D range: full loudness within minDistance, no more fading past maxDistance (m).
  float minDistance = 5.0f;
  float maxDistance = 120.0f;

  /// Pitch for revs 0..1 and volume for accel 0..1 (pure; the step applies them).
  float pitchFor(float revs) const;
  float volumeFor(float accel) const;
  /// The engine's audio source once made, else null.
  AudioSource* source() const { return source_.get(); }

 protected:
  void start() override;
  void update() override;
  void onEnable() override;
  void onDisable() override;

 private:
  Ref<AudioSource> source_;
  Ref<CarDrive> car_;
};

}  // namespace bl
