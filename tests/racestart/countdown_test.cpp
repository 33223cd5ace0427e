// The race start as the player sees it: the countdown texts, the tick and start
// sounds, the level music and the release, on the scaled game clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "shared/store_keys.h"
#include "sounds/game_clips.h"
#include "platform/audio/audio_system.h"
#include "platform/store/prefs.h"
#include "platform/ui/text.h"
#include "race/countdown.h"
#include "support/engine_fixture.h"

namespace bl {
namespace {

constexpr double kFrame = 1.0 / 60.0;

/// One moment of the start: what happened, at what game time.
struct Event {
  double time;
  std::string what;
};

/// A countdown with every object it drives, and a probe that writes down each
/// visible change frame by frame.
class CountdownTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AudioSystem::install(*engine, true);
  }
  void TearDown() override {
    AudioSystem::uninstall(*engine);
    EngineTest::TearDown();
  }

  void build() {
    GameObject& label = engine->createObject("CountDownObject");
    label.addComponent<Text>();
    label.setActive(false);
    GameObject& tick = engine->createObject("GetReady");
    GameObject& go = engine->createObject("GoAudio");
    GameObject& music = engine->createObject("LevelMusic");
    GameObject& bodies = engine->createObject("CarsBodiesChangeObject");
    bodies.setActive(false);
    GameObject& release = engine->createObject("CarActiveManager");
    release.setActive(false);
    GameObject& camera = engine->createObject("FirstCamera");
    GameObject& cube = engine->createObject("LastCube");
    cube.setActive(false);

    countdown = &engine->createObject("Countdown").addComponent<Countdown>();
    countdown->CountDownObject = &label;
    countdown->GetReady = &tick.addComponent<AudioSource>(clip(ClipId::CountdownTick));
    countdown->GoAudio = &go.addComponent<AudioSource>(clip(ClipId::StartSound));
    countdown->LevelMusic = &music.addComponent<AudioSource>(clip(ClipId::LevelMusicWinter), true);
    countdown->CarBodiesChangeObject = &bodies;
    countdown->CarActiveManager = &release;
    countdown->firstCamera = &camera;
    countdown->lastCube = &cube;
  }

  /// Runs frames and records every change of the label, the objects and sounds.
  std::vector<Event> record(double seconds) {
    std::vector<Event> events;
    std::string shown;
    std::map<std::string, bool> active;
    std::map<std::string, bool> playing;
    double end = engine->time() + seconds;
    while (engine->time() < end) {
      engine->frame(static_cast<float>(kFrame));
      double t = engine->time();
      GameObject* label = countdown->CountDownObject.get();
      std::string now = label->activeSelf() ? label->getComponent<Text>()->text() : "";
      if (now != shown) events.push_back({t, now.empty() ? "label hidden" : "label " + now});
      shown = now;
      for (auto& [name, ref] :
           std::map<std::string, GameObject*>{{"bodies", countdown->CarBodiesChangeObject.get()},
                                              {"release", countdown->CarActiveManager.get()},
                                              {"camera", countdown->firstCamera.get()},
                                              {"cube", countdown->lastCube.get()}}) {
        bool a = ref->activeSelf();
        if (!active.count(name)) active[name] = (name == "camera");
        if (a != active[name]) events.push_back({t, name + (a ? " on" : " off")});
        active[name] = a;
      }
      for (auto& [name, src] : std::map<std::string, AudioSource*>{{"tick", countdown->GetReady.get()},
                                                                   {"go", countdown->GoAudio.get()},
                                                                   {"music", countdown->LevelMusic.get()}}) {
        // A play restarts the clip, so a fresh start reads as a position near 0.
        bool fresh = src->isPlaying() && src->time() < kFrame * 1.5;
        if (fresh && !playing[name]) events.push_back({t, name + " plays"});
        playing[name] = fresh;
      }
    }
    return events;
  }

  static std::vector<std::string> whatOnly(const std::vector<Event>& events) {
    std::vector<std::string> out;
    for (auto& e : events) out.push_back(e.what);
    return out;
  }

  Countdown* countdown = nullptr;
};

