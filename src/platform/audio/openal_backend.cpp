// OpenAL Soft output, on the default device or on a loopback device for tests.
// Sources are placed listener-relative by the system, so the listener here only
// carries the overall gain.
#include <AL/efx.h>

#include <unordered_map>

#include "platform/audio/audio_backend.h"
#include "platform/audio/openal_library.h"
#include "platform/core/log.h"

namespace bl {

namespace {

using audio_detail::oal;

// Plays clips through OpenAL, where a voice is an OpenAL source name and 0 means no voice. It owns
// the device and context it is given and frees them in its destructor. Each clip is uploaded once
// into a device buffer, shared by the voices that play it.
class OpenALBackend final : public AudioBackend {
 public:
  OpenALBackend(ALCdevice* device, ALCcontext* context, int rate, bool loopback)
      : device_(device), context_(context), rate_(rate), loopback_(loopback) {
    // OpenAL calls act on whichever context is current, so the methods that touch voices or
    // buffers select this one first.
    makeCurrent();
    // Gain is the reference distance divided by the distance, with the distance held between the
    // two limits. With minDistance 5 and maxDistance 500, a source at 20 m gets 5/20 = 0.25, and
    // beyond 500 m it stays at 0.01.
    oal().alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    oal().alDopplerFactor(0.0f);  // cars are fast; Doppler on every engine sounds seasick
  }

  // The order matters: OpenAL refuses to delete a buffer still attached to a source, so sources go
  // before buffers, and the context is released before it is destroyed and its device closed.
  ~OpenALBackend() override {
    makeCurrent();
    for (auto& [v, clipRef] : playing_) oal().alSourceStop(v);
    for (auto& [v, clipRef] : playing_) oal().alSourcei(v, AL_BUFFER, 0);
    for (ALuint v : allVoices_) oal().alDeleteSources(1, &v);
    for (auto& [clipPtr, entry] : buffers_) oal().alDeleteBuffers(1, &entry.buffer);
    oal().alcMakeContextCurrent(nullptr);
    oal().alcDestroyContext(context_);
    oal().alcCloseDevice(device_);
  }

  int sampleRate() const override { return rate_; }

  Voice createVoice() override {
    makeCurrent();
    ALuint v = 0;
    // Clears any older error, so the check below speaks only for alGenSources.
    oal().alGetError();
    oal().alGenSources(1, &v);
    if (oal().alGetError() != AL_NO_ERROR) return 0;
    // Positions then count from the listener, which is what the system's toListenerSpace()
    // delivers.
    oal().alSourcei(v, AL_SOURCE_RELATIVE, AL_TRUE);
    allVoices_.push_back(v);
    return v;
  }

  void destroyVoice(Voice v) override {
    makeCurrent();
    oal().alSourceStop(v);
    oal().alSourcei(v, AL_BUFFER, 0);
    oal().alDeleteSources(1, &v);
    playing_.erase(v);
    std::erase(allVoices_, v);
  }

  void start(Voice v, const std::shared_ptr<AudioClip>& clip, const VoiceParams& p) override {
    makeCurrent();
    // OpenAL rejects a buffer change on a source that is playing or paused, so the voice is
    // stopped first.
    oal().alSourceStop(v);
    oal().alSourcei(v, AL_BUFFER, static_cast<ALint>(bufferFor(clip)));
    // This strong reference keeps the clip alive while it plays, and so keeps its weak buffer
    // entry from expiring.
    playing_[v] = clip;
    // Set before playing, so the first mixed samples already have the right gain and place.
    update(v, p);
    oal().alSourceRewind(v);
    oal().alSourcePlay(v);
  }

