// The settings screen: the inverted sound and music switches, the steering
// choice and the tilt sensitivity, and the one menu music object of a run.
#include "frontend/my_music_singleton_script.h"
#include "frontend/setting_script.h"
#include "shared/steering_settings.h"
#include "shared/store_keys.h"
#include "frontend_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/store/prefs.h"
#include "platform/ui/toggle.h"
#include "scenes/main_menu_scene.h"
#include "scenes/menu_scenes.h"

namespace bl::test {
namespace {

// Checks the settings from both ends: a value placed in the store must show on the toggles, their
// labels and the steering helpers, and a tap must come back as a stored value. The toggles are
// tested first in a small hand-wired setup, then in the real settings scene. The last test moves
// between real menu scenes with audio installed and follows one music object through them.
class Settings : public FrontendTest {
 protected:
  // Both toggles are assigned to the script before the step runs it. The handlers are attached by
  // then too, so one that fired while the state was being shown would write to the store, which
  // the caller's count check on an empty store would notice.
  SettingScript& screen(Toggle*& sound, Toggle*& music) {
    engine->loadSceneNow(3);
    sound = &engine->createObject("SoundToggle").addComponent<Toggle>();
    music = &engine->createObject("MusicToggle").addComponent<Toggle>();
    auto& s = engine->createObject("Settings").addComponent<SettingScript>();
    s.soundToggle = *sound;
    s.musicToggle = *music;
    // The handlers outlive this call, so they copy a Ref instead of capturing the local reference.
    Ref<SettingScript> ref(s);
    sound->onValueChanged += [ref](bool) { ref->soundToggleClicked(); };
    music->onValueChanged += [ref](bool) { ref->musicToggleClicked(); };
    step();
    return s;
  }
};

// Zero and a missing key both show as on; any other number, even 2 or -1, shows as off.
TEST_F(Settings, TogglesShowZeroAsOnAndStoreOnAsZero) {
  const struct {
    bool stored;
    int value;
    bool shownOn;
  } cases[] = {{false, 0, true}, {true, 0, true}, {true, 1, false}, {true, 2, false}, {true, -1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Prefs::clearAll();
    if (c.stored) {
      Prefs::setInt(keys::IsSoundOn, c.value);
      Prefs::setInt(keys::IsMusicOn, c.value);
    }
    Toggle *sound, *music;
    screen(sound, music);
    EXPECT_EQ(sound->isOn(), c.shownOn);
    EXPECT_EQ(music->isOn(), c.shownOn);
    EXPECT_EQ(Prefs::all().count(keys::IsSoundOn) > 0, c.stored) << "showing the state stores nothing";
    sound->activate();
    EXPECT_EQ(Prefs::getInt(keys::IsSoundOn), c.shownOn ? 1 : 0);
    // With no key stored getInt gives 0, so that case also expects 0 here.
    EXPECT_EQ(Prefs::getInt(keys::IsMusicOn), c.stored ? c.value : 0) << "the other switch is untouched";
    // Two taps return to the shown state but write plain values: a stored 2 shows off, the first
    // tap stores 0 and the second stores 1, not 2.
    music->activate();
    music->activate();
    EXPECT_EQ(Prefs::getInt(keys::IsMusicOn), c.shownOn ? 0 : 1);
  }
}

// The words beside each box say its state, from the store and after a tap.
TEST_F(Settings, SwitchLabelsSayTheState) {
  // The real scene is needed because the toggles made by screen() get no labels.
  sceneTable().setBuilder(3, [](Engine& e) { buildSettingsScene(e); });
  Prefs::setInt(keys::IsMusicOn, 1);
  engine->loadSceneNow(3);
  step(2);
  auto toggleNamed = [&](const char* name) {
    GameObject* o = engine->find(name);
    return o ? o->getComponent<Toggle>() : nullptr;
  };
  Toggle* sound = toggleNamed("SoundToggle");
  Toggle* music = toggleNamed("MusicToggle");
  ASSERT_TRUE(sound && music);
  ASSERT_TRUE(sound->targetLabel.get() && music->targetLabel.get());
  EXPECT_EQ(sound->targetLabel->text(), "On");
  EXPECT_EQ(music->targetLabel->text(), "Off");
  sound->activate();
  music->activate();
  EXPECT_EQ(sound->targetLabel->text(), "Off");
  EXPECT_EQ(music->targetLabel->text(), "On");
  EXPECT_EQ(Prefs::getInt(keys::IsSoundOn), 1);
  EXPECT_EQ(Prefs::getInt(keys::IsMusicOn), 0);
}

TEST_F(Settings, SteeringChoiceAndSensitivityStayInRange) {
  EXPECT_FALSE(steering::useButtons()) << "tilt by default";
  EXPECT_EQ(steering::sensitivityPercent(), 100);
  EXPECT_FLOAT_EQ(steering::sensitivityFactor(), 1.0f);
  steering::setUseButtons(true);
  EXPECT_TRUE(steering::useButtons());
  // The setter clamps to 50..200 and returns the value it kept, so 500 gives 200 and 10 gives 50.
  EXPECT_EQ(steering::setSensitivityPercent(500), 200);
  EXPECT_EQ(steering::setSensitivityPercent(10), 50);
  Prefs::setInt(keys::TiltSensitivity, 9999);  // a store written by hand
  // Writing through Prefs bypasses the setter's clamp, so the getter has to clamp as well.
  EXPECT_EQ(steering::sensitivityPercent(), 200);
  Prefs::setInt(keys::TiltSensitivity, 130);
  EXPECT_FLOAT_EQ(steering::sensitivityFactor(), 1.3f);
}

TEST_F(Settings, OneMenuMusicPlaysOnAcrossThreeReturnsToTheMainMenu) {
  // The instance is static and may still be set from an earlier test; clearing it lets this main
  // menu make its own.
  MyMusicSingletonScript::instance.reset();
  AudioSystem::install(*engine, true);
  sceneTable().setBuilder(0, [](Engine& e) { buildMainMenuScene(e); });
  sceneTable().setBuilder(3, [](Engine& e) { buildSettingsScene(e); });
  engine->loadSceneNow(0);
  step(2);
  GameObject* music = MyMusicSingletonScript::Instance();
  ASSERT_NE(music, nullptr);
  auto* source = music->getComponent<AudioSource>();
  ASSERT_TRUE(source->isPlaying());
  for (int visit = 0; visit < 3; ++visit) {
    engine->loadScene(3);
    step(10);
    engine->loadScene(0);
    step(10);
  }
  int musicObjects = 0;
  for (GameObject* o : engine->allObjects())
    if (o->name() == "MenuMusic") ++musicObjects;
  EXPECT_EQ(musicObjects, 1);
  EXPECT_EQ(MyMusicSingletonScript::Instance(), music);
  EXPECT_TRUE(source->isPlaying());
  // A tune restarted by the last return would have had only the final 10 of the loop's 60 steps to
  // play.
  EXPECT_GT(source->time(), 0.9) << "the tune plays on; it never restarted";

  // A race holds it still; back on a menu it goes on where it was.
  engine->loadSceneNow(7);
  step(2);
  EXPECT_TRUE(source->isPaused());
  double heldAt = source->time();
  engine->loadSceneNow(11);
  step(2);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_GE(source->time(), heldAt);
  // The static instance outlives this test's engine, so it is cleared before the next test.
  MyMusicSingletonScript::instance.reset();
  AudioSystem::uninstall(*engine);
}

}  // namespace
}  // namespace bl::test
