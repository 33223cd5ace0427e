// --script: the step parser, and scripts driving the real executable headless.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/script_runner.h"
#include "platform/store/prefs.h"
#include "shared/store_keys.h"
#include "support/game_command.h"
#include "support/test_folder.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

TEST(ScriptParse, EveryStepReadsAndBadLinesNameTheirLine) {
  std::string error;
  auto ok = ScriptRunner::parse(
      "# a comment\n\nclick New Tournament\nclick \"Back\"\npress escape\nhold down\nrelease down\n"
      "type Hi there\ntilt -0.5\ntilt off\nwait 2.5\nwait-frames 3\nwait-scene 7\n"
      "wait-scene FinishScene 30\nexpect Title Race complete\nexpect-contains Title Race\n"
      "screenshot /tmp/x.png\ntouch BrakeButton\ntouch-if-shown Fire\nlift BrakeButton\nbackground\n"
      "foreground\nlow-memory\nquit\n",
      error);
  ASSERT_TRUE(ok) << error;
  ASSERT_EQ(ok->steps().size(), 22u);
  EXPECT_EQ(ok->steps()[15].kind, ScriptStep::Kind::Touch);
  EXPECT_EQ(ok->steps()[16].target, "Fire");
  EXPECT_EQ(ok->steps()[17].kind, ScriptStep::Kind::Lift);
  EXPECT_EQ(ok->steps()[0].target, "New Tournament");
  EXPECT_EQ(ok->steps()[0].line, 3);
  EXPECT_EQ(ok->steps()[1].target, "Back");
  EXPECT_EQ(ok->steps()[5].target, "Hi there");
  EXPECT_DOUBLE_EQ(ok->steps()[6].number, -0.5);
  EXPECT_TRUE(ok->steps()[7].off);
  EXPECT_DOUBLE_EQ(ok->steps()[11].number, 30.0);
  EXPECT_EQ(ok->steps()[12].text, "Race complete");
}

// The reader's own rules: CRLF, a byte-order mark, blanks around a line, and
// the ends of every range read as steps.
TEST(ScriptParse, LineEndsBlanksAndRangeEndsRead) {
  std::string error;
  auto ok = ScriptRunner::parse(
      "\xEF\xBB\xBFwait 0\r\n\twait 3600 \r\nwait-frames 216000\nwait-frames 0\ntilt 1\ntilt -1\n"
      "wait-scene 11 3600\nquit \t\nquit",
      error);
  ASSERT_TRUE(ok) << error;
  ASSERT_EQ(ok->steps().size(), 9u);
  EXPECT_EQ(ok->steps()[0].source, "wait 0");
  EXPECT_DOUBLE_EQ(ok->steps()[1].number, 3600.0);
  EXPECT_EQ(ok->steps()[1].line, 2);
  EXPECT_DOUBLE_EQ(ok->steps()[2].number, 216000.0);
  EXPECT_DOUBLE_EQ(ok->steps()[6].number, 3600.0);
  EXPECT_EQ(ok->steps()[7].source, "quit");
}

class ScriptRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = bl::test::freshTestFolder("bl-script");
  }
  void TearDown() override { fs::remove_all(dir_); }
  /// Runs brisklane headless on `script` (the data folder is data/ in the
  /// test's folder); returns the exit status.
  int run(const std::string& script, const std::string& flags = "") {
    std::string file = (dir_ / "steps.txt").string();
    std::ofstream(file, std::ios::binary) << script;
    return runFile(file, flags);
  }
  int runFile(const std::string& file, const std::string& flags = "") {
    // The privacy page from a port where nothing listens: refused at once.
    // A script that never ends is a failure, not a hung test.
    std::string cmd = "BRISKLANE_PRIVACY_URL=https://127.0.0.1:9/brisklane/index.html timeout -s KILL 60 " +
                      bl::test::startCommand() + " --headless --data-dir " + (dir_ / "data").string() +
                      " --report " + (dir_ / "r.json").string() + " --script " + file + " " + flags +
                      " >/dev/null 2>" + (dir_ / "err.txt").string();
    int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  nlohmann::json report() const {
    std::ifstream in(dir_ / "r.json");
    return nlohmann::json::parse(in, nullptr, false);
  }
  std::string err() const {
    std::ifstream in(dir_ / "err.txt");
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  fs::path dir_;
};

TEST_F(ScriptRun, TheMenusAreDrivenByTheirLabelsAndKeys) {
  int status = run(
      "click Settings\nwait-scene SettingsScene\nclick SoundToggle\nclick Buttons\nclick +\n"
      "expect SensitivityValue 110 %\npress escape\nwait-scene MainMenuScene\n"
      "press down\npress down\npress down\npress return\nwait-scene ContactScene\n"
      "click SubjectInput\ntype Hi there\nclick Send\nclick Back\nwait-scene 0\n"
      "click Privacy\nwait-scene 1\nexpect-contains PrivacyText privacy policy\npress escape\n"
      "wait-scene 0\nclick New Tournament\nwait-scene ChooseCarScene\n");
  ASSERT_EQ(status, 0) << err();
  nlohmann::json r = report();
  ASSERT_FALSE(r.is_discarded());
  EXPECT_EQ(r["prefs"]["isSoundOn"], 1) << "sound switched off";
  EXPECT_EQ(r["prefs"]["steeringButtons"], 1);
  EXPECT_EQ(r["prefs"]["tiltSensitivity"], 110);
  EXPECT_EQ(r["prefs"]["GroundNameIndex"], 1);
  EXPECT_EQ(r["prefs"][keys::TournamentDone], -1);
  std::vector<std::string> scenes;
  for (auto& s : r["scenes"]) scenes.push_back(s["name"]);
  EXPECT_EQ(scenes,
            (std::vector<std::string>{"MainMenuScene", "SettingsScene", "MainMenuScene", "ContactScene",
                                      "MainMenuScene", "PrivacyScene", "MainMenuScene", "ChooseCarScene"}));
}

// Every fault of a script ends the run with one line naming the script's line
// (its number and its text, escaped): status 2 for a script that cannot be
// read, before anything is created; status 1 for a step that fails.
TEST_F(ScriptRun, EveryFaultNamesItsLineAndEndsTheRun) {
  fs::create_directories(dir_ / "a-folder");
  const struct Case {
    std::string script;  ///< the file's bytes
    int status;
    std::string mentions;
  } cases[] = {
      {"wait nan\n", 2, "line 1 \"wait nan\": wait needs seconds from 0 to 3600"},
      {"wait inf\n", 2, "wait needs seconds"},
      {"wait -1\n", 2, "wait needs seconds"},
      {"wait 3601\n", 2, "wait needs seconds"},
      {"wait soon\n", 2, "wait needs seconds"},
      {"wait-scene 7 nan\n", 2, "line 1 \"wait-scene 7 nan\": wait-scene's time-out"},
      {"wait-scene 7 never\n", 2, "wait-scene's time-out"},
      {"wait-scene 99\n", 2, "wait-scene's build index"},
      {"wait-scene 1e300\n", 2, "wait-scene's build index"},
      {"wait-scene NoSuchScene\n", 2, "line 1 \"wait-scene NoSuchScene\": no scene 'NoSuchScene'"},
      {"tilt nan\n", 2, "tilt needs a number from -1 to 1"},
      {"tilt 2\n", 2, "tilt needs"},
      {"wait-frames 1e300\n", 2, "wait-frames needs a whole number"},
      {"wait-frames nan\n", 2, "wait-frames needs"},
      {"wait-frames 1.5\n", 2, "wait-frames needs"},
      {"wait-frames 99999999999999999999\n", 2, "wait-frames needs"},
      {"wait 1\n\npress F13\n", 2, "line 3 \"press F13\": unknown key 'F13'"},
      {"click\n", 2, "click needs"},
      {"touch\n", 2, "touch needs a label or an object name"},
      {"lift\n", 2, "lift needs"},
      {"background now\n", 2, "background takes nothing"},
      {"expect\n", 2, "expect needs"},
      {"quit now\n", 2, "quit takes nothing"},
      {"jump\n", 2, "unknown step 'jump'"},
      {"quit\r\r\n", 2, "line 1 \"quit\\r\": a control character"},
      {"wait 1\n\x1b[2Jclick x\n", 2, "line 2 \"\\x1B[2Jclick x\": a control character"},
      {std::string("wait 1\0\n", 8), 2, "line 1 \"wait 1\\x00\""},
      {"click \xff\xfe\n", 2, "line 1 \"click \\xFF\\xFE\": a control character or a byte that is not UTF-8"},
      {"\x93\x07\xe1random\x01\x02\n", 2, "line 1"},
      {"expect Title Not this\n", 1, "line 1 \"expect Title Not this\": label Title reads \"BRISKLANE\""},
      {"click Nowhere\n", 1, "line 1 \"click Nowhere\": no usable button 'Nowhere'"},
      {"touch Nowhere\n", 1, "line 1 \"touch Nowhere\": no usable button 'Nowhere'"},
      {"wait-scene 7 0.2\n", 1, "line 1 \"wait-scene 7 0.2\": scene WinterScene did not come"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    fs::remove_all(dir_ / "data");
    EXPECT_EQ(run(c.script), c.status) << err();
    EXPECT_NE(err().find(c.mentions), std::string::npos) << err();
    EXPECT_EQ(err().find('\x1b'), std::string::npos) << "a raw escape reached stderr";
    if (c.status == 2) {
      EXPECT_EQ(err().find('\n'), err().size() - 1) << "one line: " << err();
      EXPECT_NE(err().find("usage: brisklane"), std::string::npos);
      EXPECT_FALSE(fs::exists(dir_ / "data")) << "made the data folder";
    }
  }
  const struct FileCase {
    std::string file;
    std::string mentions;
  } files[] = {{(dir_ / "a-folder").string(), "it is a folder"},
               {(dir_ / "no-such-steps.txt").string(), "cannot read it"}};
  for (const FileCase& c : files) {
    SCOPED_TRACE(c.file);
    fs::remove_all(dir_ / "data");
    EXPECT_EQ(runFile(c.file), 2) << err();
    EXPECT_NE(err().find("--script " + c.file + ": " + c.mentions), std::string::npos) << err();
    EXPECT_FALSE(fs::exists(dir_ / "data"));
  }
}

// Line ends and blanks a text editor leaves behind are not faults.
TEST_F(ScriptRun, CrlfAndTrailingBlanksRunToTheEnd) {
  EXPECT_EQ(run("click Settings\r\nwait-scene SettingsScene\r\nquit\r\n"), 0) << err();
  EXPECT_EQ(run("quit \n"), 0) << err();
  EXPECT_EQ(run("quit\t\n"), 0) << err();
}

// A wait on a paused race ends: while game time stands still each frame
// counts its own length.
TEST_F(ScriptRun, AWaitEndsWhileTheGameIsPaused) {
  ASSERT_EQ(run("wait 5\npress p\nwait 3\nquit\n", "--scene 7 --seed 1"), 0) << err();
  nlohmann::json r = report();
  ASSERT_FALSE(r.is_discarded());
  EXPECT_LT(r["gameSeconds"].get<double>(), 5.5) << "the game went on during the pause";
  EXPECT_GT(r["frames"].get<int>(), 60 * 7.5);
}

}  // namespace
}  // namespace bl

