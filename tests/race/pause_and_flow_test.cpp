// Pause and leaving a race, the ground loads, and a second race in the same run
// starting from zero.
#include "frontend/click_events_script.h"
#include "shared/store_keys.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "sounds/game_clips.h"
#include "platform/store/prefs.h"
#include "race_fixture.h"

namespace bl::test {
namespace {

// Presses the pause, resume, exit and main-menu handlers directly and checks that time scale,
// music, listener and panel change together and come back together. The same click script also
// picks the ground scene, so one case goes through ground numbers with and without a scene
// builder. The last case loads one scene twice and checks that the static lap count and score,
// along with the clock, do not carry over. The cases that install scene builders remove them again
// at the end, since the scene table is shared. Scene changes asked for by a button take effect on
// the next frame, so the checks run one first.
class Pause : public RaceTest {
 protected:
  // Called by each test that needs it rather than from SetUp, so a test can fill the scene table
  // first. The music is started last, so that a pause has something playing to stop.
  void build() {
    listener = &engine->createObject("Camera").addComponent<AudioListener>();
    GameObject& musicObject = engine->createObject("Music");
    music = &musicObject.addComponent<AudioSource>(clip(ClipId::LevelMusicWinter), true);
    panel = &engine->createObject("PausePanel");
    panel->setActive(false);
    clicks = &engine->createObject("Clicks").addComponent<ClickEventsScript>();
    clicks->MusicLevelAudioObject = musicObject;
    frames(1);
    music->play();
  }
  AudioListener* listener = nullptr;
  AudioSource* music = nullptr;
  GameObject* panel = nullptr;
  ClickEventsScript* clicks = nullptr;
};

TEST_F(Pause, TwoPressesPauseOnceAndOneResumeUndoesIt) {
  build();
  clicks->PauseGame(panel);
  // A second press must leave nothing extra to undo: the single ReplayGame below has to bring back
  // time, sound and panel.
  clicks->PauseGame(panel);
  EXPECT_FLOAT_EQ(engine->timeScale(), 0.0f);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(music->isPaused());
  EXPECT_FALSE(listener->enabled());
  clicks->ReplayGame(panel);
  EXPECT_FLOAT_EQ(engine->timeScale(), 1.0f);
  EXPECT_FALSE(clicks->isPaused);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(listener->enabled());
}

TEST_F(Pause, ResumeWithoutPauseDoesNothing) {
  build();
  panel->setActive(true);
  // Half speed is neither the paused 0 nor the normal 1, so any write to the time scale by
  // ReplayGame would show.
  engine->setTimeScale(0.5f);
  clicks->ReplayGame(panel);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FLOAT_EQ(engine->timeScale(), 0.5f);
  clicks->PausePanelBackMainMenu();
  frames(1);
  EXPECT_NE(engine->activeSceneIndex(), 0) << "the main-menu button acts only when paused";
}

TEST_F(Pause, LeavingAPausedRaceRestoresTimeAndSound) {
  build();
  clicks->PauseGame(panel);
  clicks->doExitGame();
  EXPECT_FLOAT_EQ(engine->timeScale(), 1.0f);
  EXPECT_TRUE(listener->enabled());
  EXPECT_FALSE(clicks->isPaused);
  // Quitting is only requested here, so the test can go on and pause the same race again. That
  // second pause also shows that leaving cleared the paused state.
  EXPECT_TRUE(Application::quitRequested());

  clicks->PauseGame(panel);
  clicks->PausePanelBackMainMenu();
  // Time is restored within the call itself, before the frame that switches to scene 0.
  EXPECT_FLOAT_EQ(engine->timeScale(), 1.0f);
  frames(1);
  EXPECT_EQ(engine->activeSceneIndex(), 0);
}

// A ground number with no built scene, or no ground at all, loads nothing (it
// used to fall back to Winter, so a tournament played Winter four times).
TEST_F(Pause, OnlyBuiltGroundsLoadAndNoGroundLoadsNothing) {
  sceneTable().setBuilder(scene::Winter, [](Engine&) {});
  build();
  // With Winter alone built, ground 1 gives scene 7. Grounds 2 and 4 have no builder, 9 lies
  // outside the four grounds and 0 means none, so those give -1. In the last row the mode selects
  // the tournament value 0, although the single-race value 1 would have loaded.
  struct Case {
    int mode, tournamentGround, singleGround, expected;
  } cases[] = {{0, 1, 3, 7}, {0, 2, 0, -1}, {1, 4, 0, -1}, {1, 0, 9, -1}, {0, 0, 1, -1}};
  for (const Case& c : cases) {
    Prefs::setInt(keys::GameMode, c.mode);
    Prefs::setInt(keys::GroundNameIndex, c.tournamentGround);
    Prefs::setInt(keys::GroundNameIndexRacing, c.singleGround);
    EXPECT_EQ(ClickEventsScript::groundSceneIndex(c.mode == 0 ? c.tournamentGround : c.singleGround),
              c.expected);
  }
  sceneTable().setBuilder(scene::Autumn, [](Engine&) {});
  EXPECT_EQ(ClickEventsScript::groundSceneIndex(2), 8) << "a built ground is loaded as itself";
  Prefs::setInt(keys::GameMode, 1);
  clicks->GoToChooseGameGround();
  int drawn = Prefs::getInt(keys::GroundNameIndexRacing);
  EXPECT_GE(drawn, 1);
  EXPECT_LE(drawn, 4);
  // The last table row left this key at 0, so a draw written to the wrong key would show as 1 to
  // 4.
  EXPECT_EQ(Prefs::getInt(keys::GroundNameIndex), 0) << "a single race keeps the tournament position";
  sceneTable().setBuilder(scene::Autumn, {});
  sceneTable().setBuilder(scene::Winter, {});
}

// One scene holding a race's live state, loaded twice in one run.
TEST_F(Pause, SecondRaceStartsFromZero) {
  // Lives outside the scene because the builder refills the pointers on each load; after the
  // second load they point at the new race's labels.
  struct Labels {
    Text *laps, *minutes, *seconds, *tenths, *fight;
  } labels{};
  sceneTable().setBuilder(scene::Winter, [&labels](Engine& e) {
    auto make = [&e](const char* n) -> Text& { return e.createObject(n).addComponent<Text>(); };
    labels.laps = &make("Laps");
    labels.minutes = &make("Min");
    labels.seconds = &make("Sec");
    labels.tenths = &make("Tenths");
    labels.fight = &make("Fight");
    labels.fight->gameObject().setTag("ScoreLevel");
    GameObject& race = e.createObject("Race");
    race.addComponent<LapComplete>().LapNumberBox = labels.laps->gameObject();
    auto& clock = race.addComponent<LapTimeManager>();
    clock.minBox = labels.minutes->gameObject();
    clock.secondBox = labels.seconds->gameObject();
    clock.tenthsBox = labels.tenths->gameObject();
    race.addComponent<MyCarScoreScript>();
  });
  engine->loadSceneNow(scene::Winter);
  // 70 s is one minute and ten seconds, enough to move the minutes label off zero.
  runFor(70.0);
  // The statics are set by hand to leave values behind that the second load has to clear.
  LapComplete::LapNumber = 2;
  MyCarScoreScript::levelScore = 340;
  frames(1);
  ASSERT_EQ(labels.laps->text(), "2");
  ASSERT_EQ(labels.minutes->text(), "01:");
  engine->loadScene(scene::Winter);
  frames(1);  // the switch
  frames(1);  // the new race's first frame
  EXPECT_EQ(labels.laps->text(), "0");
  EXPECT_EQ(labels.fight->text(), "0");
  EXPECT_EQ(labels.minutes->text(), "00:");
  EXPECT_EQ(labels.seconds->text(), "00.");
  EXPECT_EQ(labels.tenths->text(), "0");
  sceneTable().setBuilder(scene::Winter, {});
}

}  // namespace
}  // namespace bl::test
