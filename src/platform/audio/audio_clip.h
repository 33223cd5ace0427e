#pragma once
/// Audio clips: mono sample data made in code (no sound files ship with the game).
///
/// The engine keeps the mechanism: named makers, registered by the game, and a
/// cache of the clips made from them. The game's catalogue of songs and effects
/// lives in src/sounds/.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

struct ClipInMaking;

/// A mono clip of float samples in -1..1, or of the same as 16-bit PCM: a clip
/// made for a sound device keeps only that (the device is fed 16-bit anyway), at
/// half the memory of the floats: the songs are minutes of samples.
struct AudioClip {
  std::string name;            ///< readable name, e.g. "EngineLoop"
  int sampleRate = 44100;      ///< samples per second
  std::vector<float> samples;  ///< mono, -1..1; empty once kept as `pcm`
  std::vector<int16_t> pcm;    ///< mono 16-bit, set by keepAsPcm16 instead of `samples`
  bool loopable = false;       ///< made to be played with loop on
  /// Length of a clip made without samples: headless runs hear nothing, so they
  /// skip synthesising music and keep only its timing.
  double silentLength = 0.0;
  /// Set while the real clip is still being made on the clip worker: this one
  /// is its outline (name, length, loop flag) and the audio system swaps in
  /// the real clip once it is ready (see ClipMaker::ahead).
  std::shared_ptr<ClipInMaking> inMaking;

  /// Samples held, whichever form they are in.
  size_t frameCount() const { return pcm.empty() ? samples.size() : pcm.size(); }
  /// Bytes of samples held.
  size_t sampleBytes() const { return samples.size() * sizeof(float) + pcm.size() * sizeof(int16_t); }
  /// Length in seconds.
  double length() const {
    if (frameCount() == 0) return silentLength;
    return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0.0;
  }
  /// The samples as signed 16-bit PCM (for upload to the device, WAV export).
  std::vector<int16_t> toPcm16() const;
  /// Converts the float samples to `pcm` and frees them.
  void keepAsPcm16();
};

/// How one named clip is made. `make` synthesises its samples; `outline` gives
/// its name, length and loop flag without the cost, for headless runs (which
/// hear nothing): no samples, only the length (AudioClip::silentLength) and the
/// loop flag, so they still play, end and loop on time.
struct ClipMaker {
  std::function<AudioClip()> make;
  std::function<AudioClip()> outline;
  /// Long to make (music): with a sound device it is made on a worker thread,
  /// ahead of need or when first asked for, never on the frame loop.
  bool ahead = false;
};

/// A clip being made on the clip worker; `ready()` turns true once, from the
/// worker, and `clip()` then holds the real clip.
struct ClipInMaking {
  bool ready() const;
  std::shared_ptr<AudioClip> clip() const;

  mutable std::mutex guard;
  std::shared_ptr<AudioClip> made;
};

/// How clips are made in this run: `outlines` when nobody can hear them
/// (headless, or no sound device opened: music is never synthesised),
/// `inline` when asked for (loopback tests), `ahead` with a device (the
/// makers marked `ahead` go to the worker). The audio system sets it; unset
/// (nullopt) it follows Application::headless(): outlines or inline.
enum class ClipSynthesis { outlines, inlineMake, ahead };
void setClipSynthesis(std::optional<ClipSynthesis> mode);
ClipSynthesis clipSynthesis();
/// Queues these clips for the worker (in order, skipping those made or
/// queued); only with ClipSynthesis::ahead, and only makers marked `ahead`.
void prepareClipsAhead(const std::vector<std::string>& names);
/// Blocks until the worker has nothing left (tests).
void waitForClipWorker();

/// Registers the maker of the clip called `name` (the game registers its
/// catalogue; the engine holds no clips of its own). A second registration
/// of a name replaces the first and forgets the clip made from it.
void registerClipMaker(std::string name, ClipMaker maker);
/// True when a maker is registered for `name`.
bool hasClipMaker(std::string_view name);
/// The clip called `name`, made on first call and cached, so two callers share
/// one clip; in a headless run its outline. Never null: an unknown name is a
/// programmer mistake (asserts) and reads as an empty clip of that name.
std::shared_ptr<AudioClip> clip(std::string_view name);
/// Forgets the cached clips nobody else holds (low memory): they are made
/// again when next asked for. Returns the bytes of samples freed.
size_t dropUnusedCachedClips();
/// Forgets the made songs (clips of `ahead` makers) nobody else holds, with a
/// sound device only (ClipSynthesis::ahead): each is minutes of samples and is
/// made again on the worker when a scene next asks for it. The bytes freed.
size_t dropUnusedSongs();
/// Synthesises a fresh, uncached copy (tests, WAV export); null for an unknown name.
std::shared_ptr<AudioClip> synthesizeClip(std::string_view name);

/// Writes the clip as a 16-bit mono WAV file; false (and a log line) on failure.
bool writeWavFile(const AudioClip& clip, const std::string& path);

}  // namespace bl
