/*
 * Holds the playback state of one source; commands here change only fields, and the audio system,
 * a friend, turns them into sound. Going live adds the source to its engine's list, and going off
 * stops it, removes it and has the system release it.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_registry.h"
#include "platform/audio/audio_system.h"
#include "platform/core/object.h"

namespace bl {

AudioSource::AudioSource(std::shared_ptr<AudioClip> clip, bool loop, bool playOnAwake)
    : clip_(std::move(clip)), loop_(loop), playOnAwake_(playOnAwake) {}

AudioSource::~AudioSource() {
  // Normally onDisable has run; this covers a component freed while still listed.
  if (registered_) onDisable();
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
  // Setting the same clip again leaves playback undisturbed.
  if (clip == clip_) return;
  stop();
  clip_ = std::move(clip);
}

void AudioSource::play() {
  if (!isActiveAndEnabled() || !clip_ || clip_->length() <= 0.0) return;
  state_ = State::Playing;
  position_ = 0.0;
  // The state alone would not show a restart of a source that is already playing.
  ++startSerial_;
}

void AudioSource::stop() {
  state_ = State::Stopped;
  position_ = 0.0;
}

void AudioSource::pause() {
  if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::unPause() {
  if (state_ == State::Paused) state_ = State::Playing;
}

bool AudioSource::isPlaying() const { return state_ == State::Playing && isActiveAndEnabled(); }

void AudioSource::setVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }
void AudioSource::setPitch(float pitch) { pitch_ = std::clamp(pitch, 0.05f, 4.0f); }
void AudioSource::setSpatialBlend(float blend) { spatialBlend_ = std::clamp(blend, 0.0f, 1.0f); }
void AudioSource::setMinDistance(float metres) {
  minDistance_ = std::max(metres, 0.01f);
  // Keeps the maximum from falling below the minimum: a minimum of 600 lifts a maximum of 500 to
  // 600.
  maxDistance_ = std::max(maxDistance_, minDistance_);
}
void AudioSource::setMaxDistance(float metres) { maxDistance_ = std::max(metres, minDistance_); }

void AudioSource::onEnable() {
  auto& entry = audio_detail::engineAudio(gameObject().engine());
  entry.sources.push_back(this);
  registered_ = true;
  // Comes after the registration, so the source is already listed when it starts.
  if (playOnAwake_) play();
}

void AudioSource::onDisable() {
  stop();
  // Makes a second call harmless, as when the destructor follows a normal disable.
  if (!registered_) return;
  registered_ = false;
  Engine& engine = gameObject().engine();
  if (auto* entry = audio_detail::findEngineAudio(engine)) {
    std::erase(entry->sources, this);
    // Must come before the prune, which may erase the entry.
    if (entry->system) entry->system->release(*this);
  }
  audio_detail::pruneEngineAudio(engine);
}

}  // namespace bl
