// The silent backend: no output, but each voice keeps time in game seconds so
// headless runs see one-shots end and pauses hold exactly as with a device.
#include <cmath>

#include "platform/audio/audio_backend.h"

namespace bl {

namespace {

// Keeps a clock per voice instead of making sound. A Voice is its slot index plus one, which
// leaves 0 free to mean no voice, and slots of destroyed voices are handed out again.
class SilentBackend final : public AudioBackend {
 public:
  int sampleRate() const override { return 44100; }

  Voice createVoice() override {
    for (size_t i = 0; i < voices_.size(); ++i)
      if (!voices_[i].inUse) {
        // Clears what the last user left, such as a finished flag that would end the new sound at
        // once.
        voices_[i] = VoiceState{};
        voices_[i].inUse = true;
        return static_cast<Voice>(i + 1);
      }
    voices_.push_back(VoiceState{});
    voices_.back().inUse = true;
    return static_cast<Voice>(voices_.size());
  }
  void destroyVoice(Voice v) override {
    if (auto* s = get(v)) s->inUse = false;
  }
  void start(Voice v, const std::shared_ptr<AudioClip>& clip, const VoiceParams& p) override {
    auto* s = get(v);
    if (!s) return;
    // A null clip counts as length 0 and finishes at the next advance(), even when looping.
    s->length = clip ? clip->length() : 0.0;
    s->offset = 0.0;
    s->playing = true;
    s->paused = false;
    s->finished = false;
    update(v, p);
  }
  void update(Voice v, const VoiceParams& p) override {
    if (auto* s = get(v)) {
      s->pitch = p.pitch;
      s->loop = p.loop;
    }
  }
  void pause(Voice v) override {
    if (auto* s = get(v)) s->paused = true;
  }
  void resume(Voice v) override {
    if (auto* s = get(v)) s->paused = false;
  }
  void stop(Voice v) override {
    if (auto* s = get(v)) {
      s->playing = false;
      s->offset = 0.0;
    }
  }
  bool finished(Voice v) override {
    auto* s = get(v);
    return s && s->finished;
  }
  double offset(Voice v) override {
    auto* s = get(v);
    return s ? s->offset : 0.0;
  }
  void setListenerGain(float) override {}

  void advance(float gameDt) override {
    for (auto& s : voices_) {
      if (!s.inUse || !s.playing || s.paused || s.finished) continue;
      // Pitch speeds up the clock too: half a second at pitch 2 moves one second through the clip.
      s.offset += static_cast<double>(gameDt) * s.pitch;
      if (s.offset < s.length) continue;
      if (s.loop && s.length > 0.0) {
        // Keeps the overshoot so loops stay in time: in a clip of 2.0 seconds, 2.3 becomes 0.3. A
        // step longer than the clip also wraps correctly.
        s.offset = std::fmod(s.offset, s.length);
      } else {
        s.offset = 0.0;
        s.playing = false;
        s.finished = true;
      }
    }
  }

 private:
  struct VoiceState {
    bool inUse = false;
    bool playing = false;
    bool paused = false;
    bool finished = false;
    bool loop = false;
    float pitch = 1.0f;
    double length = 0.0;
    double offset = 0.0;
  };
  VoiceState* get(Voice v) {
    // Zero, out-of-range and destroyed voices give null, which callers treat as nothing to do. The
    // pointer holds only until createVoice() grows the vector.
    return v >= 1 && v <= voices_.size() && voices_[v - 1].inUse ? &voices_[v - 1] : nullptr;
  }
  std::vector<VoiceState> voices_;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSilentBackend() { return std::make_unique<SilentBackend>(); }

}  // namespace bl
