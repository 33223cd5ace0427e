// The executable against bad input: every case ends at once with status 2
// and one line naming what was wrong, before anything is created; runs that
// are stopped by a signal still write their report and close the store.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/run_result.h"
#include "support/game_command.h"

namespace {

namespace fs = std::filesystem;

// Runs brisklane with `args` under a time-out, stderr captured.
RunResult run(const std::string& args, int timeoutSeconds = 20) {
  std::string errFile = (fs::temp_directory_path() / ("bl-cli-err-" + std::to_string(getpid()))).string();
  std::string cmd = "timeout -s KILL " + std::to_string(timeoutSeconds) + " " + bl::test::startCommand() + " " +
                    args + " 2>" + errFile + " >/dev/null";
  int raw = std::system(cmd.c_str());
  std::ifstream in(errFile);
  std::string err((std::istreambuf_iterator<char>(in)), {});
  fs::remove(errFile);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, err};
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("bl-cli-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    { std::ofstream(dir_ / "plainfile") << "x"; }
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string d() const { return dir_.string(); }
  fs::path dir_;
};

struct BadInput {
  std::string args;
  std::string mentions;  ///< what the one line must name
};

TEST_F(CommandLine, BadInputEndsAtOnceWithOneLine) {
  const std::string data = " --data-dir " + d() + "/data";
  const BadInput cases[] = {
      {"--bogus", "--bogus"},
      {"--seconds", "--seconds"},
      {"--seconds abc", "--seconds"},
      {"--seconds -1", "--seconds"},
      {"--seconds 0", "--seconds"},
      {"--seconds inf", "--seconds"},
      {"--seconds nan", "--seconds"},
      {"--seconds 1e308", "--seconds"},
      {"--seed x", "--seed"},
      {"--seed -1", "--seed"},
      {"--windowed 12", "--windowed"},
      {"--windowed 99999999999x2", "--windowed"},
      {"--until-scene 12", "--until-scene"},
      {"--scene NoSuchScene --headless", "NoSuchScene"},
      {"--scene 99 --headless", "99"},
      {"--scene -1 --headless", "-1"},
      {"--screenshot-at 2", "--screenshot-at"},
      {"--screenshot-at inf s.png", "--screenshot-at"},
      {"--screenshot-at 1 " + d() + "/no/such/folder/s.png", d() + "/no/such/folder/s.png"},
      {"--screenshot-at 1 " + d(), d()},
      {"--headless --report " + d() + "/no/such/folder/r.json", d() + "/no/such/folder/r.json"},
      {"--headless --report " + d(), d()},
      {"--headless --report --verbose", "--report"},
      {"--headless --data-dir --verbose", "--data-dir"},
      {"--headless --data-dir " + d() + "/plainfile", d() + "/plainfile"},
      {"--headless --data-dir " + d() + "/plainfile/sub", d() + "/plainfile/sub"},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.args);
    bool hasDataDir = c.args.find("--data-dir") != std::string::npos;
    RunResult r = run(c.args + (hasDataDir ? "" : data));
    EXPECT_EQ(r.status, 2) << r.err;
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_EQ(r.err.rfind("brisklane: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: brisklane"), std::string::npos) << r.err;
    // Nothing was created: no data folder, no folder named after a flag.
    EXPECT_FALSE(fs::exists(dir_ / "data")) << "made the data folder";
    EXPECT_FALSE(fs::exists("--verbose"));
    EXPECT_FALSE(fs::exists(dir_ / "no"));
  }
}

// Every build index either has a scene that runs, or is refused up front.
TEST_F(CommandLine, EveryBuildIndexRunsOrIsRefused) {
  for (int index = 0; index <= 12; ++index) {
    SCOPED_TRACE(index);
    RunResult r = run("--headless --seconds 0.2 --seed 1 --scene " + std::to_string(index) + " --data-dir " +
                      d() + "/data" + std::to_string(index));
    EXPECT_TRUE(r.status == 0 || r.status == 2) << r.status << " " << r.err;
    if (r.status == 2) {
      EXPECT_FALSE(fs::exists(dir_ / ("data" + std::to_string(index))));
    }
  }
}

TEST_F(CommandLine, ReportThatCannotBeWrittenIsAFailure) {
  RunResult r = run("--headless --seconds 0.2 --report /dev/full --data-dir " + d());
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("cannot write report /dev/full"), std::string::npos) << r.err;
}

TEST_F(CommandLine, VersionAndHelp) {
  std::string out = (dir_ / "out").string();
  ASSERT_EQ(std::system((bl::test::startCommand() + " --version >" + out).c_str()), 0);
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line.rfind("brisklane ", 0), 0u) << line;
  EXPECT_GT(line.size(), std::string("brisklane ").size());
  EXPECT_EQ(run("--help").status, 0);
}

// SIGINT and SIGTERM stop a long headless run cleanly: the report is written
// and the store closed (its journal folded back into the file).
TEST_F(CommandLine, StopSignalsWriteTheReportAndCloseTheStore) {
  for (int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig);
    fs::path data = dir_ / ("data" + std::to_string(sig));
    fs::path report = dir_ / ("report" + std::to_string(sig) + ".json");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::vector<std::string> words = bl::test::startWords();
      for (std::string arg : {"--headless", "--seconds", "900000", "--data-dir"}) words.push_back(arg);
      words.push_back(data.string());
      words.push_back("--report");
      words.push_back(report.string());
      std::vector<char*> argv;
      for (auto& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    // Wait until the run is under way: its log holds a line stamped after the
    // first frame (a fixed wait was too short for a start under an emulator).
    auto underWay = [&] {
      std::ifstream log(data / "brisklane.log");
      for (std::string line; std::getline(log, line);)
        if (line.size() > 1 && line[0] == '[' && std::atof(line.c_str() + 1) > 0.0) return true;
      return false;
    };
    for (int i = 0; i < 1000 && !underWay(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(pid, sig);
    int status = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the run did not stop";
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(report);
    auto j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_GT(j["frames"].get<int>(), 0);
    EXPECT_FALSE(fs::exists(data / "prefs.db-wal")) << "the store was not closed";
  }
}

}  // namespace
