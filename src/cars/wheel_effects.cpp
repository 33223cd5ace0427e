/*
 * Starts and stops a wheel's audio source while keeping a separate playing mark, which changes
 * even when that source is missing or disabled.
 */
#include "cars/wheel_effects.h"

#include "platform/core/object.h"

namespace bl {

AudioSource* WheelEffects::source() {
  if (!skidSource.alive()) skidSource = gameObject().getComponent<AudioSource>();
  return skidSource.get();
}

void WheelEffects::PlayAudio() {
  if (AudioSource* s = source(); s && s->enabled()) s->play();
  playing_ = true;
}

void WheelEffects::StopAudio() {
  if (AudioSource* s = source(); s && s->enabled()) s->stop();
  playing_ = false;
}

}  // namespace bl
