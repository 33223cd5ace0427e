// Real mixing through OpenAL Soft's loopback device: what the player would hear.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "sounds/game_clips.h"
#include "platform/audio/audio_system.h"
#include "platform/core/application.h"
#include "support/engine_fixture.h"

namespace bl {
namespace {

// Any device this process opens is the null device, never a real sound card.
const bool kNullDriver = (setenv("ALSOFT_DRIVERS", "null", 0), true);

// Loudness of one stretch of output as the root mean square of each channel, which hear() fills
// in. A full-scale signal gives at most 1.
struct Level {
  double left = 0.0, right = 0.0;
  // Averages the power of the two channels, not their amplitudes. With left 0.2 and right 0 it
  // gives sqrt(0.5 * 0.04), about 0.14, and with 0.2 on both sides it gives 0.2.
  double both() const { return std::sqrt(0.5 * (left * left + right * right)); }
};

class LoopbackAudio : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    system = &AudioSystem::installLoopback(*engine);
    // The skip returns from this SetUp before the listener exists, so ears and listener stay null.
    // The test body does not run then, but TearDown still does.
    if (system->backend() != AudioSystem::Backend::Loopback)
      GTEST_SKIP() << "OpenAL Soft loopback is not available";
    ears = &engine->createObject("Ears");
    listener = &ears->addComponent<AudioListener>();
  }

  void TearDown() override {
    if (Application::inBackground()) Application::sendAppEvent(AppEvent::DidEnterForeground);
    EngineTest::TearDown();
  }

  // Loops, so that the sound cannot run out while a test measures it. The source is not started
  // here; the tests call play() themselves.
  AudioSource& makeSource(ClipId id, glm::vec3 at = {0, 0, 0}) {
    GameObject& o = engine->createObject("Speaker");
    o.transform().setPosition(at);
    auto& src = o.addComponent<AudioSource>(clip(id), /*loop=*/true);
    return src;
  }

  // One engine frame (which hands the state to OpenAL), then the next 0.1 s of output.
  Level hear(double seconds = 0.1) {
    engine->frame(1.0f / 60.0f);
    return levelOf(system->render(static_cast<int>(seconds * system->sampleRate())));
  }
  static Level levelOf(const std::vector<float>& mix) {
    Level l;
    for (size_t i = 0; i + 1 < mix.size(); i += 2) {
      l.left += mix[i] * mix[i];
      l.right += mix[i + 1] * mix[i + 1];
    }
    const double frames = mix.size() / 2.0;
    l.left = std::sqrt(l.left / frames);
    l.right = std::sqrt(l.right / frames);
    return l;
  }

  AudioSystem* system = nullptr;
  GameObject* ears = nullptr;
  AudioListener* listener = nullptr;
};

// Upper bound for silence, not exact zero: an RMS of 0.0001 is 80 dB below full scale and a
// hundredth of the 0.01 that most tests ask of an audible loop.
constexpr double kSilent = 1e-4;

TEST_F(LoopbackAudio, PlayingSourceIsLouderThanAStoppedOne) {
  AudioSource& src = makeSource(ClipId::EngineLoop);
  EXPECT_LT(hear().both(), kSilent);
  src.play();
  const double playing = hear().both();
  EXPECT_GT(playing, 0.01);
  src.stop();
  // The block right after a change is thrown away, since the old sound may still fade out in it.
  // The next block is the one measured, here and in the tests below.
  hear();
  EXPECT_LT(hear().both(), kSilent);
}

TEST_F(LoopbackAudio, DisabledListenerSilencesEverythingUntilBack) {
  AudioSource& src = makeSource(ClipId::EngineLoop);
  src.play();
  ASSERT_GT(hear().both(), 0.01);
  listener->setEnabled(false);
  hear();
  EXPECT_LT(hear().both(), kSilent);
  EXPECT_TRUE(src.isPlaying()) << "the pause mutes; it does not stop the sources";
  listener->setEnabled(true);
  hear();
  EXPECT_GT(hear().both(), 0.01);
  // Switches off the object instead of the component. The listener was enabled again just before,
  // so this silence can come from the object alone.
  ears->setActive(false);  // the camera carrying the listener switched off
  hear();
  EXPECT_LT(hear().both(), kSilent);
}

