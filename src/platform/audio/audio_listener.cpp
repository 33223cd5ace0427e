/*
 * Lists each live listener under its engine and holds one master volume for all engines. Enabling
 * appends and disabling erases, so the list stays in the order listeners became live.
 */
#include "platform/audio/audio_listener.h"

#include <algorithm>

#include "platform/audio/audio_registry.h"
#include "platform/core/object.h"

namespace bl {

namespace {
float g_masterVolume = 1.0f;
}

AudioListener::~AudioListener() {
  if (isActiveAndEnabled()) onDisable();
}

void AudioListener::setMasterVolume(float volume) { g_masterVolume = std::clamp(volume, 0.0f, 1.0f); }
float AudioListener::masterVolume() { return g_masterVolume; }

void AudioListener::onEnable() { audio_detail::engineAudio(gameObject().engine()).listeners.push_back(this); }

void AudioListener::onDisable() {
  Engine& engine = gameObject().engine();
  // Looks the entry up without making one, then lets the prune below drop it if nothing else uses
  // it.
  if (auto* entry = audio_detail::findEngineAudio(engine)) std::erase(entry->listeners, this);
  audio_detail::pruneEngineAudio(engine);
}

}  // namespace bl
