/*
 * Turns each ClipId into a name and registers a pair of makers under it with the engine's clip
 * library, so lookups by id become lookups by name. The two lookups and prepareGameMusic register
 * first, so callers need no set-up call. Registering only stores the makers; no samples are
 * synthesised by it.
 */
#include "sounds/game_clips.h"

#include <array>
#include <cctype>
#include <mutex>
#include <string>
#include <vector>

#include "sounds/clip_makers.h"

namespace bl {

namespace {

// Indexed by the ClipId's value, so the order must follow the enum. A missing name still compiles
// but leaves the last entry null.
constexpr std::array<const char*, kClipCount> kNames = {"CountdownTick",
                                                        "StartSound",
                                                        "EngineLoop",
                                                        "Skid",
                                                        "Crash",
                                                        "BoxPickup",
                                                        "MachineGunLoop",
                                                        "RocketLaunch",
                                                        "Explosion",
                                                        "Nitro",
                                                        "FinishSound",
                                                        "FinishMusic",
                                                        "MenuMusic",
                                                        "LevelMusicWinter",
                                                        "LevelMusicAutumn",
                                                        "LevelMusicSpring",
                                                        "LevelMusicSummer"};

// An id outside the catalogue becomes CountdownTick, so lookups ask for a registered name;
// clipName alone would give "Unknown", which has no maker.
ClipId validId(ClipId id) {
  int i = static_cast<int>(id);
  return i >= 0 && i < kClipCount ? id : ClipId::CountdownTick;
}

}  // namespace

void registerGameClips() {
  static std::once_flag once;
  // A thread arriving during the first registration waits for it to finish, so it cannot look up a
  // name before its maker is there.
  std::call_once(once, [] {
    for (int i = 0; i < kClipCount; ++i) {
      const ClipId id = static_cast<ClipId>(i);
      ClipMaker maker;
      if (clip_makers::isMusic(id)) {
        // Captures id by value, because the maker is called after this turn of the loop has ended.
        maker.make = [id] { return clip_makers::makeMusic(id); };
        maker.outline = [id] { return clip_makers::makeMusicOutline(id); };
        maker.ahead = true;  // a song takes 100-200 ms to make: never on the frame loop
      } else {
        maker.make = [id] { return clip_makers::makeEffect(id); };
        maker.outline = [id] { return clip_makers::makeEffectOutline(id); };
      }
      registerClipMaker(clipName(id), std::move(maker));
    }
  });
}

void prepareGameMusic() {
  registerGameClips();
  // Only the menu's: a ground asks for its song and the finish music as it
  // loads, and they are made during the countdown, long before they play. Made
  // all at once they held some 19 MB for the whole run.
  prepareClipsAhead({clipName(ClipId::MenuMusic)});
}

const char* clipName(ClipId id) {
  int i = static_cast<int>(id);
  return i >= 0 && i < kClipCount ? kNames[static_cast<size_t>(i)] : "Unknown";
}

std::shared_ptr<AudioClip> clip(ClipId id) {
  registerGameClips();
  // The string_view selects the engine's overload by name, so this does not call itself.
  return clip(std::string_view(clipName(validId(id))));
}

std::shared_ptr<AudioClip> synthesizeClip(ClipId id) {
  registerGameClips();
  return synthesizeClip(std::string_view(clipName(validId(id))));
}

ClipId levelMusicFor(const std::string& groundName) {
  std::string lower;
  // The cast to unsigned char comes first because tolower is undefined for negative values other
  // than EOF, which a plain char can hold.
  for (char ch : groundName) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (lower == "autumn") return ClipId::LevelMusicAutumn;
  if (lower == "spring") return ClipId::LevelMusicSpring;
  if (lower == "summer") return ClipId::LevelMusicSummer;
  return ClipId::LevelMusicWinter;
}

}  // namespace bl
