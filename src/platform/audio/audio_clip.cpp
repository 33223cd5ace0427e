#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>

#include "platform/core/application.h"
#include "platform/core/log.h"

namespace bl {

namespace {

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

namespace {

struct ClipLibrary {
  std::mutex guard;
  std::map<std::string, ClipMaker, std::less<>> makers;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> made, outlines;
};

ClipLibrary& library() {
  static ClipLibrary lib;
  return lib;
}

std::shared_ptr<AudioClip> named(AudioClip c, std::string_view name) {
  c.name = std::string(name);
  return std::make_shared<AudioClip>(std::move(c));
}

}  // namespace

void registerClipMaker(std::string name, ClipMaker maker) {
  ClipLibrary& lib = library();
  std::lock_guard lock(lib.guard);
  lib.made.erase(name);
  lib.outlines.erase(name);
  lib.makers[std::move(name)] = std::move(maker);
}

bool hasClipMaker(std::string_view name) {
  ClipLibrary& lib = library();
  std::lock_guard lock(lib.guard);
  return lib.makers.find(name) != lib.makers.end();
}

std::shared_ptr<AudioClip> synthesizeClip(std::string_view name) {
  ClipLibrary& lib = library();
  std::function<AudioClip()> make;
  {
    std::lock_guard lock(lib.guard);
    auto it = lib.makers.find(name);
    if (it == lib.makers.end()) return nullptr;
    make = it->second.make;
  }
  return named(make(), name);
}

std::shared_ptr<AudioClip> clip(std::string_view name) {
  ClipLibrary& lib = library();
  std::lock_guard lock(lib.guard);
  auto maker = lib.makers.find(name);
  assert(maker != lib.makers.end() && "clip(): no maker registered under this name");
  if (maker == lib.makers.end()) {
    logError("audio: no clip called ", name);
    return named(AudioClip{}, name);
  }
  // Nobody hears a headless run: it gets the clip's outline.
  const bool outline = Application::headless();
  auto& cache = outline ? lib.outlines : lib.made;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  auto c = named(outline ? maker->second.outline() : maker->second.make(), name);
  cache.emplace(std::string(name), c);
  return c;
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