double firstTime(const std::vector<Event>& events, const std::string& what) {
  for (auto& e : events)
    if (e.what == what) return e.time;
  return -1.0;
}

TEST_F(CountdownTest, TimelineWithSoundAndMusicOn) {
  build();
  auto events = record(6.0);
  // The countdown starts at its creation, in the first frame.
  const double t0 = kFrame;
  const std::vector<std::pair<std::string, double>> expected = {
      {"bodies on", 0.5},  {"label 3", 0.5},     {"label 2", 1.5},      {"label 1", 2.5},
      {"camera off", 3.5}, {"label Go!", 3.5},   {"label hidden", 4.5}, {"cube on", 4.5},
      {"release on", 4.5}, {"music plays", 4.5}, {"go plays", 4.5}};
  for (auto& [what, at] : expected) {
    double t = firstTime(events, what);
    ASSERT_GE(t, 0.0) << what << " never happened";
    EXPECT_NEAR(t - t0, at, kFrame + 1e-6) << what;
  }
  // One tick with each of the four texts, none after them.
  int ticks = 0;
  for (auto& e : events)
    if (e.what == "tick plays") {
      ++ticks;
      EXPECT_LT(e.time - t0, 3.5 + kFrame);
    }
  EXPECT_EQ(ticks, 4);
  // The release comes one second after "Go!", not with it.
  EXPECT_NEAR(firstTime(events, "release on") - firstTime(events, "label Go!"), 1.0, 1e-6);
  EXPECT_TRUE(Countdown::isSoundOn);
  EXPECT_TRUE(countdown->musicOn());
}

// Both switches are stored inverted (0 = on); anything but 0 is off. The static
// is set afresh each race, so a race after switching sound off is silent even
// though the previous race left the flag on.
TEST_F(CountdownTest, SoundAndMusicSwitches) {
  struct Case {
    int storedSound, storedMusic;
    bool flagBefore;
    bool ticks, go, music;
  };
  const Case cases[] = {
      {0, 0, false, true, true, true},
      {1, 0, true, false, false, true},
      {0, 1, false, true, true, false},
      {7, -1, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "isSoundOn=" << c.storedSound << " isMusicOn=" << c.storedMusic);
    AudioSystem::uninstall(*engine);
    engine.reset();
    engine = std::make_unique<Engine>();
    AudioSystem::install(*engine, true);
    Prefs::setInt(keys::IsSoundOn, c.storedSound);
    Prefs::setInt(keys::IsMusicOn, c.storedMusic);
    Countdown::isSoundOn = c.flagBefore;
    build();
    auto what = whatOnly(record(5.0));
    auto has = [&](const std::string& w) { return std::count(what.begin(), what.end(), w) > 0; };
    EXPECT_EQ(has("tick plays"), c.ticks);
    EXPECT_EQ(has("go plays"), c.go);
    EXPECT_EQ(has("music plays"), c.music);
    EXPECT_EQ(Countdown::isSoundOn, c.ticks);
    // The texts and the release never depend on the switches.
    EXPECT_TRUE(has("label Go!"));
    EXPECT_TRUE(has("release on"));
  }
}

TEST_F(CountdownTest, PauseHoldsTheCountdown) {
  build();
  auto before = record(1.0);
  ASSERT_GE(firstTime(before, "label 3"), 0.0);
  engine->setTimeScale(0.0f);
  // Ten seconds of frames while paused: nothing moves on.
  for (int i = 0; i < 600; ++i) engine->frame(static_cast<float>(kFrame));
  EXPECT_EQ(countdown->CountDownObject->getComponent<Text>()->text(), "3");
  EXPECT_FALSE(countdown->CarActiveManager->activeSelf());
  engine->setTimeScale(1.0f);
  auto after = record(4.0);
  // Game time stood still, so the remaining steps keep their game-time offsets.
  EXPECT_NEAR(firstTime(after, "label 2") - kFrame, 1.5, kFrame + 1e-6);
  EXPECT_NEAR(firstTime(after, "release on") - kFrame, 4.5, kFrame + 1e-6);
}

}  // namespace
}  // namespace bl
