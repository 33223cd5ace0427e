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
#include "support/test_folder.h"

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

// Starts brisklane with `args` in a child (stderr to `errFile` when given).
pid_t startGame(const std::vector<std::string>& args, const std::string& errFile = "") {
  pid_t pid = fork();
  if (pid != 0) return pid;
  if (!errFile.empty()) {
    if (!std::freopen(errFile.c_str(), "w", stderr)) _exit(126);
  }
  std::vector<std::string> words = bl::test::startWords();
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

// Until the run is under way (its store exists).
// Waits until a run on `data` is under way: its log holds a line stamped after
// the first frame (a fixed wait was too short for a start under an emulator).
void waitUntilUnderWay(const fs::path& data) {
  auto underWay = [&] {
    std::ifstream log(data / "brisklane.log");
    for (std::string line; std::getline(log, line);)
      if (line.size() > 1 && line[0] == '[' && std::atof(line.c_str() + 1) > 0.0) return true;
    return false;
  };
  for (int i = 0; i < 1000 && !underWay(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Sends `sig` and waits (at most 10 s) for the run to end: its exit status, or
// -1 when it did not end by itself.
int stopGame(pid_t pid, int sig) {
  kill(pid, sig);
  int status = 0;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "the run did not stop";
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = bl::test::freshTestFolder("bl-cli");
    { std::ofstream(dir_ / "plainfile") << "x"; }
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string d() const { return dir_.string(); }
  fs::path dir_;
};

struct BadInput {
  // Pasted into the command line as it stands; a case that brings its own --data-dir keeps it.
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
      {"--until-scene 13", "--until-scene"},
      {"--cars 3", "--cars"},
      {"--cars 17", "--cars"},
      {"--cars 8.5", "--cars"},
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
      // A folder no one may write in, not even root.
      {"--headless --data-dir /proc/self", "/proc/self"},
      {"--headless --data-dir /proc/self/brisklane", "/proc/self"},
      // Paths that exist and are no regular file take no report.
      {"--headless --report /proc/version", "/proc/version"},
      {"--headless --report /dev/full", "/dev/full"},
      {"--headless --report " + d() + "/plainfile/r.json", d() + "/plainfile/r.json"},
      {"--ads-switch-url http://", "--ads-switch-url"},
      {"--ads-switch-url http:///tarnvale/admin_flag_to_show_ads.php", "--ads-switch-url"},
      {"--ads-switch-url https://user@:8080/x", "--ads-switch-url"},
      {"--house-ads-url https://", "--house-ads-url"},
      // Four whole non-negative pixel counts that leave the game room.
      {"--safe-area", "--safe-area"},
      {"--safe-area 100,0,0", "--safe-area"},
      {"--safe-area 100,0,0,0,0", "--safe-area"},
      {"--safe-area -1,0,0,0", "--safe-area"},
      {"--safe-area 1.5,0,0,0", "--safe-area"},
      {"--safe-area 100,,0,0", "--safe-area"},
      {"--safe-area 100,0,0,0,", "--safe-area"},
      {"--safe-area 640,0,640,0", "--safe-area leaves less than 160x120"},
      {"--safe-area 0,301,0,300 --windowed 1280x720", "--safe-area leaves"},
      {"--windowed 400x300 --safe-area 250,0,0,0", "of the 400x300 window"},
      // Outside text comes back escaped, on its one line.
      {"'--bo\ngus'", "'--bo\\ngus'"},
      {"--bogus\x1b[2J", "'--bogus\\x1B[2J'"},
  };
  std::vector<BadInput> all(std::begin(cases), std::end(cases));
  // Modes bite only below root: a folder of our own we may not write in.
  if (::geteuid() != 0) {
    fs::create_directories(dir_ / "locked");
    fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    all.push_back({"--headless --data-dir " + d() + "/locked", d() + "/locked"});
    all.push_back({"--headless --data-dir " + d() + "/locked/sub", d() + "/locked"});
  }
  for (const BadInput& c : all) {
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
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "a raw escape reached stderr";
  }
  std::error_code ec;  // the folder is there only below root
  fs::permissions(dir_ / "locked", fs::perms::owner_all, fs::perm_options::replace, ec);
}

// Every build index either has a scene that runs, or is refused up front.
TEST_F(CommandLine, EveryBuildIndexRunsOrIsRefused) {
  for (int index = 0; index <= 13; ++index) {
    SCOPED_TRACE(index);
    RunResult r = run("--headless --seconds 0.2 --seed 1 --scene " + std::to_string(index) + " --data-dir " +
                      d() + "/data" + std::to_string(index));
    EXPECT_TRUE(r.status == 0 || r.status == 2) << r.status << " " << r.err;
    if (r.status == 2) {
      EXPECT_FALSE(fs::exists(dir_ / ("data" + std::to_string(index))));
    }
  }
}

// A report that was writable at the start and fails at the end (its folder
// went away meanwhile) makes the exit status 1.
TEST_F(CommandLine, ReportThatCannotBeWrittenIsAFailure) {
  fs::path data = dir_ / "data", gone = dir_ / "gone";
  fs::create_directories(gone);
  pid_t pid = startGame({"--headless", "--seconds", "900000", "--data-dir", data.string(), "--report",
                         (gone / "r.json").string()},
                        (dir_ / "err").string());
  waitUntilUnderWay(data);
  fs::remove_all(gone);
  EXPECT_EQ(stopGame(pid, SIGTERM), 1);
  std::ifstream in(dir_ / "err");
  std::string err((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(err.find("cannot write report " + (gone / "r.json").string()), std::string::npos) << err;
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
    pid_t pid = startGame(
        {"--headless", "--seconds", "900000", "--data-dir", data.string(), "--report", report.string()});
    waitUntilUnderWay(data);
    EXPECT_EQ(stopGame(pid, sig), 0);
    std::ifstream in(report);
    auto j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_GT(j["frames"].get<int>(), 0);
    EXPECT_FALSE(fs::exists(data / "prefs.db-wal")) << "the store was not closed";
  }
}

}  // namespace
