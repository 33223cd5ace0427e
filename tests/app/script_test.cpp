// --script: the step parser, and scripts driving the real executable headless.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/script_runner.h"
#include "support/game_command.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

TEST(ScriptParse, EveryStepReadsAndBadLinesNameTheirLine) {
  std::string error;
  auto ok = ScriptRunner::parse(
      "# a comment\n\nclick New Tournament\nclick \"Back\"\npress escape\nhold down\nrelease down\n"
      "type Hi there\ntilt -0.5\ntilt off\nwait 2.5\nwait-frames 3\nwait-scene 7\n"
      "wait-scene FinishScene 30\nexpect Title Race complete\nexpect-contains Title Race\n"
      "screenshot /tmp/x.png\nquit\n",
      error);
  ASSERT_TRUE(ok) << error;
  ASSERT_EQ(ok->steps().size(), 16u);
  EXPECT_EQ(ok->steps()[0].target, "New Tournament");
  EXPECT_EQ(ok->steps()[0].line, 3);
  EXPECT_EQ(ok->steps()[1].target, "Back");
  EXPECT_EQ(ok->steps()[5].target, "Hi there");
  EXPECT_DOUBLE_EQ(ok->steps()[6].number, -0.5);
  EXPECT_TRUE(ok->steps()[7].off);
  EXPECT_DOUBLE_EQ(ok->steps()[11].number, 30.0);
  EXPECT_EQ(ok->steps()[12].text, "Race complete");

  const struct {
    const char* script;
    const char* error;
  } bad[] = {{"click\n", "line 1: click needs"},
             {"wait 1\npress F13\n", "line 2: unknown key 'F13'"},
             {"tilt 2\n", "line 1: tilt needs"},
             {"wait soon\n", "line 1: wait needs"},
             {"wait-scene 7 never\n", "line 1: wait-scene's time-out"},
             {"jump\n", "line 1: unknown step 'jump'"},
             {"expect\n", "line 1: expect needs"}};
  for (const auto& b : bad) {
    SCOPED_TRACE(b.script);
    EXPECT_FALSE(ScriptRunner::parse(b.script, error));
    EXPECT_EQ(error.rfind(b.error, 0), 0u) << error;
  }
}

class ScriptRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("bl-script-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  /// Runs brisklane headless on `script`; returns the exit status.
  int run(const std::string& script, const std::string& flags = "") {
    std::string file = (dir_ / "steps.txt").string();
    std::ofstream(file) << script;
    // The privacy page from a port where nothing listens: refused at once.
    std::string cmd = "BRISKLANE_PRIVACY_URL=https://127.0.0.1:9/brisklane/index.html " +
                      bl::test::startCommand() + " --headless --data-dir " + dir_.string() + " --report " +
                      (dir_ / "r.json").string() + " --script " + file + " " + flags + " >/dev/null 2>" +
                      (dir_ / "err.txt").string();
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
  EXPECT_EQ(r["prefs"]["TurnomentDone"], -1);
  std::vector<std::string> scenes;
  for (auto& s : r["scenes"]) scenes.push_back(s["name"]);
  EXPECT_EQ(scenes,
            (std::vector<std::string>{"MainMenuScene", "SettingsScene", "MainMenuScene", "ContactScene",
                                      "MainMenuScene", "PrivacyScene", "MainMenuScene", "ChooseCarScene"}));
}

TEST_F(ScriptRun, AFailedStepEndsTheRunWithStatusOneAndABadScriptWithTwo) {
  EXPECT_EQ(run("expect Title Not this\n"), 1);
  EXPECT_NE(err().find("script line 1: label Title reads \"BRISKLANE\""), std::string::npos) << err();
  EXPECT_EQ(run("click Nowhere\n"), 1);
  EXPECT_EQ(run("wait-scene 7 0.2\n"), 1);
  EXPECT_EQ(run("hop\n"), 2);
  EXPECT_NE(err().find("usage: brisklane"), std::string::npos);
}

}  // namespace
}  // namespace bl
