/*
 * Keeps a library of named sound clips made by registered makers, and converts samples to 16 bits
 * and writes them as WAV. By the synthesis mode, clip() returns a cached clip, makes one on the
 * spot, or hands out an outline while a worker thread makes the real one. The finished clip goes
 * both to the cache and to the ClipInMaking carried by the outline, where its holder can collect
 * it. One mutex guards the maps, the queue and the mode; the worker lets go of it while a maker
 * runs. A maker has to be registered before its clip is asked for.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <fstream>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/core/application.h"
#include "platform/core/log.h"

namespace bl {

namespace {

// Shifting out the lowest byte first gives little-endian output on any host: 36 in 4 bytes is 24
// 00 00 00 in hex.
void putLe(std::ofstream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

std::vector<int16_t> AudioClip::toPcm16() const {
  if (!pcm.empty()) return pcm;
  std::vector<int16_t> out(samples.size());
  // Clamping comes first because a sample beyond 1 would not fit 16 bits. 0.5 gives 16383.5,
  // rounded to 16384; -1 gives -32767.
  for (size_t i = 0; i < samples.size(); ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  return out;
}

void AudioClip::keepAsPcm16() {
  if (samples.empty()) return;
  pcm = toPcm16();
  // Swapping with an empty vector releases the memory, which clear() would keep as capacity.
  std::vector<float>().swap(samples);
}

namespace {

std::shared_ptr<AudioClip> named(AudioClip c, std::string_view name) {
  c.name = std::string(name);
  return std::make_shared<AudioClip>(std::move(c));
}

// A clip made for a sound device: only the device reads its samples, in 16 bits.
std::shared_ptr<AudioClip> madeForDevice(AudioClip c, std::string_view name) {
  c.keepAsPcm16();
  return named(std::move(c), name);
}

struct ClipLibrary {
  std::mutex guard;
  std::map<std::string, ClipMaker, std::less<>> makers;
  // Outlines are cached apart from real clips, so one cached in outline mode is not returned as
  // the real clip after a change of mode.
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> made, outlines;
  std::optional<ClipSynthesis> mode;  // unset: outlines when headless, else made inline

  // The worker: one thread making the `ahead` clips in the order asked for.
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> placeholders;  // queued or in making
  std::deque<std::string> queue;
  std::condition_variable wake, idle;
  bool busy = false, stopping = false;
  std::thread worker;

  ~ClipLibrary() {
    {
      // `stopping` is set under the lock so the worker cannot miss it between testing its
      // condition and going to sleep. Queued clips are dropped, but one being made is finished
      // before join() returns.
      std::lock_guard lock(guard);
      stopping = true;
      queue.clear();
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
  }

  ClipSynthesis modeNow() const {
    if (mode) return *mode;
    return Application::headless() ? ClipSynthesis::outlines : ClipSynthesis::inlineMake;
  }

  // With `guard` held: the outline standing in for `name` until the worker has
  // made it, queued now unless it already is.
  std::shared_ptr<AudioClip> queueLocked(const std::string& name, const ClipMaker& maker) {
    // Repeated requests share one outline and one ClipInMaking, and the name is queued once.
    auto it = placeholders.find(name);
    if (it != placeholders.end()) return it->second;
    auto stand = named(maker.outline(), name);
    stand->inMaking = std::make_shared<ClipInMaking>();
    placeholders.emplace(name, stand);
    queue.push_back(name);
    // The thread starts with the first queued clip, and waits for `guard` until the caller lets go
    // of it.
    if (!worker.joinable()) worker = std::thread([this] { work(); });
    wake.notify_one();
    return stand;
  }

  void work() {
    std::unique_lock lock(guard);
    for (;;) {
      wake.wait(lock, [&] { return stopping || !queue.empty(); });
      if (stopping) return;
      std::string name = std::move(queue.front());
      queue.pop_front();
      auto maker = makers.find(name);
      auto stand = placeholders.find(name);
      if (maker == makers.end() || stand == placeholders.end()) continue;
      // Both are copied while the lock is held, because the maker may be replaced while the lock
      // is released for the slow work below.
      std::function<AudioClip()> make = maker->second.make;
      std::shared_ptr<ClipInMaking> pending = stand->second->inMaking;
      busy = true;
      lock.unlock();
      auto real = madeForDevice(make(), name);
      lock.lock();
      busy = false;
      // The clip enters the cache and its placeholder goes under one hold of `guard`, so no clip()
      // call can fall between the two and queue the name again.
      made[name] = real;
      placeholders.erase(name);
      {
        // ClipInMaking has its own mutex, so holders of the outline can poll ready() without
        // contending for the library's lock.
        std::lock_guard done(pending->guard);
        pending->made = real;
      }
      if (queue.empty()) idle.notify_all();
    }
  }
};

ClipLibrary& library() {
  static ClipLibrary lib;
  return lib;
}

}  // namespace

bool ClipInMaking::ready() const {
  std::lock_guard lock(guard);
  return made != nullptr;
}

std::shared_ptr<AudioClip> ClipInMaking::clip() const {
  std::lock_guard lock(guard);
  return made;
}

void setClipSynthesis(std::optional<ClipSynthesis> mode) {
  ClipLibrary& lib = library();
  std::lock_guard lock(lib.guard);
  lib.mode = mode;
}

ClipSynthesis clipSynthesis() {
  ClipLibrary& lib = library();
  std::lock_guard lock(lib.guard);
  return lib.modeNow();
}

void prepareClipsAhead(const std::vector<std::string>& names) {
  ClipLibrary& lib = library();
  std::lock_guard lock(lib.guard);
  // In the other modes there is no worker to prepare for, so the call does nothing.
  if (lib.modeNow() != ClipSynthesis::ahead) return;
  for (const std::string& name : names) {
    auto maker = lib.makers.find(name);
    if (maker == lib.makers.end() || !maker->second.ahead || lib.made.count(name)) continue;
    lib.queueLocked(name, maker->second);
  }
}

void waitForClipWorker() {
  ClipLibrary& lib = library();
  std::unique_lock lock(lib.guard);
  // `busy` covers the clip already taken off the queue but not yet finished; an empty queue alone
  // would end the wait too early.
  lib.idle.wait(lock, [&] { return lib.queue.empty() && !lib.busy; });
}

void registerClipMaker(std::string name, ClipMaker maker) {
  ClipLibrary& lib = library();
  std::lock_guard lock(lib.guard);
  // Clips from a former maker leave the caches so the next request uses the new one; whoever holds
  // an old clip keeps it through the shared_ptr.
  lib.made.erase(name);
  lib.outlines.erase(name);
  lib.makers[std::move(name)] = std::move(maker);
}

bool hasClipMaker(std::string_view name) {
  ClipLibrary& lib = library();
  std::lock_guard lock(lib.guard);
  return lib.makers.find(name) != lib.makers.end();
}

// Goes round the mode and the caches: each call makes a fresh, full clip on the caller's thread,
// with the lock released while the maker runs. An unknown name gives nullptr.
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
  // Nobody hears a headless run or one without a sound device: the clip's outline.
  const ClipSynthesis mode = lib.modeNow();
  const bool outline = mode == ClipSynthesis::outlines;
  auto& cache = outline ? lib.outlines : lib.made;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  // Makers not marked `ahead` run below on the caller's thread with `guard` held, so they must not
  // call back into the library: the mutex is not recursive.
  if (mode == ClipSynthesis::ahead && maker->second.ahead)
    return lib.queueLocked(std::string(name), maker->second);
  auto c = outline ? named(maker->second.outline(), name)
                   : mode == ClipSynthesis::ahead ? madeForDevice(maker->second.make(), name)
                                                  : named(maker->second.make(), name);
  cache.emplace(std::string(name), c);
  return c;
}

size_t dropUnusedCachedClips() {
  ClipLibrary& lib = library();
  std::lock_guard lock(lib.guard);
  size_t freed = 0;
  for (auto* cache : {&lib.made, &lib.outlines}) {
    for (auto it = cache->begin(); it != cache->end();) {
      // The cache's own reference is the only one: no source or device buffer holds it.
      if (it->second.use_count() > 1) {
        ++it;
        continue;
      }
      // Counted before the erase, which destroys the clip. A dropped clip is made again when next
      // asked for.
      freed += it->second->sampleBytes();
      it = cache->erase(it);
    }
  }
  return freed;
}

size_t dropUnusedSongs() {
  ClipLibrary& lib = library();
  std::lock_guard lock(lib.guard);
  // Songs are dropped only where the worker can make them again; in inline mode the next clip()
  // call would have to do so on its caller's thread.
  if (lib.modeNow() != ClipSynthesis::ahead) return 0;
  size_t freed = 0;
  for (auto it = lib.made.begin(); it != lib.made.end();) {
    auto maker = lib.makers.find(it->first);
    const bool song = maker != lib.makers.end() && maker->second.ahead;
    // A count above one means someone outside the cache still holds the clip.
    if (!song || it->second.use_count() > 1) {
      ++it;
      continue;
    }
    freed += it->second->sampleBytes();
    it = lib.made.erase(it);
  }
  return freed;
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
  // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36. 1000
  // samples are 2000 data bytes, and this field holds 2036.
  putLe(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  putLe(out, 16, 4);  // fmt chunk size
  putLe(out, 1, 2);   // PCM
  putLe(out, 1, 2);   // mono
  putLe(out, rate, 4);
  putLe(out, rate * 2, 4);  // bytes per second
  putLe(out, 2, 2);         // block align
  putLe(out, 16, 2);        // bits per sample
  out.write("data", 4);
  putLe(out, dataBytes, 4);
  // Going through uint16_t keeps the two's complement bits: -1 is written as ff ff.
  for (int16_t s : pcm) putLe(out, static_cast<uint16_t>(s), 2);
  if (!out) {
    logError("audio: writing ", path, " failed");
    return false;
  }
  return true;
}

}  // namespace bl
