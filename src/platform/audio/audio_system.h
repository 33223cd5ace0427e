#pragma once
/// AudioSystem: connects AudioSources and the AudioListener to a sound backend.
///
/// Backends: OpenAL Soft on the default device; a silent backend (headless runs,
/// or no device: one log line) that keeps the same isPlaying()/time() behaviour
/// in game time; and an OpenAL loopback device whose output tests render with
/// render(). lateFrame() starts/pauses/stops voices, moves 3D sources, places the
/// listener and ends finished one-shots. Sources of objects queued for removal
/// make no sound, so a duplicate removed in its creation step is never heard.
/// Objects kept with Engine::dontDestroyOnLoad keep their sources playing.
/// While the app is in the background (Application's life-cycle events) every
/// voice is held where it was and nothing is heard; back in the foreground
/// each goes on from there. On low memory the clips and device buffers no
/// source holds are dropped (made again when next played).
#include <memory>
#include <vector>

#include "platform/core/engine_system.h"

namespace bl {

class Engine;
class AudioSource;
class AudioBackend;

class AudioSystem : public EngineSystem {
 public:
  /// Where the sound goes.
  enum class Backend { Silent, OpenAL, Loopback };

  /// Installs audio on `engine`: silent when headless or when no device opens.
  /// Installing twice keeps the first system.
  static void install(Engine& engine, bool headless);
  /// Installs audio on an OpenAL loopback device (tests); falls back to silent
  /// (with a log line) when the loopback extension is missing.
  static AudioSystem& installLoopback(Engine& engine, int sampleRate = 44100);
  /// Removes the engine's audio system (no-op when none).
  static void uninstall(Engine& engine);
  /// The engine's audio system, or nullptr.
  static AudioSystem* of(Engine& engine);

  ~AudioSystem() override;
  /// Applies this frame's source and listener state to the backend.
  void lateFrame() override;

  /// The backend in use.
  Backend backend() const { return kind_; }
  /// Loopback only: renders `frames` stereo frames of the current mix
  /// (interleaved float L R); empty for other backends.
  std::vector<float> render(int frames);
  /// Sample rate of the output in Hz.
  int sampleRate() const;

  /// Called by AudioSource when it stops being live or goes away.
  void release(AudioSource& source);
  /// Holds every voice and silences the output (true), or lets them go on.
  void setSuspended(bool suspended);
  bool suspended() const { return suspended_; }
  /// Drops the device buffers and cached clips no source holds; the bytes freed.
  size_t dropUnusedClips();
  /// Lets go of the songs no source holds, in the cache and on the device
  /// (lateFrame does it twice a second): the menu keeps only its own song.
  void releaseUnusedSongs();

 private:
  struct Voices;
  AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend, Backend kind);
  static AudioSystem& create(Engine& engine, std::unique_ptr<AudioBackend> backend, Backend kind);
  void syncSource(AudioSource& source, float dt);

  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  Backend kind_;
  std::unique_ptr<Voices> voices_;
  bool suspended_ = false;
  int appEventListener_ = -1;
  int memoryTrimmer_ = -1;
  int framesToSongSweep_ = 0;
};

}  // namespace bl
