#pragma once
/// The game's sound catalogue: every song and effect it plays, by ClipId.
///
/// The clips are made in code (no sound files ship with the game): effects in
/// effect_clips.cpp, songs in music_clips.cpp. This file's .cpp registers each
/// with the engine's clip library under its name on first use, so clip(id)
/// shares one cached clip between callers. Loop clips (music, engine, machine
/// gun) join their end to their start without a click.
///
/// A new sound or song: add its ClipId (before the last, keep kClipCount's
/// anchor the last), its name in game_clips.cpp, its maker in effect_clips.cpp
/// or music_clips.cpp (and isMusic for a song).
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"

namespace bl {

/// Every clip the game plays.
enum class ClipId {
  CountdownTick,
  StartSound,
  EngineLoop,
  Skid,
  Crash,
  BoxPickup,
  MachineGunLoop,
  RocketLaunch,
  Explosion,
  Nitro,
  FinishSound,
  FinishMusic,
  MenuMusic,
  LevelMusicWinter,
  LevelMusicAutumn,
  LevelMusicSpring,
  LevelMusicSummer,
};

/// Number of ClipId values.
inline constexpr int kClipCount = static_cast<int>(ClipId::LevelMusicSummer) + 1;

/// Registers every clip of the catalogue with the engine (once; later calls do
/// nothing). clip(id) calls it, so callers need not.
void registerGameClips();
/// The clip for `id`, made on first call and cached (never null). In a headless
/// run music clips carry their length but no samples, and effects carry silent
/// samples of their real length.
std::shared_ptr<AudioClip> clip(ClipId id);
/// With a sound device, starts making the menu music on the clip worker, so
/// the first menu does not wait for it; does nothing otherwise. The other songs
/// are made when a scene first asks for them and let go when no source holds
/// them (AudioSystem::releaseUnusedSongs).
void prepareGameMusic();
/// Synthesises a fresh, uncached copy (tests, WAV export).
std::shared_ptr<AudioClip> synthesizeClip(ClipId id);
/// The name of `id`, e.g. "LevelMusicWinter".
const char* clipName(ClipId id);
/// Level music for a ground name ("Winter", "Autumn", "Spring", "Summer",
/// case-insensitive); Winter's music for an unknown name.
ClipId levelMusicFor(const std::string& groundName);

}  // namespace bl
