/*
 * Once per frame, carries what the live sources and the first listener ask for over to voices of
 * the sound backend, then copies playback time and endings back into the sources. Calls on a
 * source only change its own state; lateFrame() compares that state with a record per source and
 * starts, updates, pauses or stops the voice where the two differ. The engine's registry entry
 * supplies both lists and holds the pointer by which of() finds the system. Records are keyed by
 * source address, so release() must run before a source goes away.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <unordered_map>

#include <glm/gtc/quaternion.hpp>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_registry.h"
#include "platform/audio/audio_source.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/memory_trim.h"

namespace bl {

namespace {

// The system lives in a component on a hidden object that survives scene
// changes, so it goes away with its engine even when nobody uninstalls it.
class AudioSystemAnchor final : public Component {
 public:
  std::unique_ptr<AudioSystem> system;

 protected:
  // ~AudioSystem calls back into the engine to unregister, so it must run while the engine can
  // still take that call. After uninstall() the pointer is already empty and this does nothing.
  void onDestroy() override { system.reset(); }
};

constexpr const char* kAnchorName = "AudioSystem";

}  // namespace

struct AudioSystem::Voices {
  // What the backend was last told about one source. Voice 0 means none has been obtained yet;
  // `serial` is the source's startSerial_ at the last start, so a mismatch means play() was called
  // since.
  struct Record {
    AudioBackend::Voice voice = 0;
    uint64_t serial = 0;
    bool started = false;
    bool paused = false;
  };
  std::unordered_map<const AudioSource*, Record> bySource;
  bool warnedNoVoice = false;
};

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend, Backend kind)
    : engine_(engine), backend_(std::move(backend)), kind_(kind), voices_(std::make_unique<Voices>()) {
  audio_detail::engineAudio(engine_).system = this;
  engine_.addSystem(this);
  // This callback and the trimmer below capture `this`, so the destructor must remove both.
  appEventListener_ = Application::addAppEventListener([this](AppEvent e) {
    if (leavesTheScreen(e)) setSuspended(true);
    if (e == AppEvent::DidEnterForeground) setSuspended(false);
  });
  memoryTrimmer_ = addMemoryTrimmer("audio clips", [this] { return dropUnusedClips(); });
  // The app may have left the screen before this system was listening, so the present state is
  // asked for once.
  if (Application::inBackground()) setSuspended(true);
}

AudioSystem::~AudioSystem() {
  Application::removeAppEventListener(appEventListener_);
  removeMemoryTrimmer(memoryTrimmer_);
  engine_.removeSystem(this);
  for (auto& [source, rec] : voices_->bySource)
    if (rec.voice) backend_->destroyVoice(rec.voice);
  voices_->bySource.clear();
  // Cleared before pruning, since an entry is dropped only when nothing is left in it.
  if (auto* entry = audio_detail::findEngineAudio(engine_)) entry->system = nullptr;
  audio_detail::pruneEngineAudio(engine_);
}

AudioSystem* AudioSystem::of(Engine& engine) {
  auto* entry = audio_detail::findEngineAudio(engine);
  return entry ? entry->system : nullptr;
}

AudioSystem& AudioSystem::create(Engine& engine, std::unique_ptr<AudioBackend> backend, Backend kind) {
  GameObject& holder = engine.createObject(kAnchorName);
  engine.dontDestroyOnLoad(holder);
  auto& anchor = holder.addComponent<AudioSystemAnchor>();
  anchor.system.reset(new AudioSystem(engine, std::move(backend), kind));
  return *anchor.system;
}

void AudioSystem::install(Engine& engine, bool headless) {
  if (of(engine)) return;
  if (headless) {
    setClipSynthesis(std::nullopt);
    create(engine, makeSilentBackend(), Backend::Silent);
    return;
  }
  if (auto backend = makeOpenALBackend()) {
    // Long clips (music) are made on a worker, never on the frame loop.
    setClipSynthesis(ClipSynthesis::ahead);
    create(engine, std::move(backend), Backend::OpenAL);
    logInfo("audio: OpenAL device open");
    return;
  }
  logWarning("audio: no sound device could be opened; running silent");
  // Nobody can hear the music: it is never synthesised, only timed.
  setClipSynthesis(ClipSynthesis::outlines);
  create(engine, makeSilentBackend(), Backend::Silent);
}

AudioSystem& AudioSystem::installLoopback(Engine& engine, int sampleRate) {
  // Unlike install(), this replaces a system that is already there.
  uninstall(engine);
  setClipSynthesis(std::nullopt);
  if (auto backend = makeLoopbackBackend(sampleRate))
    return create(engine, std::move(backend), Backend::Loopback);
  logWarning("audio: loopback device unavailable; running silent");
  return create(engine, makeSilentBackend(), Backend::Silent);
}

void AudioSystem::uninstall(Engine& engine) {
  AudioSystem* system = of(engine);
  if (!system) return;
  for (GameObject* o : engine.allObjects()) {
    if (o->name() != kAnchorName) continue;
    auto* anchor = o->getComponent<AudioSystemAnchor>();
    // The name proves nothing, as another object may bear it; only the anchor that owns this very
    // system counts.
    if (!anchor || anchor->system.get() != system) continue;
    // Reset now rather than left to onDestroy(), so of() returns null at once and
    // installLoopback() can create the next system straight away.
    anchor->system.reset();
    engine.destroy(*o);
    return;
  }
}

int AudioSystem::sampleRate() const { return backend_->sampleRate(); }

std::vector<float> AudioSystem::render(int frames) { return backend_->render(frames); }

void AudioSystem::release(AudioSource& source) {
  auto it = voices_->bySource.find(&source);
  if (it == voices_->bySource.end()) return;
  if (it->second.voice) backend_->destroyVoice(it->second.voice);
  voices_->bySource.erase(it);
}

// Coming back resumes the voices only: the listener gain stays at 0 until the next lateFrame()
// sets it.
void AudioSystem::setSuspended(bool suspended) {
  if (suspended == suspended_) return;
  suspended_ = suspended;
  // Voices the game itself paused stay paused either way.
  for (auto& [source, rec] : voices_->bySource) {
    if (!rec.voice || !rec.started || rec.paused) continue;
    if (suspended)
      backend_->pause(rec.voice);
    else
      backend_->resume(rec.voice);
  }
  if (suspended) backend_->setListenerGain(0.0f);  // at once: lateFrame may not run again for a while
}

size_t AudioSystem::dropUnusedClips() { return backend_->dropUnusedBuffers() + dropUnusedCachedClips(); }

void AudioSystem::releaseUnusedSongs() {
  // The device keeps its clips by weak reference, so a song's buffer can go only after the cache
  // has let the clip go. When the cache freed nothing, the device is not searched.
  if (dropUnusedSongs() > 0) backend_->releaseForgottenBuffers();
}

namespace {

struct ListenerPose {
  glm::vec3 position{0.0f};
  glm::quat inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool live = false;
};

// Game space is +Z ahead; OpenAL's listener looks down -Z.
glm::vec3 toListenerSpace(const ListenerPose& ear, glm::vec3 world) {
  // With an unrotated ear at (10, 0, 0), a sound at (13, 0, 5) is 3 to the right and 5 ahead:
  // local (3, 0, 5), returned as (3, 0, -5).
  glm::vec3 local = ear.inverseRotation * (world - ear.position);
  return {local.x, local.y, -local.z};
}

}  // namespace

void AudioSystem::lateFrame() {
  auto* entry = audio_detail::findEngineAudio(engine_);
  if (!entry) return;
  // In the background nothing moves on: sources started meanwhile start when the app is back.
  if (suspended_) return;
  backend_->advance(engine_.deltaTime());

  ListenerPose ear;
  if (!entry->listeners.empty()) {
    const Transform& t = entry->listeners.front()->transform();
    ear.position = t.position();
    ear.inverseRotation = glm::inverse(t.rotation());
    ear.live = true;
  }
  backend_->setListenerGain(ear.live ? AudioListener::masterVolume() : 0.0f);

  std::vector<AudioSource*> sources = entry->sources;  // release() may edit the list
  for (AudioSource* s : sources) {
    if (s->gameObject().destroyPending()) {
      release(*s);
      continue;
    }
    if (s->state_ == AudioSource::State::Stopped) {
      // Most sources sit stopped most of the time: no pose, no new voice record.
      auto it = voices_->bySource.find(s);
      // Clearing `started` means the backend is told once, not every frame; the voice itself is
      // kept for the next play().
      if (it != voices_->bySource.end() && it->second.started) {
        backend_->stop(it->second.voice);
        it->second.started = false;
      }
      continue;
    }
    VoiceParams p;
    p.gain = s->mute_ ? 0.0f : s->volume_;
    p.pitch = s->pitch_;
    p.loop = s->loop_;
    // The blend shrinks the offset from the ear: at 0 the source sits on the listener, so distance
    // and direction drop out; at 0.5 a source 20 m away is placed at 10 m.
    p.position = toListenerSpace(ear, s->transform().position()) * s->spatialBlend_;
    p.minDistance = s->minDistance_;
    p.maxDistance = s->maxDistance_;
    auto& rec = voices_->bySource[s];
    if (!s->clip_ || s->clip_->length() <= 0.0) {
      s->stop();
      continue;
    }
    if (s->clip_->inMaking) {
      // Still being made on the clip worker: the source starts once it is.
      std::shared_ptr<AudioClip> real = s->clip_->inMaking->clip();
      // The source stays in its state with its position unmoved, and is looked at again next
      // frame.
      if (!real) continue;
      // Assigned directly, because setClip() would stop the source.
      s->clip_ = std::move(real);
    }
    if (!rec.voice) rec.voice = backend_->createVoice();
    if (!rec.voice) {
      if (!voices_->warnedNoVoice) logWarning("audio: out of voices; some sounds are dropped");
      voices_->warnedNoVoice = true;
      // A one-shot would come too late to be of use, so it is dropped; a loop stays playing and
      // asks for a voice again next frame.
      if (!s->loop_) s->stop();
      continue;
    }
    bool wantPaused = s->state_ == AudioSource::State::Paused;
    // play() on a source already playing leaves its state as it was, so only the serial shows the
    // restart: recorded 3, now 4, start again.
    if (rec.serial != s->startSerial_ || !rec.started) {
      backend_->start(rec.voice, s->clip_, p);
      rec.serial = s->startSerial_;
      rec.started = true;
      rec.paused = false;
    } else {
      backend_->update(rec.voice, p);
    }
    // Compared after the start, so a source played and paused within one frame is started and then
    // held near its beginning.
    if (wantPaused && !rec.paused) backend_->pause(rec.voice);
    if (!wantPaused && rec.paused) backend_->resume(rec.voice);
    rec.paused = wantPaused;

    if (backend_->finished(rec.voice)) {
      s->stop();
      // The voice has ended by itself, so the stopped branch need not stop it next frame.
      rec.started = false;
    } else {
      s->position_ = backend_->offset(rec.voice);
    }
  }
  // The counter begins at 0, so the first frame sweeps and then every 30th; frames spent suspended
  // return earlier and do not count.
  if (--framesToSongSweep_ <= 0) {
    framesToSongSweep_ = 30;
    releaseUnusedSongs();
  }
}

}  // namespace bl
