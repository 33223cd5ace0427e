// The player's road through the real menus, driven by --script: a new
// tournament through the garage into Winter and on, a single race, and buying a
// car with stored money and racing it; headless with the autopilot at the
// wheel, and the menus once in a window at two sizes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "shared/store_keys.h"
#include "platform/store/prefs.h"
#include "race/place_ranking.h"
#include "race/tournament_rules.h"
#include "race_seed.h"
#include "support/game_command.h"
#include "scripted_run.h"
#include "support/test_folder.h"

namespace bl::test {
namespace {

namespace fs = std::filesystem;

using ScriptedScenario = ScriptedRun;

const std::string kHeadlessAutopilot = "--headless --autopilot --seed " + std::to_string(kRaceSeed);

// Close the end-of-race ad, as a player does, before the finish screen's buttons.
constexpr const char* kFinishOfARace =
    "wait-scene FinishScene 300\n"
    "click HouseAdClose\n"
    "expect-contains Title You finished\n"
    "expect Standing1Place 1\n";

TEST_F(ScriptedScenario, ANewTournamentRunsThroughTheGarageIntoWinterAndOn) {
  std::string script = std::string(
                           "click New Tournament\nwait-scene ChooseCarScene\nclick StartButton\n"
                           "wait-scene WinterScene\n") +
                       kFinishOfARace +
                       "expect NextLevelBtnText Next Ground\nclick Next Ground\n"
                       "wait-scene AutumnScene\n" +
                       kFinishOfARace + "click Menu\nwait-scene MainMenuScene\n";
  ASSERT_EQ(run(script, kHeadlessAutopilot), 0) << err();
  EXPECT_EQ(scenes(), (std::vector<std::string>{"MainMenuScene", "ChooseCarScene", "WinterScene", "FinishScene",
                                                "AutumnScene", "FinishScene", "MainMenuScene"}));
  EXPECT_EQ(pref(keys::GameMode), 0);
  EXPECT_EQ(pref(keys::GroundNameIndex), 3) << "two grounds done: Spring is next";
  EXPECT_EQ(pref(keys::TournamentDone), -1);
  EXPECT_GT(pref(keys::TotalScore), 0) << "both races paid";
}

// The whole tournament: four grounds, then its result before the menu, with
// the places of every race, the points and the prize, paid with the last race.
TEST_F(ScriptedScenario, AWholeTournamentEndsWithItsResultAndPrize) {
  std::string script = std::string("click New Tournament\nwait-scene ChooseCarScene\nclick StartButton\n") +
                       "wait-scene WinterScene\n" + kFinishOfARace + "click Next Ground\nwait-scene AutumnScene\n" +
                       kFinishOfARace + "click Next Ground\nwait-scene SpringScene\n" + kFinishOfARace +
                       "click Next Ground\nwait-scene SummerScene\n" + kFinishOfARace +
                       "expect NextLevelBtnText Start New Tournament\nclick Start New Tournament\n"
                       "wait-scene TournamentResultScene\n"
                       "expect-contains Title tournament\n"
                       "expect HeaderSummer Summer\n"
                       "click Start New Tournament\nwait-scene WinterScene\nquit\n";
  ASSERT_EQ(run(script, kHeadlessAutopilot), 0) << err();
  EXPECT_EQ(scenes(), (std::vector<std::string>{"MainMenuScene", "ChooseCarScene", "WinterScene", "FinishScene",
                                                "AutumnScene", "FinishScene", "SpringScene", "FinishScene",
                                                "SummerScene", "FinishScene", "TournamentResultScene",
                                                "WinterScene"}));
  // Every race kept its places; the prize is what my final place pays.
  TournamentRaces races;
  for (int r = 0; r < kTournamentRaces; ++r) {
    races[static_cast<size_t>(r)] = unpackPlaces(pref(keys::TournamentPlacesByGround[r]));
    ASSERT_TRUE(races[static_cast<size_t>(r)].has_value()) << keys::TournamentPlacesByGround[r];
  }
  const int finalPlace = myFinalPlace(races);
  EXPECT_EQ(pref(keys::TournamentPrize), tournamentPrize(finalPlace));
  // What the result screen showed: my row in gold at my final place, my places and points.
  const auto& shown = report_["finalLabels"];
  const std::string row = "Driver" + std::to_string(finalPlace + 1);
  EXPECT_EQ(shown.value(row + "Name", ""), "You");
  EXPECT_EQ(shown.value(row + "Summer", ""), placeName((*races[3])[0]));
  int myPoints = 0;
  for (const auto& r : races) myPoints += tournamentPoints((*r)[0]);
  EXPECT_EQ(shown.value(row + "Points", ""), std::to_string(myPoints));
  EXPECT_EQ(shown.value("PrizeValue", ""),
            tournamentPrize(finalPlace) > 0 ? "+" + std::to_string(tournamentPrize(finalPlace)) : "0");
  EXPECT_EQ(pref(keys::TournamentDone), 1) << "over until the new Winter race is finished";
  EXPECT_EQ(pref(keys::GroundNameIndex), 1);
}

TEST_F(ScriptedScenario, ASingleRaceOnARandomGroundAndPlayAgain) {
  std::string script = std::string("click Single Race\nwait-scene ChooseCarScene\nclick StartButton\n") +
                       kFinishOfARace + "click Play Again\nwait-frames 10\nquit\n";
  ASSERT_EQ(run(script, kHeadlessAutopilot), 0) << err();
  int ground = pref(keys::GroundNameIndexRacing);
  ASSERT_GE(ground, 1);
  ASSERT_LE(ground, 4);
  const char* names[] = {"WinterScene", "AutumnScene", "SpringScene", "SummerScene"};
  std::vector<std::string> s = scenes();
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[2], names[ground - 1]);
  EXPECT_EQ(s[3], "FinishScene");
  EXPECT_EQ(s[4], names[ground - 1]) << "play again runs the same ground";
  EXPECT_EQ(pref(keys::GameMode), 1);
  EXPECT_EQ(pref(keys::GroundNameIndex), 1) << "a single race still moves the tournament position";
}

TEST_F(ScriptedScenario, StoredMoneyBuysTheLCoupeAndItRaces) {
  ASSERT_TRUE(Prefs::open(dir_.string()));
  Prefs::setInt(keys::TotalScore, 10000);
  Prefs::close();
  std::string script = std::string(
                           "click Single Race\nwait-scene ChooseCarScene\n"
                           "click ShowNextCarBtn\nclick LockOverlay\nclick BuySubmitButton\n"
                           "click StartButton\n") +
                       kFinishOfARace + "click Menu\nwait-scene MainMenuScene\n";
  ASSERT_EQ(run(script, kHeadlessAutopilot), 0) << err();
  EXPECT_EQ(pref("LCoupe_v1"), 1);
  EXPECT_EQ(pref(keys::SelectedCar), 1);
  EXPECT_EQ(pref(keys::TotalScore), pref(keys::TotalLevelScore)) << "the price took all 10000; the race paid";
  bool raced = false;
  for (auto& car : report_["race"]["cars"])
    if (car.value("name", "") == "MyCar_LCoupe") raced = car["lapTimes"].size() == 3;
  EXPECT_TRUE(raced) << report_["race"].dump().substr(0, 400);
}

// In a window: the menus at 1280x720 and at 640x360, into the race and out
// through the pause panel; screenshots of each screen for a look by eye.
TEST_F(ScriptedScenario, TheMenusInAWindowAtBothSizes) {
  for (const char* size : {"1280x720", "640x360"}) {
    SCOPED_TRACE(size);
    std::string shots = std::string(BL_TEST_BINARY_DIR) + "/scenario_" + size + "_";
    std::string script = "screenshot " + shots +
                         "main.png\nclick Settings\nwait-scene SettingsScene\n"
                         "screenshot " +
                         shots +
                         "settings.png\npress escape\nwait-scene MainMenuScene\n"
                         "click New Tournament\nwait-scene ChooseCarScene\nscreenshot " +
                         shots +
                         "garage.png\n"
                         "click StartButton\nwait-scene WinterScene\nwait 0.5\npress p\nwait-frames 3\n"
                         "screenshot " +
                         shots + "pause.png\nclick Main Menu\nwait-scene MainMenuScene\n";
    int status = -1;
    BL_REQUIRE_WINDOW(runInAWindow(script, std::string("--windowed ") + size, status), err());
    ASSERT_EQ(status, 0) << err();
    EXPECT_TRUE(fs::exists(shots + "pause.png"));
    EXPECT_EQ(scenes().back(), "MainMenuScene");
  }
}

}  // namespace
}  // namespace bl::test
