/*
 * Maps each engine's address to its audio entry, made on demand and erased once it has no sources,
 * listeners or system.
 */
#include "platform/audio/audio_registry.h"

#include <unordered_map>

namespace bl::audio_detail {

namespace {
std::unordered_map<const Engine*, EngineAudio>& table() {
  static std::unordered_map<const Engine*, EngineAudio> entries;
  return entries;
}
}  // namespace

EngineAudio* findEngineAudio(const Engine& engine) {
  auto it = table().find(&engine);
  return it == table().end() ? nullptr : &it->second;
}

// The reference survives the adding of other engines, but not the pruning of this entry.
EngineAudio& engineAudio(const Engine& engine) { return table()[&engine]; }

void pruneEngineAudio(const Engine& engine) {
  auto it = table().find(&engine);
  if (it != table().end() && it->second.sources.empty() && it->second.listeners.empty() && !it->second.system)
    table().erase(it);
}

}  // namespace bl::audio_detail
