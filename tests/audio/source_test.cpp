// Audio sources on the silent backend: the same play/stop/pause/time rules as on
// a device, in game time, so headless races behave like real ones.
#include <gtest/gtest.h>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "sounds/game_clips.h"
#include "platform/audio/audio_system.h"
#include "platform/core/application.h"
#include "support/engine_fixture.h"

namespace bl {
namespace {

// Fixture without a sound device: playback positions move with engine frames, so runFor() and
// frames() decide how far a sound has come.
class SilentAudio : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AudioSystem::install(*engine, /*headless=*/true);
    engine->createObject("Ears").addComponent<AudioListener>();
  }
  // One-shot unless asked otherwise, and not started.
  AudioSource& makeSource(ClipId id, bool loop = false) {
    auto& src = engine->createObject("Speaker").addComponent<AudioSource>(clip(id), loop);
    return src;
  }
};

TEST_F(SilentAudio, HeadlessInstallIsSilentAndOnlyOnce) {
  AudioSystem* first = AudioSystem::of(*engine);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->backend(), AudioSystem::Backend::Silent);
  // The second install must keep the existing system. Comparing pointers shows that it was not
  // replaced.
  AudioSystem::install(*engine, true);
  EXPECT_EQ(AudioSystem::of(*engine), first);
}

// Pitch scales the playing speed, so the time a sound lasts is its length divided by the pitch: a
// 1 s clip takes 0.5 s at pitch 2 and 2 s at pitch 0.5.
TEST_F(SilentAudio, OneShotEndsAfterItsLengthInGameTime) {
  struct Case {
    float pitch;
    double expectedLength;
  };
  const double length = clip(ClipId::StartSound)->length();
  for (Case c : {Case{1.0f, length}, Case{2.0f, length / 2}, Case{0.5f, length * 2}}) {
    SCOPED_TRACE(c.pitch);
    AudioSource& src = makeSource(ClipId::StartSound);
    src.setPitch(c.pitch);
    src.play();
    EXPECT_TRUE(src.isPlaying());
    // Looks 0.05 s before the expected end, then 0.05 s after it. For an expected 2.0 s the checks
    // fall at 1.95 and 2.05.
    runFor(c.expectedLength - 0.05);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_GT(src.time(), 0.0);
    runFor(0.1);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(src.time(), 0.0);
    // And it plays again from the start when asked.
    src.play();
    frames(1);
    EXPECT_TRUE(src.isPlaying());
  }
}