namespace bl {
namespace {

// Sent to the background mid-race, the race pauses with its panel shown, and
// coming back leaves it paused until the player taps Resume.
TEST_F(ScriptRun, TheBackgroundPausesTheRaceUntilThePlayerResumes) {
  ASSERT_EQ(run("wait 6\nbackground\nwait 2\nforeground\nwait 2\nexpect PauseTitle PAUSED\nlow-memory\n"
                "click Resume\nwait 3\nquit\n",
                "--scene 7 --seed 1"),
            0)
      << err();
  nlohmann::json r = report();
  ASSERT_FALSE(r.is_discarded());
  EXPECT_NEAR(r["gameSeconds"].get<double>(), 9.0, 0.1) << "the race stood still from background to Resume";
  EXPECT_NE(err().find("to the background"), std::string::npos) << err();
  EXPECT_NE(err().find("low memory: dropped"), std::string::npos) << err();
}

}  // namespace
}  // namespace bl

namespace bl {
namespace {

// The pause panel's Exit asks "Quit Brisklane?" as the main menu does: the back
// key and No close the question and leave the race paused (Exit can be reached
// again, and the keys are back on it); Yes quits, and what the run stored is
// in the file afterwards.
TEST_F(ScriptRun, ThePausePanelsExitAsksBeforeQuittingAndTheStoreKeepsTheRun) {
  const std::string script =
      "click New Tournament\nwait-scene ChooseCarScene\nclick StartButton\nwait-scene WinterScene\nwait 6\n"
      "press p\nclick Exit\nexpect QuitText Quit Brisklane?\n"
      "press escape\nwait 1\nclick Exit\nclick No\npress return\nclick Yes\n"
      // Reached only when Yes did not quit: the label never reads this.
      "wait 2\nexpect QuitText still running\n";
  ASSERT_EQ(run(script, "--seed 1"), 0) << err();
  EXPECT_NE(err().find("quit confirmed"), std::string::npos) << err();
  nlohmann::json r = report();
  ASSERT_FALSE(r.is_discarded());
  EXPECT_LT(r["gameSeconds"].get<double>(), 30.0) << "the race stayed paused while the question was asked";

  ASSERT_TRUE(Prefs::open((dir_ / "data").string()));
  EXPECT_EQ(Prefs::getInt(keys::GameMode), 0) << "the new tournament the run started";
  EXPECT_EQ(Prefs::getInt(keys::GroundNameIndex), 1);
  Prefs::close();
}

}  // namespace
}  // namespace bl