// Runs the same loud-then-silent check for several ways of quieting a source. The lambdas capture
// nothing, which lets them convert to the plain function pointer in Case.
TEST_F(LoopbackAudio, SilentWaysToHaveASource) {
  struct Case {
    const char* what;
    void (*apply)(AudioSource&);
  };
  const Case cases[] = {
      {"disabled", [](AudioSource& s) { s.setEnabled(false); }},
      {"object inactive", [](AudioSource& s) { s.gameObject().setActive(false); }},
      {"muted", [](AudioSource& s) { s.setMute(true); }},
      {"volume zero", [](AudioSource& s) { s.setVolume(0.0f); }},
      {"paused", [](AudioSource& s) { s.pause(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioSource& src = makeSource(ClipId::EngineLoop);
    src.play();
    ASSERT_GT(hear().both(), 0.01);
    c.apply(src);
    hear();
    EXPECT_LT(hear().both(), kSilent);
    // The old source must be gone before the next round, or its sound could pass for the new
    // one's. The hear() after it runs the frame that carries out the removal.
    bl::destroy(src.gameObject());
    hear();
  }
}

TEST_F(LoopbackAudio, DisabledSourceAskedToPlayStaysSilent) {
  AudioSource& src = makeSource(ClipId::EngineLoop);
  src.setEnabled(false);
  src.play();
  hear();
  EXPECT_LT(hear().both(), kSilent);
}

TEST_F(LoopbackAudio, PauseAndResumeContinueWhereTheyWere) {
  AudioSource& src = makeSource(ClipId::LevelMusicWinter);
  src.play();
  hear(0.5);
  // hear() renders after its engine frame, so a further frame without output lets the source take
  // up the position reached at the end of the block.
  hear(0.0);
  const double before = src.time();
  EXPECT_NEAR(before, 0.5, 0.05);
  src.pause();
  hear(1.0);
  hear(0.0);
  EXPECT_NEAR(src.time(), before, 0.02) << "time moved while paused";
  src.unPause();
  hear(0.25);
  hear(0.0);
  // Had the song run on during the pause, it would stand near 1.75 (0.5 + 1.0 + 0.25) instead of
  // 0.75.
  EXPECT_NEAR(src.time(), before + 0.25, 0.05);
}

TEST_F(LoopbackAudio, OneShotEndsAndReportsNotPlaying) {
  AudioSource& src = makeSource(ClipId::CountdownTick);
  // makeSource() builds looping sources, and a loop would never end by itself.
  src.setLoop(false);
  src.play();
  EXPECT_GT(hear(0.05).both(), 0.001);
  // 0.05 s has already been rendered, so a further full length is sure to run past the end.
  hear(src.clip()->length());
  hear(0.0);
  EXPECT_FALSE(src.isPlaying());
  EXPECT_LT(hear().both(), kSilent);
}

// Asks for a factor of two between the channels, enough to tell the sides apart without fixing the
// exact panning.
TEST_F(LoopbackAudio, ThreeDSourceSitsOnTheSideItIsOn) {
  // The listener looks along +Z; +X is to its right.
  AudioSource& src = makeSource(ClipId::EngineLoop, {6, 0, 0});
  src.setSpatialBlend(1.0f);
  src.play();
  hear();
  Level onRight = hear();
  EXPECT_GT(onRight.right, 2.0 * onRight.left);
  ears->transform().setEulerAngles({0, 180, 0});  // turn round: now it is on the left
  hear();
  Level onLeft = hear();
  EXPECT_GT(onLeft.left, 2.0 * onLeft.right);
}

TEST_F(LoopbackAudio, ThreeDSourceFadesWithDistanceButTwoDDoesNot) {
  AudioSource& src = makeSource(ClipId::EngineLoop, {0, 0, 2});
  src.setSpatialBlend(1.0f);
  // The source stands exactly at its minimum distance, so the first level is the one without any
  // fading. That makes it the right reference for the 2D level at the end, where the source is
  // still 40 away.
  src.setMinDistance(2.0f);
  src.play();
  hear();
  const double near = hear().both();
  src.transform().setPosition({0, 0, 40});
  hear();
  const double far = hear().both();
  EXPECT_LT(far, near * 0.2);
  src.setSpatialBlend(0.0f);
  hear();
  EXPECT_NEAR(hear().both(), near, near * 0.15);
}

// The source is built to play on awake, so it may already have started when its object is
// destroyed. The first frame has to take it out of the mix again.
TEST_F(LoopbackAudio, DuplicateRemovedInItsFirstFrameLeavesNothingPlaying) {
  // A second menu-music object that finds the first and removes itself at once.
  GameObject& dup = engine->createObject("MenuMusic");
  dup.addComponent<AudioSource>(clip(ClipId::MenuMusic), true, true);
  bl::destroy(dup);
  EXPECT_LT(hear().both(), kSilent);
}

TEST_F(LoopbackAudio, KeptSourcePlaysOnThroughASceneChange) {
  GameObject& music = engine->createObject("MenuMusic");
  engine->dontDestroyOnLoad(music);
  // The listener has to survive the scene change too, or the last check would hear silence even
  // with the music playing.
  engine->dontDestroyOnLoad(*ears);
  auto& src = music.addComponent<AudioSource>(clip(ClipId::MenuMusic), true, true);
  hear(1.0);
  sceneTable().setName(2, "Elsewhere");
  engine->loadScene(2);
  hear(0.5);
  hear(0.0);
  EXPECT_TRUE(src.isPlaying());
  // 1.0 s before the change plus 0.5 s after it. Music restarted by the change would stand near
  // 0.5.
  EXPECT_NEAR(src.time(), 1.5, 0.05);
  EXPECT_GT(hear().both(), 0.005);
}

TEST(OpenALDevice, InstallOnTheNullDeviceUsesOpenAL) {
  // The constant is true by its comma expression; what matters is that setenv ran before main. Its
  // last argument, 0, leaves a driver choice already in the environment alone.
  ASSERT_TRUE(kNullDriver);
  Engine engine;
  AudioSystem::install(engine, /*headless=*/false);
  ASSERT_NE(AudioSystem::of(engine), nullptr);
  // The null driver counts as a device; either way the game must run on.
  EXPECT_NE(AudioSystem::of(engine)->backend(), AudioSystem::Backend::Loopback);
  auto& src = engine.createObject("S").addComponent<AudioSource>(clip(ClipId::Crash));
  src.play();
  engine.frame(0.02f);
  EXPECT_TRUE(src.isPlaying());
}

}  // namespace
}  // namespace bl

namespace bl {
namespace {

// Songs take long to make: with a sound device they are made on the clip
// worker, the source waits silent and starts once the song is there; with no
// device a song is never made at all.
class ClipWorker : public LoopbackAudio {
 protected:
  void SetUp() override {
    LoopbackAudio::SetUp();
    made = std::make_shared<std::atomic<int>>(0);
    held = std::make_shared<std::atomic<bool>>(false);
    ClipMaker maker;
    maker.ahead = true;
    auto counter = made;
    auto hold = held;
    maker.make = [counter, hold] {
      // A test that looks at a song while it is in making holds the worker.
      while (*hold) std::this_thread::yield();
      ++*counter;
      AudioClip c;
      c.samples.resize(44100);
      for (size_t i = 0; i < c.samples.size(); ++i) c.samples[i] = 0.5f * std::sin(0.06f * float(i));
      c.loopable = true;
      return c;
    };
    maker.outline = [] {
      AudioClip c;
      c.silentLength = 1.0;
      c.loopable = true;
      return c;
    };
    registerClipMaker("TestSong", maker);
  }
  void TearDown() override {
    waitForClipWorker();
    setClipSynthesis(std::nullopt);
    registerClipMaker("TestSong", {});
    LoopbackAudio::TearDown();
  }
  std::shared_ptr<std::atomic<int>> made;
  std::shared_ptr<std::atomic<bool>> held;
};

TEST_F(ClipWorker, SongMadeAheadPlaysOnceReadyAndIsMadeOnce) {
  setClipSynthesis(ClipSynthesis::ahead);
  *held = true;  // a loaded machine could finish the song between two looks
  std::shared_ptr<AudioClip> first = clip("TestSong");
  const bool inMaking = first->inMaking != nullptr;
  const double outlineLength = first->length();
  const bool shared = clip("TestSong") == first;
  *held = false;
  ASSERT_TRUE(inMaking) << "asked for on the frame loop, the song is not made there";
  EXPECT_DOUBLE_EQ(outlineLength, 1.0) << "its outline already has the song's length";
  EXPECT_TRUE(shared) << "a second caller shares the song in making";

  GameObject& o = engine->createObject("Speaker");
  auto& src = o.addComponent<AudioSource>(first, true);
  src.play();
  waitForClipWorker();
  EXPECT_TRUE(first->inMaking->ready());
  hear();
  EXPECT_GT(hear().both(), 0.05) << "the source started once the song was made";
  EXPECT_EQ(src.clip()->frameCount(), 44100u);
  EXPECT_TRUE(src.clip()->samples.empty()) << "made for the device, the song is kept in 16 bits only";
  EXPECT_EQ(clip("TestSong"), src.clip()) << "later callers get the made song";
  prepareClipsAhead({"TestSong"});
  waitForClipWorker();
  EXPECT_EQ(made->load(), 1) << "made once per run";
}

// A song sits in memory only while a source holds it: a paused one stays
// (the menu's, through a race), one nobody holds leaves the cache and the
// device, and is made again when a scene next asks for it.
TEST_F(ClipWorker, ASongIsHeldOnlyWhileASourceHoldsIt) {
  setClipSynthesis(ClipSynthesis::ahead);
  GameObject& o = engine->createObject("Speaker");
  auto& src = o.addComponent<AudioSource>(clip("TestSong"), true);
  src.play();
  waitForClipWorker();
  hear();
  std::weak_ptr<AudioClip> song = src.clip();
  ASSERT_FALSE(song.lock()->inMaking) << "the made song, not its outline";
  src.pause();
  hear();
  system->releaseUnusedSongs();
  EXPECT_FALSE(song.expired()) << "a paused song is kept";
  src.unPause();
  EXPECT_GT(hear().both(), 0.05) << "and goes on";

  engine->destroy(o);
  hear();
  system->releaseUnusedSongs();
  EXPECT_TRUE(song.expired()) << "nobody holds it: gone from the cache and the device";
  EXPECT_TRUE(clip("TestSong")->inMaking) << "asked for again, it is made again";
  waitForClipWorker();
  EXPECT_EQ(made->load(), 2);
}

TEST_F(ClipWorker, WithoutASoundDeviceASongIsNeverMade) {
  setClipSynthesis(ClipSynthesis::outlines);
  prepareClipsAhead({"TestSong"});
  std::shared_ptr<AudioClip> c = clip("TestSong");
  // Without this wait a count of zero could just mean that a job had not run yet.
  waitForClipWorker();
  EXPECT_FALSE(c->inMaking);
  EXPECT_TRUE(c->samples.empty());
  EXPECT_DOUBLE_EQ(c->length(), 1.0) << "it still lasts as long, for whatever waits on it";
  EXPECT_EQ(made->load(), 0);
}

}  // namespace
}  // namespace bl

namespace bl {
namespace {

// A phone sent to the background hears nothing from the game, and each sound
// goes on from where it was once the game is back, not from its start; one the
// game had paused itself stays paused.
TEST_F(LoopbackAudio, TheBackgroundHoldsEverySoundWhereItWas) {
  AudioSource& song = makeSource(ClipId::EngineLoop);
  AudioSource& held = makeSource(ClipId::MachineGunLoop);
  song.play();
  held.play();
  hear();
  held.pause();
  ASSERT_GT(hear().both(), 0.01);
  const double at = song.time();
  Application::sendAppEvent(AppEvent::WillEnterBackground);
  EXPECT_LT(levelOf(system->render(4410)).both(), kSilent) << "silent before another frame";
  for (int i = 0; i < 10; ++i) EXPECT_LT(hear().both(), kSilent);
  Application::sendAppEvent(AppEvent::DidEnterForeground);
  EXPECT_GT(hear().both(), 0.01);
  EXPECT_NEAR(song.time(), at, 0.3) << "a second in the background did not move it on";
  EXPECT_TRUE(held.isPaused());
}

// Low memory drops the clips nothing holds; a playing one stays as it is.
TEST_F(LoopbackAudio, LowMemoryDropsOnlyTheClipsNobodyHolds) {
  AudioSource& playing = makeSource(ClipId::EngineLoop);
  playing.play();
  hear();
  std::weak_ptr<AudioClip> unheld = clip(ClipId::Crash);
  std::shared_ptr<AudioClip> inUse = clip(ClipId::EngineLoop);
  ASSERT_FALSE(unheld.expired()) << "cached";
  EXPECT_GT(system->dropUnusedClips(), 0u);
  EXPECT_TRUE(unheld.expired());
  EXPECT_EQ(clip(ClipId::EngineLoop), inUse);
  EXPECT_GT(hear().both(), 0.01);
  EXPECT_GT(clip(ClipId::Crash)->samples.size(), 0u) << "made again when asked for";
}

}  // namespace
}  // namespace bl
