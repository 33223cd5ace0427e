// The executable with the ads switch pointed at a loopback server: the report's
// `ads` section tells the switch's story, and every run starts with true.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/game_command.h"
#include "support/loopback_server.h"

namespace bl::test {
namespace {

namespace fs = std::filesystem;

// Runs the real game as a child process in a scratch folder and judges it from outside, by its
// exit status, its captured output and the JSON report it writes. run() builds and executes the
// command line, and race() adds the options for one seeded race and parses the report. The
// loopback server lives in the test process, so the game reaches it over real HTTP. The folder is
// made before a test and removed after it, so nothing passes from one test to the next.
class AdsExecutable : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart, and the test name keeps
    // tests within one process apart.
    dir = fs::temp_directory_path() / ("bl-ads-exe-" + std::to_string(getpid()) + "-" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs through the shell with both output streams sent to out.txt, which each call overwrites.
  // args is not quoted, so one string can carry several options. A child ended by a signal gives
  // -1, so a crash never matches an expected exit status.
  int run(const std::string& args, std::string* out = nullptr, const std::string& data = "data") {
    std::string outFile = (dir / "out.txt").string();
    std::string cmd = bl::test::startCommand() + " --data-dir " + (dir / data).string() + " " + args + " >" +
                      outFile + " 2>&1";
    int raw = std::system(cmd.c_str());
    if (out) {
      std::ifstream in(outFile);
      out->assign(std::istreambuf_iterator<char>(in), {});
    }
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  /// One race in a fresh data folder (a new player each time).
  nlohmann::json race(const std::string& switchUrl, const std::string& data) {
    // The report sits beside the data folder, not in it: "first" gives first.json next to first/.
    std::string report = (dir / (data + ".json")).string();
    EXPECT_EQ(run("--headless --scene 7 --autopilot --until-scene 11 --seed 3 --ads-switch-url " + switchUrl +
                      " --report " + report,
                  nullptr, data),
              0);
    std::ifstream in(report);
    // With exceptions off, a missing or broken report parses to a discarded value. contains() is
    // false on that, so the caller's assertion fails instead of the test throwing.
    return nlohmann::json::parse(in, nullptr, false);
  }
  fs::path dir;
};

TEST_F(AdsExecutable, AFalseAnswerTurnsTheSwitchOffForTheRunAndTheNextRunStartsWithTrue) {
  LoopbackServer server;
  server.http().Get("/switch", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"show_ads": false})", "application/json");
  });
  server.start();

  nlohmann::json first = race(server.url("/switch"), "first");
  ASSERT_TRUE(first.contains("ads")) << first.dump().substr(0, 400);
  EXPECT_EQ(first["ads"]["flag"], false);
  // Two entries: the start with the flag still true, then the server's answer.
  ASSERT_EQ(first["ads"]["switch"].size(), 2u);
  EXPECT_EQ(first["ads"]["switch"][0]["flag"], true);
  EXPECT_EQ(first["ads"]["switch"][1]["what"], "answer");
  EXPECT_FALSE(first["ads"]["sdk"].empty());

  // A refused port stands for having no network. The separate data folder means a true flag here
  // cannot come from anything the first run stored, or failed to store, in its own.
  nlohmann::json second = race("http://127.0.0.1:" + std::to_string(refusedPort()) + "/switch", "second");
  EXPECT_EQ(second["ads"]["flag"], true);
  EXPECT_EQ(second["ads"]["switch"][0]["what"], "start");
  EXPECT_EQ(second["ads"]["switch"][1]["what"], "error");
  EXPECT_EQ(second["scenes"].back()["buildIndex"], 11);
  // Ads or none, answer or no network: the race on a seed is the same race.
  for (const char* member : {"race", "cars", "prefs", "scenes", "labels", "physicsSteps"})
    EXPECT_TRUE(first[member] == second[member]) << member;
}

TEST_F(AdsExecutable, AfterARaceThePlayerClosesTheInterstitialAndUsesTheFinishScreen) {
  std::string script = (dir / "close.script").string();
  // The temporary stream closes at the end of this statement, so the whole script is on disk
  // before the game starts.
  std::ofstream(script) << "wait-scene FinishScene 300\n"
                           "click HouseAdClose\n"
                           "click Menu\n"
                           "wait-scene MainMenuScene 120\n";
  std::string out;
  EXPECT_EQ(run("--headless --scene 7 --autopilot --seed 3 --ads-switch-url http://127.0.0.1:" +
                    std::to_string(refusedPort()) + "/switch --script " + script,
                &out),
            0)
      << out.substr(out.size() > 600 ? out.size() - 600 : 0);
}

TEST_F(AdsExecutable, TheSwitchFlagIsListedAndChecked) {
  std::string help;
  EXPECT_EQ(run("--help", &help), 0);
  EXPECT_NE(help.find("--ads-switch-url"), std::string::npos);
  for (const char* bad : {"--ads-switch-url", "--ads-switch-url ftp://x/y",
                          "--ads-switch-url file:///etc/passwd", "--house-ads-url notaurl"}) {
    // The first case has no value after the option, the next two have a scheme other than http,
    // and the last is no URL at all.
    SCOPED_TRACE(bad);
    std::string err;
    EXPECT_EQ(run(std::string("--headless ") + bad, &err), 2);
    EXPECT_NE(err.find("usage: brisklane"), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace bl::test
