#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <mutex>

#include "platform/audio/clip_makers.h"
#include "platform/core/application.h"
#include "platform/core/log.h"

namespace bl {

namespace {

constexpr std::array<const char*, kClipCount> kNames = {
    "CountdownTick", "StartSound",     "EngineLoop",     "Skid",
    "Crash",         "BoxPickup",      "MachineGunLoop", "RocketLaunch",
    "Explosion",     "Nitro",          "FinishSound",    "FinishMusic",
    "MenuMusic",     "LevelMusicWinter", "LevelMusicAutumn", "LevelMusicSpring",
    "LevelMusicSummer"};

void putLe(std::ofstream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

std::vector<int16_t> AudioClip::toPcm16() const {
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  return pcm;
}

const char* clipName(ClipId id) {
  int i = static_cast<int>(id);
  return i >= 0 && i < kClipCount ? kNames[static_cast<size_t>(i)] : "Unknown";
}

std::shared_ptr<AudioClip> synthesizeClip(ClipId id) {
  auto c = std::make_shared<AudioClip>(clip_makers::isMusic(id) ? clip_makers::makeMusic(id)
                                                                : clip_makers::makeEffect(id));
  c->name = clipName(id);
  return c;
}

std::shared_ptr<AudioClip> clip(ClipId id) {
  static std::mutex guard;
  static std::array<std::shared_ptr<AudioClip>, kClipCount> cache, outlines;
  int i = static_cast<int>(id);
  if (i < 0 || i >= kClipCount) i = 0;
  std::lock_guard lock(guard);
  if (Application::headless()) {
    // Nobody hears a headless run: music keeps only its timing, effects keep
    // silent samples so they still play, end and loop on time.
    auto& outline = outlines[static_cast<size_t>(i)];
    if (!outline) {
      const ClipId which = static_cast<ClipId>(i);
      outline = std::make_shared<AudioClip>(clip_makers::isMusic(which) ? clip_makers::makeMusicOutline(which)
                                                                        : clip_makers::makeEffectOutline(which));
      outline->name = clipName(which);
    }
    return outline;
  }
  auto& slot = cache[static_cast<size_t>(i)];
  if (!slot) slot = synthesizeClip(static_cast<ClipId>(i));
  return slot;
}

ClipId levelMusicFor(const std::string& groundName) {
  std::string lower;
  for (char ch : groundName) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (lower == "autumn") return ClipId::LevelMusicAutumn;
  if (lower == "spring") return ClipId::LevelMusicSpring;
  if (lower == "summer") return ClipId::LevelMusicSummer;
  return ClipId::LevelMusicWinter;
}

bool writeWavFile(const AudioClip& clip, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  if (!out) {
    logError("audio: cannot write ", path);
    return false;
  }
  const std::vector<int16_t> pcm = clip.toPcm16();
  const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
  const uint32_t rate = static_cast<uint32_t>(clip.sampleRate);
  out.write("RIFF", 4);
  putLe(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  putLe(out, 16, 4);        // fmt chunk size
  putLe(out, 1, 2);         // PCM
  putLe(out, 1, 2);         // mono
  putLe(out, rate, 4);
  putLe(out, rate * 2, 4);  // bytes per second
  putLe(out, 2, 2);         // block align
  putLe(out, 16, 2);        // bits per sample
  out.write("data", 4);
  putLe(out, dataBytes, 4);
  for (int16_t s : pcm) putLe(out, static_cast<uint16_t>(s), 2);
  if (!out) {
    logError("audio: writing ", path, " failed");
    return false;
  }
  return true;
}

}  // namespace bl
