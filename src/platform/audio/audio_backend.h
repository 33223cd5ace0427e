#pragma once
// The sound output behind AudioSystem: OpenAL (device or loopback) or silent.
// A voice plays one clip; the system gives it listener-relative parameters.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/audio_clip.h"

namespace bl {

struct VoiceParams {
  float gain = 1.0f;  // source volume, mute applied
  float pitch = 1.0f;
  bool loop = false;
  glm::vec3 position{0.0f};  // listener space, OpenAL axes (-Z ahead), metres
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
};

class AudioBackend {
 public:
  using Voice = uint32_t;  // 0 = no voice
  virtual ~AudioBackend() = default;
  virtual int sampleRate() const = 0;
  /// A new voice, or 0 when the output has none left.
  virtual Voice createVoice() = 0;
  virtual void destroyVoice(Voice v) = 0;
  /// Plays the clip on the voice from its start.
  virtual void start(Voice v, const std::shared_ptr<AudioClip>& clip, const VoiceParams& p) = 0;
  virtual void update(Voice v, const VoiceParams& p) = 0;
  virtual void pause(Voice v) = 0;
  virtual void resume(Voice v) = 0;
  virtual void stop(Voice v) = 0;
  /// A non-looping clip has reached its end.
  virtual bool finished(Voice v) = 0;
  /// Playback position in seconds of the clip.
  virtual double offset(Voice v) = 0;
  /// Gain of everything heard (0 while no listener is live).
  virtual void setListenerGain(float gain) = 0;
  /// Moves the backend's own clock on by `gameDt` seconds (silent backend).
  virtual void advance(float /*gameDt*/) {}
  /// Frees the device copies of clips no voice is playing or holding paused;
  /// the bytes freed (low memory).
  virtual size_t dropUnusedBuffers() { return 0; }
  /// Deletes the device buffers of clips that no longer exist (a device keeps
  /// no clip alive by itself).
  virtual void releaseForgottenBuffers() {}
  /// Loopback: the next `frames` stereo frames; others: empty.
  virtual std::vector<float> render(int /*frames*/) { return {}; }
};

/// A backend that plays nothing but keeps playback time in game time.
std::unique_ptr<AudioBackend> makeSilentBackend();
/// OpenAL on the default device; nullptr when no device opens.
std::unique_ptr<AudioBackend> makeOpenALBackend();
/// OpenAL on a loopback device (ALC_SOFT_loopback); nullptr when unavailable.
std::unique_ptr<AudioBackend> makeLoopbackBackend(int sampleRate);

}  // namespace bl
