#pragma once
/// AudioSource: plays one clip from a scene object.
///
/// Commands take effect at once for isPlaying()/time(); the sound itself starts,
/// pauses and stops in the AudioSystem's lateFrame of the same frame. A source
/// sounds only while it is live (enabled and its object active): switching it off
/// or deactivating its object stops it, and play() on a source that is not live
/// is ignored, so isPlaying() reports false for a disabled source. Switching it
/// back on plays again when playOnAwake is set. A non-looping clip stops by itself
/// after its length (scaled by pitch); isPlaying() is false from then on.
/// "The first audio source on this object" is gameObject().getComponent<AudioSource>(0),
/// "the second" getComponent<AudioSource>(1).
#include <cstdint>
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace bl {

class AudioSystem;

class AudioSource : public Component {
 public:
  /// A source with no clip yet.
  AudioSource() = default;
  /// A source with this clip (convenience for scene builders).
  explicit AudioSource(std::shared_ptr<AudioClip> clip, bool loop = false, bool playOnAwake = false);
  ~AudioSource() override;  ///< leaves the engine's source list

  /// The clip to play; changing it stops the source.
  void setClip(std::shared_ptr<AudioClip> clip);
  /// The clip, or null.
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }

  /// Plays the clip from its start (restarts when already playing); ignored when
  /// the source is not live or has no clip.
  void play();
  /// Stops and rewinds.
  void stop();
  /// Holds the playback position; unPause() continues from there.
  void pause();
  /// Continues a paused source where it was.
  void unPause();
  /// Playing now: started, not paused, not stopped, not finished, and live.
  bool isPlaying() const;
  /// Paused by pause() and not stopped since.
  bool isPaused() const { return state_ == State::Paused; }
  /// Playback position in seconds of the clip (0 when stopped).
  double time() const { return position_; }

  /// Loop the clip until stopped.
  void setLoop(bool loop) { loop_ = loop; }
  bool loop() const { return loop_; }
  /// Volume 0..1 (clamped).
  void setVolume(float volume);
  float volume() const { return volume_; }
  /// Playback speed and pitch factor (1 = as made), clamped to 0.05..4.
  void setPitch(float pitch);
  float pitch() const { return pitch_; }
  /// 0 = 2D (same loudness everywhere), 1 = 3D at the object's position; clamped 0..1.
  void setSpatialBlend(float blend);
  float spatialBlend() const { return spatialBlend_; }
  /// 3D: full volume within this distance (metres).
  void setMinDistance(float metres);
  float minDistance() const { return minDistance_; }
  /// 3D: no further fading beyond this distance (metres).
  void setMaxDistance(float metres);
  float maxDistance() const { return maxDistance_; }
  /// Start playing when the source becomes live.
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }
  bool playOnAwake() const { return playOnAwake_; }
  /// Silences the source while it keeps playing (time goes on).
  void setMute(bool mute) { mute_ = mute; }
  bool mute() const { return mute_; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class AudioSystem;
  enum class State { Stopped, Playing, Paused };
  std::shared_ptr<AudioClip> clip_;
  State state_ = State::Stopped;
  double position_ = 0.0;
  uint64_t startSerial_ = 0;  // bumped by every play(), so the system restarts the voice
  bool loop_ = false;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  float spatialBlend_ = 0.0f;
  float minDistance_ = 1.0f;
  float maxDistance_ = 500.0f;
  bool playOnAwake_ = false;
  bool mute_ = false;
  bool registered_ = false;  // in the engine's list of live sources
};

}  // namespace bl
