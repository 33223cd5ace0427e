// A whole tournament played by touch alone: taps through the menus, tilt and
// the steering buttons on the grounds, two fingers at once (brake and fire, a
// steering button and nitro); no key, no autopilot. Headless in full, and its
// start in a window, where the fingers go through SDL's touch events.
#include <map>
#include <sstream>

#include "scripted_run.h"
#include "shared/store_keys.h"
#include "touch_tournament.h"

namespace bl::test {
namespace {

class TouchTournament : public ScriptedRun {
 protected:
  // --verbose: the log names every finger that went down.
  static std::string playFlags(const std::string& flags) { return flags + " --verbose --seed 1"; }
  int play(const std::string& script, const std::string& flags) { return run(script, playFlags(flags)); }
  // How often a finger went down on each control.
  std::map<std::string, int> fingers() const {
    std::map<std::string, int> out;
    std::istringstream lines(err());
    const std::string mark = "script: a finger on ";
    for (std::string line; std::getline(lines, line);)
      if (auto at = line.find(mark); at != std::string::npos) ++out[line.substr(at + mark.size())];
    return out;
  }
};

TEST_F(TouchTournament, FourGroundsByTapsTiltAndFingersToTheResult) {
  ASSERT_EQ(play(touchTournamentScript(), "--headless"), 0) << errTail();
  ASSERT_FALSE(report_.is_discarded());
  EXPECT_EQ(scenes(), (std::vector<std::string>{"MainMenuScene", "ChooseCarScene", "WinterScene", "FinishScene",
                                              "AutumnScene", "FinishScene", "MainMenuScene", "SettingsScene",
                                              "MainMenuScene", "SpringScene", "FinishScene", "SummerScene",
                                              "FinishScene", "TournamentResultScene"}));
  EXPECT_EQ(err().find("autopilot"), std::string::npos) << "nobody drove but the fingers";

  // My car finished every race: three laps each.
  auto races = report_["race"]["races"];
  ASSERT_EQ(races.size(), 4u);
  for (auto& race : races)
    for (auto& car : race["cars"]) {
      if (car["tag"] == "MyCarTag") {
        EXPECT_EQ(car["lapTimes"].size(), 3u) << race.dump().substr(0, 300);
      }
    }
  EXPECT_EQ(report_["prefs"][keys::SteeringButtons], 1) << "switched to the buttons by taps";
  EXPECT_EQ(report_["prefs"][keys::GroundNameIndex], 1) << "the tournament went round to Winter";
  EXPECT_GT(report_["prefs"][keys::TotalScore].get<int>(), 0);

  // Every kind of finger went down, and the fire button fired on both kinds
  // of ground (a held finger shoots: the report counts my shots).
  std::map<std::string, int> f = fingers();
  for (const char* control : {"BrakeButton", "FireButton", "NitroButton", "SteerLeftButton", "SteerRightButton"})
    EXPECT_GT(f[control], 0) << control;
  int tiltShots = 0, buttonShots = 0;
  for (auto& car : report_["combat"]["cars"]) {
    if (car["name"].get<std::string>().rfind("MyCar", 0) != 0) continue;
    int shots = 0;
    for (auto& [weapon, n] : car["shots"].items()) shots += n.get<int>();
    (car["race"].get<int>() <= 2 ? tiltShots : buttonShots) += shots;
  }
  EXPECT_GT(tiltShots, 0);
  EXPECT_GT(buttonShots, 0);
}

// The same fingers in a window, through SDL's touch events and the window
// host: into Winter by taps, then tilt, brake and fire, and away to the
// background and back, paused until Resume is tapped.
TEST_F(TouchTournament, TheStartInAWindowByTouch) {
  std::string script = "click New Tournament\nwait-scene ChooseCarScene\nclick StartButton\nwait-scene WinterScene\n" +
                       tiltDriving(8) + "background\nforeground\nclick Resume\ntouch BrakeButton\nwait 0.5\n" +
                       "lift BrakeButton\nscreenshot " + (dir_ / "touch.png").string() + "\nquit\n";
  int status = -1;
  BL_REQUIRE_WINDOW(runInAWindow(script, playFlags("--windowed 1280x720"), status), errTail());
  ASSERT_EQ(status, 0) << errTail();
  std::map<std::string, int> f = fingers();
  EXPECT_GE(f["BrakeButton"], 2) << errTail();
  EXPECT_TRUE(fs::exists(dir_ / "touch.png"));
  EXPECT_NE(err().find("to the background"), std::string::npos);
}

}  // namespace
}  // namespace bl::test
