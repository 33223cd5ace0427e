/*
 * Adds one looping source in start(), then retunes its pitch and volume from the car's controller
 * each update; the enable hooks stop and resume that same source.
 */
#include "engine_sound.h"

#include <algorithm>

#include "car_drive.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"

namespace bl {

// Revs outside 0..1 are clamped; with the default pitches, revs 0.5 give 0.7 + 1.5 * 0.5 = 1.45.
float EngineSound::pitchFor(float revs) const {
  return lowPitch + (highPitch - lowPitch) * std::clamp(revs, 0.0f, 1.0f);
}

float EngineSound::volumeFor(float accel) const {
  return coastVolume + (fullVolume - coastVolume) * std::clamp(accel, 0.0f, 1.0f);
}

void EngineSound::start() {
  auto& s = gameObject().addComponent<AudioSource>(loop, true, false);
  s.setSpatialBlend(1.0f);
  s.setMinDistance(minDistance);
  s.setMaxDistance(maxDistance);
  s.setPitch(lowPitch);
  s.setVolume(coastVolume);
  source_ = &s;
  // An onEnable() before this point finds no source to play, so an enabled component starts its
  // loop here.
  if (isActiveAndEnabled()) s.play();
}

void EngineSound::update() {
  AudioSource* s = source_.get();
  if (!s) return;
  // Remembered across frames (a lookup every frame shows in the profile); looked
  // up again once the remembered controller is gone.
  if (!car_.alive()) car_ = gameObject().getComponent<CarDrive>();
  CarDrive* car = car_.get();
  // Without a controller the source keeps its last pitch and volume.
  if (!car) return;
  s->setPitch(pitchFor(car->Revs()));
  s->setVolume(volumeFor(car->AccelInput()));
  if (!s->isPlaying()) s->play();
}

void EngineSound::onEnable() {
  if (AudioSource* s = source_.get(); s && !s->isPlaying()) s->play();
}

void EngineSound::onDisable() {
  if (AudioSource* s = source_.get()) s->stop();
}

}  // namespace bl
