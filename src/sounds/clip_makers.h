#pragma once
// The makers behind the game's clips (game_clips.cpp registers them with the
// engine): effects in effect_clips.cpp, music in music_clips.cpp.
#include "sounds/game_clips.h"

namespace bl::clip_makers {

/// Sample rate of every made clip (Hz).
inline constexpr int kRate = 44100;

/// Effects: CountdownTick .. FinishSound (everything but the music).
AudioClip makeEffect(ClipId id);
/// The same effect's length and loop flag without samples (headless runs).
AudioClip makeEffectOutline(ClipId id);
/// FinishMusic, MenuMusic and the four level musics.
AudioClip makeMusic(ClipId id);
/// The same music clip's name and length without its samples.
AudioClip makeMusicOutline(ClipId id);
/// True for the music clips.
bool isMusic(ClipId id);

}  // namespace bl::clip_makers