  void update(Voice v, const VoiceParams& p) override {
    makeCurrent();
    oal().alSourcef(v, AL_GAIN, p.gain);
    oal().alSourcef(v, AL_PITCH, p.pitch);
    oal().alSourcei(v, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    oal().alSource3f(v, AL_POSITION, p.position.x, p.position.y, p.position.z);
    oal().alSourcef(v, AL_REFERENCE_DISTANCE, p.minDistance);
    oal().alSourcef(v, AL_MAX_DISTANCE, p.maxDistance);
  }

  void pause(Voice v) override {
    makeCurrent();
    oal().alSourcePause(v);
  }
  void resume(Voice v) override {
    makeCurrent();
    ALint state = 0;
    oal().alGetSourcei(v, AL_SOURCE_STATE, &state);
    // alSourcePlay on a source that is already playing would restart it from the beginning, so
    // only a paused one is continued.
    if (state == AL_PAUSED) oal().alSourcePlay(v);
  }
  void stop(Voice v) override {
    makeCurrent();
    oal().alSourceStop(v);
    // Rewinding leaves the source in its initial state instead of AL_STOPPED, the state finished()
    // looks for.
    oal().alSourceRewind(v);
    playing_.erase(v);
  }
  bool finished(Voice v) override {
    makeCurrent();
    if (!playing_.count(v)) return false;
    ALint state = 0;
    oal().alGetSourcei(v, AL_SOURCE_STATE, &state);
    // OpenAL reaches this state by itself when a non-looping buffer runs out; a looping source
    // does not get there.
    return state == AL_STOPPED;
  }
  double offset(Voice v) override {
    makeCurrent();
    ALfloat seconds = 0.0f;
    oal().alGetSourcef(v, AL_SEC_OFFSET, &seconds);
    return seconds;
  }
  void setListenerGain(float gain) override {
    makeCurrent();
    oal().alListenerf(AL_GAIN, gain);
  }

  // Goes by the voices, not by who holds the clip: a clip still cached but absent from `playing_`
  // loses its buffer, and bufferFor() uploads it again at the next start.
  size_t dropUnusedBuffers() override {
    makeCurrent();
    // A stopped voice still has its last buffer attached, which would make the delete fail.
    for (ALuint v : allVoices_)
      if (!playing_.count(v)) oal().alSourcei(v, AL_BUFFER, 0);
    size_t freed = 0;
    for (auto it = buffers_.begin(); it != buffers_.end();) {
      bool inUse = false;
      for (auto& [v, clip] : playing_) inUse = inUse || clip.get() == it->first;
      if (inUse) {
        ++it;
        continue;
      }
      oal().alDeleteBuffers(1, &it->second.buffer);
      freed += it->second.bytes;
      it = buffers_.erase(it);
    }
    return freed;
  }

  void releaseForgottenBuffers() override {
    bool any = false;
    // Looked at first, so a sweep with nothing to free makes no OpenAL calls.
    for (auto& [clip, entry] : buffers_) any = any || entry.clip.expired();
    if (!any) return;
    makeCurrent();
    // A stopped voice keeps its last buffer attached, which would make the delete fail.
    for (ALuint v : allVoices_)
      if (!playing_.count(v)) oal().alSourcei(v, AL_BUFFER, 0);
    for (auto it = buffers_.begin(); it != buffers_.end();) {
      // Unlike dropUnusedBuffers(), this spares a buffer as long as anyone still holds its clip.
      if (!it->second.clip.expired()) {
        ++it;
        continue;
      }
      oal().alDeleteBuffers(1, &it->second.buffer);
      it = buffers_.erase(it);
    }
  }

  std::vector<float> render(int frames) override {
    if (!loopback_ || frames <= 0) return {};
    makeCurrent();
    static auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        oal().alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    // Two floats per frame, left and right: 512 frames give 1024 values. They remain zero, which
    // is silence, if the render function cannot be found.
    std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
    if (renderSamples) renderSamples(device_, out.data(), frames);
    return out;
  }

 private:
  struct BufferEntry {
    // Weak, so a song let go by everyone leaves the device too; it still keeps
    // the address from being reused (the clip shares its control block).
    std::weak_ptr<AudioClip> clip;
    ALuint buffer = 0;
    size_t bytes = 0;
  };

  void makeCurrent() {
    if (oal().alcGetCurrentContext() != context_) oal().alcMakeContextCurrent(context_);
  }

  ALuint bufferFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    // The key is a bare address, so a match counts only while the clip it was stored for is still
    // alive.
    if (it != buffers_.end() && !it->second.clip.expired()) return it->second.buffer;
    // Deletes the expired entry's device buffer; overwriting the entry below without this would
    // lose its name and leak it. The sweep may erase `it`, which is not used again.
    if (it != buffers_.end()) releaseForgottenBuffers();
    ALuint buffer = 0;
    oal().alGenBuffers(1, &buffer);
    // A clip made for the device is 16-bit already: no converted copy of a song.
    std::vector<int16_t> converted;
    if (clip->pcm.empty()) converted = clip->toPcm16();
    const std::vector<int16_t>& pcm = clip->pcm.empty() ? converted : clip->pcm;
    // alBufferData copies the samples, so `converted` may go at the end of this method. The size
    // is in bytes: 44100 samples make 88200.
    oal().alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                       clip->sampleRate);
    buffers_[clip.get()] = BufferEntry{clip, buffer, pcm.size() * sizeof(int16_t)};
    return buffer;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  int rate_;
  bool loopback_;
  std::vector<ALuint> allVoices_;
  std::unordered_map<ALuint, std::shared_ptr<AudioClip>> playing_;
  std::unordered_map<const AudioClip*, BufferEntry> buffers_;
};

}  // namespace

// Null at any failed step, after closing what was opened, which lets install() fall back to
// silence.
std::unique_ptr<AudioBackend> makeOpenALBackend() {
  if (!audio_detail::loadOpenAl()) return nullptr;
  ALCdevice* device = oal().alcOpenDevice(nullptr);
  if (!device) return nullptr;
  // No effect sends (the game uses none): OpenAL Soft sizes every voice's
  // mixing state for its sends up front.
  const ALCint attrs[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
  ALCcontext* context = oal().alcCreateContext(device, attrs);
  if (!context) {
    oal().alcCloseDevice(device);
    return nullptr;
  }
  // Stands if the query leaves it untouched; otherwise the device's real rate replaces it.
  ALCint rate = 44100;
  oal().alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
  oal().alcMakeContextCurrent(context);
  return std::make_unique<OpenALBackend>(device, context, rate, false);
}

// A loopback device plays to no hardware: its mix advances only when render() asks for frames.
std::unique_ptr<AudioBackend> makeLoopbackBackend(int sampleRate) {
  if (!audio_detail::loadOpenAl()) return nullptr;
  if (!oal().alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
  auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      oal().alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  if (!openLoopback) return nullptr;
  ALCdevice* device = openLoopback(nullptr);
  if (!device) return nullptr;
  // render() relies on this format: stereo floats match the two values it allocates per frame.
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                          ALC_STEREO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,
                          ALC_FLOAT_SOFT,
                          ALC_FREQUENCY,
                          sampleRate,
                          0};
  ALCcontext* context = oal().alcCreateContext(device, attrs);
  if (!context) {
    oal().alcCloseDevice(device);
    return nullptr;
  }
  oal().alcMakeContextCurrent(context);
  return std::make_unique<OpenALBackend>(device, context, sampleRate, true);
}

}  // namespace bl
