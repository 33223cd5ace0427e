// Every operation of ClickEventsScript: the scene it loads, the keys it writes,
// whether it shows the loading indicator; and the tournament across four finishes.
#include <map>
#include <string>

#include "frontend/main_menu_script.h"
#include "shared/store_keys.h"
#include "frontend_fixture.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "race/show_finish_menu_script.h"

namespace bl::test {
namespace {

using Keys = std::map<std::string, int>;

// One row of the table: with only the keys of `before` in the store, `op` is called on a new
// script, and the remaining fields say what must follow.
struct Move {
  const char* name;
  // A member pointer, so the loop can call each operation by itself; it fits only void methods
  // without parameters.
  void (ClickEventsScript::*op)();
  // Keys left out are absent from the store and read as 0. A row without GameMode therefore runs
  // as a tournament.
  Keys before;
  // 11 is the scene each row starts from, so a row with 11 here expects that nothing is loaded.
  int loads;     // build index after the move
  // Also lists keys the move must leave alone, such as GroundNameIndex staying 3 when a single
  // race goes to Autumn. Keys not listed are not checked.
  Keys after;    // keys that must hold afterwards
  bool loading;  // the loading indicator is shown
};

class Navigation : public FrontendTest {};

TEST_F(Navigation, EachOperationLoadsItsSceneAndWritesItsKeys) {
  using C = ClickEventsScript;
  // Grounds 1 to 4 are scenes 7 to 10, that is ground + 6. GameMode 0, the tournament, keeps its
  // ground in GroundNameIndex, and GameMode 1, the single race, in GroundNameIndexRacing. With 2
  // and 4 stored in them, PlayAgainThiSGround loads scene 8 in a tournament and scene 10 in a
  // single race.
  const Move moves[] = {
      {"GoBackToMainMenu", &C::GoBackToMainMenu, {}, 0, {}, false},
      {"GoPrivacyPolicy", &C::GoPrivacyPolicy, {}, 1, {}, false},
      {"GoContactUs", &C::GoContactUs, {}, 2, {}, false},
      {"GoToSendMail", &C::GoToSendMail, {}, 2, {}, false},
      {"GoSetting", &C::GoSetting, {}, 3, {}, false},
      {"GoToChooseModeGameToPlay", &C::GoToChooseModeGameToPlay, {}, 4, {}, false},
      {"GoToSelectTypeGame", &C::GoToSelectTypeGame, {}, 4, {}, false},
      {"GoToChooseCar", &C::GoToChooseCar, {}, 5, {}, false},
      {"OnAdClosed", &C::OnAdClosed, {}, 5, {}, false},
      {"OnAdFailedToLoad", &C::OnAdFailedToLoad, {}, 5, {}, false},
      {"OnClickNewTournamentGameButton",
       &C::OnClickNewTournamentGameButton,
       {{keys::GameMode, 1}, {keys::TournamentDone, 1}, {keys::GroundNameIndex, 3}},
       5,
       {{keys::GameMode, 0}, {keys::TournamentDone, -1}, {keys::GroundNameIndex, 1}},
       false},
      {"OnClickShowGameSceneButton",
       &C::OnClickShowGameSceneButton,
       {{keys::GameMode, 0}},
       5,
       {{keys::GameMode, 1}},
       false},
      {"OnClickResumeTournamentGameButton at Spring",
       &C::OnClickResumeTournamentGameButton,
       {{keys::GameMode, 1}, {keys::GroundNameIndex, 3}},
       9,
       {{keys::GameMode, 0}},
       true},
      {"OnClickResumeTournamentGameButton without a position",
       &C::OnClickResumeTournamentGameButton,
       {{keys::GameMode, 1}, {keys::GroundNameIndex, 0}},
       0,
       {{keys::GameMode, 0}},
       false},
      {"OnClickResumeTournamentGameButton past Summer",
       &C::OnClickResumeTournamentGameButton,
       {{keys::GroundNameIndex, 5}},
       0,
       {},
       false},
      {"GoToStartTournament",
       &C::GoToStartTournament,
       {{keys::GameMode, 1}, {keys::TournamentDone, 1}, {keys::GroundNameIndex, 3}},
       7,
       {{keys::GameMode, 0}, {keys::TournamentDone, -1}, {keys::GroundNameIndex, 1}},
       true},
      {"GoToWinterGround in a tournament",
       &C::GoToWinterGround,
       {{keys::GroundNameIndex, 3}},
       7,
       {{keys::GroundNameIndex, 1}, {keys::GroundNameIndexRacing, 0}},
       true},
      {"GoToAutumnGround in a single race",
       &C::GoToAutumnGround,
       {{keys::GameMode, 1}, {keys::GroundNameIndex, 3}},
       8,
       {{keys::GroundNameIndexRacing, 2}, {keys::GroundNameIndex, 3}},
       true},
      {"GoToSpringGround", &C::GoToSpringGround, {}, 9, {{keys::GroundNameIndex, 3}}, true},
      {"GoToSummerGround",
       &C::GoToSummerGround,
       {{keys::GameMode, 1}},
       10,
       {{keys::GroundNameIndexRacing, 4}},
       true},
      {"PlayAgainThiSGround in a tournament",
       &C::PlayAgainThiSGround,
       {{keys::GroundNameIndex, 2}, {keys::GroundNameIndexRacing, 4}},
       8,
       {},
       true},
      {"PlayAgainThiSGround in a single race",
       &C::PlayAgainThiSGround,
       {{keys::GameMode, 1}, {keys::GroundNameIndex, 2}, {keys::GroundNameIndexRacing, 4}},
       10,
       {},
       true},
      {"GoToNextGround in a tournament", &C::GoToNextGround, {{keys::GroundNameIndex, 4}}, 10, {}, true},
      {"GoToNextGround in a single race",
       &C::GoToNextGround,
       {{keys::GameMode, 1}, {keys::GroundNameIndexRacing, 1}},
       7,
       {},
       true},
      // No ground under the key the mode reads: nothing loads, whatever the other key holds.
      {"PlayAgainThiSGround in a single race with none stored",
       &C::PlayAgainThiSGround,
       {{keys::GameMode, 1}, {keys::GroundNameIndex, 2}},
       11,
       {},
       false},
      {"GoToNextGround in a tournament with none stored",
       &C::GoToNextGround,
       {{keys::GroundNameIndexRacing, 3}},
       11,
       {},
       false},
      {"GoToNextGround in a single race with an invalid ground",
       &C::GoToNextGround,
       {{keys::GameMode, 1}, {keys::GroundNameIndexRacing, 5}, {keys::GroundNameIndex, 1}},
       11,
       {},
       false},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.name);
    // Without this, keys written by an earlier row could satisfy or spoil the checks of this one.
    Prefs::clearAll();
    engine->loadSceneNow(11);  // start from a screen none of the moves leads to
    for (auto& [k, v] : m.before) Prefs::setInt(k, v);
    ClickEventsScript& clicks = freshClicks();
    GameObject* loading = clicks.loadingObject.get();
    (clicks.*m.op)();
    // Checked before settle() runs any frames, so it shows what the call itself did, while the
    // scene holding the indicator is still there.
    EXPECT_EQ(loading->activeSelf(), m.loading);
    EXPECT_EQ(settle(), m.loads);
    for (auto& [k, v] : m.after) EXPECT_EQ(Prefs::getInt(k), v) << k;
  }
}

// Spring must be the active scene after a single step, while Winter needs more than one and is
// complete only after settle().
TEST_F(Navigation, SpringLoadsAtOnceTheOtherGroundsInTheBackground) {
  ClickEventsScript& spring = freshClicks();
  spring.GoToSpringGround();
  step();
  EXPECT_EQ(engine->activeSceneIndex(), 9) << "the Spring button blocks until its scene is in";
  // A new script for the new scene: the first one was made in the scene that Spring has just
  // replaced.
  ClickEventsScript& winter = freshClicks();
  winter.GoToWinterGround();
  step();
  EXPECT_EQ(engine->activeSceneIndex(), 9) << "the indicator shows for at least a frame";
  EXPECT_EQ(settle(), 7);
}

TEST_F(Navigation, RandomSingleRaceGroundIsOneToFour) {
  std::map<int, int> seen;
  for (int i = 0; i < 40; ++i) {
    // Set back to 0 on each round, so the 1 expected below can only come from this round's call.
    Prefs::setInt(keys::GameMode, 0);
    ClickEventsScript& clicks = freshClicks();
    clicks.GoToChooseGameGround();
    // The ground is drawn and stored during the call, so it can be read before any frame runs. A
    // draw of 3, for example, must then end on scene 9.
    int ground = Prefs::getInt(keys::GroundNameIndexRacing);
    ASSERT_GE(ground, 1);
    ASSERT_LE(ground, 4);
    EXPECT_EQ(Prefs::getInt(keys::GameMode), 1);
    EXPECT_EQ(settle(), ground + 6);
    ++seen[ground];
  }
  // With even draws, the chance that some ground is absent from forty is about 4 * 0.75^40, or 1
  // in 25,000.
  EXPECT_EQ(seen.size(), 4u) << "every ground comes up in forty draws";
  EXPECT_EQ(Prefs::getInt(keys::GroundNameIndex), 0) << "a single race keeps the tournament position";
}

// The finish screen as the race leaves it: ShowFinishMenuScript and its buttons.
struct FinishScreen {
  // The builder of scene 11 fills these pointers anew on each load; they may be used only while
  // that finish scene is the active one.
  Text* nextLabel = nullptr;
  GameObject* next = nullptr;
  GameObject* again = nullptr;
};

TEST_F(Navigation, TournamentRunsThroughFourGroundsAndStartsOver) {
  FinishScreen finish;
  // The builder holds `finish` by reference and runs once per leg, so `finish` has to live as long
  // as scene 11 can still be loaded in this test.
  sceneTable().setBuilder(11, [&finish](Engine& e) {
    GameObject& next = e.createObject("NextLevelBtn");
    finish.nextLabel = &e.createObject("NextLevelBtnText", &next).addComponent<Text>("Next Ground");
    // Both buttons start hidden, so the one found active later was turned on by
    // ShowFinishMenuScript.
    next.setActive(false);
    GameObject& again = e.createObject("PlayAgainBtn");
    again.setActive(false);
    auto& show = e.createObject("FinishMenu").addComponent<ShowFinishMenuScript>();
    show.nextLevelBtn = next;
    show.playAgainBtn = again;
    finish.next = &next;
    finish.again = &again;
  });
  // Stores mode 0, position 1 and done -1, the state from which the legs below count.
  freshClicks().OnClickNewTournamentGameButton();
  ASSERT_EQ(settle(), 5);
  // The garage's start button in a tournament goes to Winter.
  freshClicks().GoToWinterGround();
  ASSERT_EQ(settle(), 7);

  // `ground` is the scene index of the race, while `positionAfter` is a ground number from 1 to 4.
  // Finishing scene 8, ground 2, moves the position to 3. Finishing scene 10, ground 4, wraps it
  // to 1 and sets done to 1.
  const struct {
    int ground, positionAfter, doneAfter;
    const char* label;
  } legs[] = {{7, 2, -1, "Next Ground"},
              {8, 3, -1, "Next Ground"},
              {9, 4, -1, "Next Ground"},
              {10, 1, 1, "Start New Tournament"}};
  for (const auto& leg : legs) {
    SCOPED_TRACE(leg.ground);
    // Each leg begins where GoToNextGround left the one before, so a wrong load stops the test
    // here instead of failing every later check.
    ASSERT_EQ(engine->activeSceneIndex(), leg.ground);
    engine->loadScene(11);  // the race's end
    ASSERT_EQ(settle(), 11);
    EXPECT_EQ(Prefs::getInt(keys::GroundNameIndex), leg.positionAfter);
    EXPECT_EQ(Prefs::getInt(keys::TournamentDone), leg.doneAfter);
    EXPECT_TRUE(finish.next->activeSelf());
    EXPECT_FALSE(finish.again->activeSelf());
    EXPECT_EQ(finish.nextLabel->text(), leg.label);
    // The finish screen has already moved the position on, and this call only loads it: after
    // scene 7 the position is 2, which gives scene 8. The result is checked at the top of the next
    // round, or after the loop for the last leg.
    freshClicks().GoToNextGround();
    settle();
  }
  EXPECT_EQ(engine->activeSceneIndex(), 7) << "after Summer the next tournament starts at Winter";
  EXPECT_EQ(Prefs::getInt(keys::TournamentDone), 1) << "resume stays greyed until Winter is done";
}

// Follows a single race from an empty store: finishing it must set up a tournament at its first
// ground without disturbing the replay of the single race.
TEST_F(Navigation, SingleRaceOnFreshStoreMakesTheTournamentResumable) {
  sceneTable().setBuilder(11, [](Engine& e) {
    GameObject& again = e.createObject("PlayAgainBtn");
    again.setActive(false);
    auto& show = e.createObject("FinishMenu").addComponent<ShowFinishMenuScript>();
    show.playAgainBtn = again;
    show.nextLevelBtn = e.createObject("NextLevelBtn");
  });
  freshClicks().OnClickShowGameSceneButton();
  settle();
  freshClicks().GoToChooseGameGround();
  // This is a scene index from 7 to 10, not a ground number, so it can be compared directly with
  // the result of settle() below.
  int ground = settle();
  engine->loadScene(11);
  settle();
  // Choosing the random ground leaves the position at 0, so the 1 and the -1 come from the finish
  // screen.
  EXPECT_EQ(Prefs::getInt(keys::GroundNameIndex), 1);
  EXPECT_EQ(Prefs::getInt(keys::TournamentDone), -1);
  // GameMode is still 1 here, so the ground is read from GroundNameIndexRacing and the new
  // tournament position plays no part.
  freshClicks().PlayAgainThiSGround();
  EXPECT_EQ(settle(), ground) << "play again reloads the same ground";
  freshClicks().OnClickResumeTournamentGameButton();
  EXPECT_EQ(settle(), 7) << "and the resume button leads to Winter";
}

// The main menu's resume button: usable exactly while keys::TournamentDone is -1.
TEST_F(Navigation, ResumeButtonFollowsTheTournamentState) {
  // `usable` depends only on `done`, and `resumeLoads` only on `position`. With done 0 and
  // position 2 the button is grey, yet a direct resumeClick() still goes to scene 8. Positions 0
  // and 5 lie outside 1 to 4 and load nothing.
  const struct {
    bool stored;
    int done, position;
    bool usable;
    int resumeLoads;  // where resumeClick goes (-1: stays, button greyed)
  } cases[] = {{false, 0, 0, false, -1}, {true, 0, 2, false, 8}, {true, 1, 1, false, 7},
               {true, 7, 2, false, 8},   {true, -1, 3, true, 9}, {true, -1, 0, true, -1},
               {true, -1, 5, true, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "done " << c.done << " position " << c.position);
    Prefs::clearAll();
    engine->loadSceneNow(0);
    // The first case leaves the key out altogether, to show that a missing value greys the button
    // just as a stored 0 does.
    if (c.stored) Prefs::setInt(keys::TournamentDone, c.done);
    Prefs::setInt(keys::GroundNameIndex, c.position);
    Prefs::setInt(keys::GameMode, 1);
    GameObject& button = engine->createObject("ResumeTournamentBtn");
    auto& b = button.addComponent<Button>();
    Text& label = engine->createObject("ResumeText", &button).addComponent<Text>("Resume");
    auto& menu = engine->createObject("MainMenu").addComponent<MainMenuScript>();
    menu.resumeButton = button;
    menu.resumeButtonTxt = label.gameObject();
    step();
    EXPECT_EQ(b.interactable(), c.usable);
    // Compares two conditions, so it fails both for a white label on an unusable button and for a
    // grey one on a usable button.
    EXPECT_EQ(label.color.r < 0.9f, !c.usable) << "an unusable resume label is grey";
    // Called on the script and not through the button, so the greyed cases run it as well.
    menu.resumeClick();
    int at = settle();
    // With done -1 and position 0 or 5 the button was usable until now; finding no ground to load,
    // the click itself must grey it.
    if (c.resumeLoads < 0) {
      EXPECT_EQ(at, 0);
      EXPECT_FALSE(b.interactable());
    } else {
      EXPECT_EQ(at, c.resumeLoads);
    }
    // OnClickResumeTournamentGameButton differs here: it sets GameMode to 0.
    EXPECT_EQ(Prefs::getInt(keys::GameMode), 1) << "resumeClick leaves the game mode alone";
  }
}

}  // namespace
}  // namespace bl::test
