#pragma once
/// Audio clips: mono sample data made in code (no sound files ship with the game).
///
/// Every clip the game uses is named by a ClipId and built by clip(id) on first
/// use, then cached for the rest of the run, so two callers share one clip. Loop
/// clips (music, engine, machine gun) are made to join their end to their start
/// without a click.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace bl {

/// A mono clip of float samples in -1..1.
struct AudioClip {
  std::string name;             ///< readable name, e.g. "EngineLoop"
  int sampleRate = 44100;       ///< samples per second
  std::vector<float> samples;   ///< mono, -1..1
  bool loopable = false;        ///< made to be played with loop on
  /// Length of a clip made without samples: headless runs hear nothing, so they
  /// skip synthesising music and keep only its timing.
  double silentLength = 0.0;

  /// Length in seconds.
  double length() const {
    if (samples.empty()) return silentLength;
    return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
  }
  /// The samples as signed 16-bit PCM (for upload to the device).
  std::vector<int16_t> toPcm16() const;
};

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

/// The clip for `id`, synthesised on first call and cached (never null). In a
/// headless run music clips carry their length but no samples, and effects carry
/// silent samples of their real length.
std::shared_ptr<AudioClip> clip(ClipId id);
/// Synthesises a fresh, uncached copy (tests, WAV export).
std::shared_ptr<AudioClip> synthesizeClip(ClipId id);
/// The name of `id`, e.g. "LevelMusicWinter".
const char* clipName(ClipId id);
/// Level music for a ground name ("Winter", "Autumn", "Spring", "Summer",
/// case-insensitive); Winter's music for an unknown name.
ClipId levelMusicFor(const std::string& groundName);

/// Writes the clip as a 16-bit mono WAV file; false (and a log line) on failure.
bool writeWavFile(const AudioClip& clip, const std::string& path);

}  // namespace bl
