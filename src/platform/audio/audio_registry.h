#pragma once
// Per-engine lists of live sources and listeners, and the engine's audio system.
// Components register while live, so an entry never outlives its engine's objects.
#include <vector>

namespace bl {

class Engine;
class AudioSource;
class AudioListener;
class AudioSystem;

namespace audio_detail {

struct EngineAudio {
  std::vector<AudioSource*> sources;      // live, in the order they became live
  std::vector<AudioListener*> listeners;  // live, in the order they became live
  AudioSystem* system = nullptr;
};

/// The engine's entry, or nullptr when it has none.
EngineAudio* findEngineAudio(const Engine& engine);
/// The engine's entry, made on first use.
EngineAudio& engineAudio(const Engine& engine);
/// Drops the entry once nothing is left in it.
void pruneEngineAudio(const Engine& engine);

}  // namespace audio_detail
}  // namespace bl