TEST_F(SilentAudio, HeadlessMusicWithoutSamplesStillPlaysForItsLength) {
  // Headless runs keep only the music's timing; pause and finish logic reads
  // isPlaying, so it must behave as on a device.
  Application::setHeadless(true);
  // The headless flag has to be on while the clip is fetched, since that decides whether samples
  // are made. It is global, so it goes off again at once.
  AudioSource& src = makeSource(ClipId::FinishMusic);
  Application::setHeadless(false);
  // Guards the premise: with samples in the clip the rest would pass without testing anything new.
  ASSERT_TRUE(src.clip()->samples.empty());
  src.play();
  frames(1);
  EXPECT_TRUE(src.isPlaying());
  runFor(src.clip()->length() + 0.1);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(SilentAudio, LoopKeepsPlayingAndWrapsItsTime) {
  AudioSource& src = makeSource(ClipId::EngineLoop, /*loop=*/true);
  const double length = src.clip()->length();
  src.play();
  // Three and a half passes end in the middle of one, away from the wrap, where rounding could
  // decide the outcome.
  runFor(length * 3.5);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_GE(src.time(), 0.0);
  EXPECT_LT(src.time(), length);
  // Switching the loop off lets the current pass run out.
  src.setLoop(false);
  // At most one full length is left of the current pass, so this is enough wherever it stood.
  runFor(length + 0.05);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(SilentAudio, PauseHoldsThePlaceAndUnPauseContinuesFromIt) {
  AudioSource& src = makeSource(ClipId::LevelMusicWinter, true);
  src.play();
  runFor(1.0);
  src.pause();
  // The position is read after a frame has run with the pause in force, so that the exact
  // comparison below starts from a settled value.
  frames(1);
  const double held = src.time();
  EXPECT_GT(held, 0.9);
  EXPECT_FALSE(src.isPlaying());
  EXPECT_TRUE(src.isPaused());
  runFor(2.0);
  // Exact equality on purpose: even a small drift for each paused frame would show after two
  // seconds.
  EXPECT_DOUBLE_EQ(src.time(), held);
  src.unPause();
  EXPECT_TRUE(src.isPlaying());
  runFor(0.5);
  EXPECT_NEAR(src.time(), held + 0.5, 0.05);
  src.stop();
  EXPECT_FALSE(src.isPlaying());
  EXPECT_EQ(src.time(), 0.0);
  src.unPause();  // nothing to continue after a stop
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(SilentAudio, PlayRestartsFromTheBeginning) {
  AudioSource& src = makeSource(ClipId::LevelMusicSpring, true);
  src.play();
  runFor(2.0);
  src.play();
  frames(1);
  // A play() that merely carried on would leave the time near 2.
  EXPECT_LT(src.time(), 0.1);
}

TEST_F(SilentAudio, ZeroTimeScaleFreezesPlayback) {
  AudioSource& src = makeSource(ClipId::StartSound);
  src.play();
  frames(3);
  const double at = src.time();
  engine->setTimeScale(0.0f);
  frames(200);
  // Unlike pause(), a stopped game clock leaves the source reporting that it plays; just its
  // position stands still.
  EXPECT_TRUE(src.isPlaying());
  EXPECT_DOUBLE_EQ(src.time(), at);
}

TEST_F(SilentAudio, DisabledSourceNeitherPlaysNorReportsPlaying) {
  AudioSource& src = makeSource(ClipId::LevelMusicAutumn, true);
  src.setEnabled(false);
  // The request is dropped, not kept for later: enabling the source further down does not start
  // it.
  src.play();
  EXPECT_FALSE(src.isPlaying());
  frames(5);
  EXPECT_FALSE(src.isPlaying());
  EXPECT_EQ(src.time(), 0.0);

  src.setEnabled(true);
  EXPECT_FALSE(src.isPlaying()) << "enabling alone does not play without playOnAwake";
  src.play();
  frames(5);
  src.setEnabled(false);
  EXPECT_FALSE(src.isPlaying()) << "switching a playing source off stops it";
  src.setEnabled(true);
  frames(5);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(SilentAudio, PlayOnAwakeStartsWhenTheSourceBecomesLive) {
  GameObject& holder = engine->createObject("Holder");
  // Inactive before the source is added, so that adding it cannot start the sound yet.
  holder.setActive(false);
  auto& src = holder.addComponent<AudioSource>(clip(ClipId::MenuMusic), true, true);
  EXPECT_FALSE(src.isPlaying());
  holder.setActive(true);
  EXPECT_TRUE(src.isPlaying());
  holder.setActive(false);
  EXPECT_FALSE(src.isPlaying());
  // Playing on awake is not a one-time event: it happens again when the object is switched back
  // on.
  holder.setActive(true);
  EXPECT_TRUE(src.isPlaying());
}

TEST_F(SilentAudio, SourceWithoutClipIgnoresPlay) {
  auto& src = engine->createObject("Empty").addComponent<AudioSource>();
  src.play();
  frames(2);
  EXPECT_FALSE(src.isPlaying());
  src.setClip(clip(ClipId::Crash));
  src.play();
  EXPECT_TRUE(src.isPlaying());
  src.setClip(clip(ClipId::Explosion));
  EXPECT_FALSE(src.isPlaying()) << "a new clip stops the old one";
}

TEST_F(SilentAudio, SettersClampToTheirRanges) {
  AudioSource& src = makeSource(ClipId::Nitro);
  src.setVolume(3.0f);
  EXPECT_EQ(src.volume(), 1.0f);
  src.setVolume(-1.0f);
  EXPECT_EQ(src.volume(), 0.0f);
  // At pitch zero the position would not advance and a one-shot would never end, so the setter has
  // to keep it positive.
  src.setPitch(0.0f);
  EXPECT_GT(src.pitch(), 0.0f);
  src.setSpatialBlend(2.0f);
  EXPECT_EQ(src.spatialBlend(), 1.0f);
  src.setMaxDistance(50.0f);
  // Puts the minimum above the maximum. The test leaves open which of the two gives way, as long
  // as their order holds.
  src.setMinDistance(80.0f);
  EXPECT_GE(src.maxDistance(), src.minDistance());
}

TEST_F(SilentAudio, SourceKeptAcrossSceneChangesPlaysOn) {
  GameObject& music = engine->createObject("MenuMusic");
  engine->dontDestroyOnLoad(music);
  auto& kept = music.addComponent<AudioSource>(clip(ClipId::MenuMusic), true, true);
  auto* lost = &makeSource(ClipId::LevelMusicSummer, true);
  lost->play();
  // The token outlives the source and tells whether it is gone. After the scene change the pointer
  // itself must not be used.
  auto lostToken = lost->lifeToken();
  runFor(1.0);
  const double before = kept.time();
  sceneTable().setName(1, "Elsewhere");
  engine->loadSceneNow(1);
  runFor(1.0);
  EXPECT_TRUE(kept.isPlaying());
  EXPECT_NEAR(kept.time(), before + 1.0, 0.05) << "the music did not restart";
  // A count of one means that the test's own copy is the last one left.
  EXPECT_EQ(lostToken.use_count(), 1) << "the scene's own source went with its scene";
}

// Destroys the engine with its system still installed and a source playing. A new engine may get
// the same address, so an entry left under the old one would show up as a system at the start of
// the next round.
TEST(AudioSystemLifetime, EngineGoneWithoutUninstallLeavesNothingBehind) {
  for (int round = 0; round < 3; ++round) {
    auto engine = std::make_unique<Engine>();
    EXPECT_EQ(AudioSystem::of(*engine), nullptr);
    AudioSystem::install(*engine, true);
    ASSERT_NE(AudioSystem::of(*engine), nullptr);
    auto& src = engine->createObject("S").addComponent<AudioSource>(clip(ClipId::Crash));
    src.play();
    engine->frame(0.1f);
  }
}

// The source outlives the system that drove it: it must go on reporting that it plays with no
// system, and still do so once a new one is installed.
TEST(AudioSystemLifetime, UninstallLeavesSourcesWorkingSilently) {
  Engine engine;
  AudioSystem::install(engine, true);
  auto& src = engine.createObject("S").addComponent<AudioSource>(clip(ClipId::EngineLoop), true);
  src.play();
  engine.frame(0.02f);
  AudioSystem::uninstall(engine);
  EXPECT_EQ(AudioSystem::of(engine), nullptr);
  engine.frame(0.02f);
  EXPECT_TRUE(src.isPlaying());
  AudioSystem::install(engine, true);
  engine.frame(0.02f);
  EXPECT_TRUE(src.isPlaying());
}

}  // namespace
}  // namespace bl
