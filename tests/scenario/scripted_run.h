#pragma once
// A scenario test's run of the real game on a script: the data folder is the
// test's own, the report is read back, stderr kept.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/game_command.h"
#include "support/test_folder.h"
#include "support/window_display.h"

namespace bl::test {

namespace fs = std::filesystem;

class ScriptedRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = bl::test::freshTestFolder("bl-scenario");
  }
  void TearDown() override { fs::remove_all(dir_); }

  /// Runs brisklane on `script` with `flags`; the report is read into report_.
  int run(const std::string& script, const std::string& flags) {
    std::string file = (dir_ / "steps.txt").string();
    std::ofstream(file) << script;
    // The privacy page from a port where nothing listens; no ads from outside.
    std::string cmd = "BRISKLANE_PRIVACY_URL=https://127.0.0.1:9/brisklane/index.html " +
                      bl::test::startCommand() + " " + flags + " --data-dir " + dir_.string() + " --report " +
                      (dir_ / "r.json").string() + " --script " + file + " >/dev/null 2>" +
                      (dir_ / "err.txt").string();
    int raw = std::system(cmd.c_str());
    std::ifstream in(dir_ / "r.json");
    report_ = nlohmann::json::parse(in, nullptr, false);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  /// run() with a window: asked again while the display turns the window away
  /// (support/window_display.h). False when it never opened; `status` is the
  /// last run's exit status.
  bool runInAWindow(const std::string& script, const std::string& flags, int& status) {
    return openWindowPatiently([&] {
      status = run(script, flags);
      return !gameRefusedAWindow(status, err());
    });
  }
  std::string err() const {
    std::ifstream in(dir_ / "err.txt");
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  /// The last 3000 characters of stderr, for a failure message.
  std::string errTail() const {
    std::string e = err();
    return e.size() > 3000 ? e.substr(e.size() - 3000) : e;
  }
  std::vector<std::string> scenes() const {
    std::vector<std::string> out;
    for (auto& s : report_["scenes"]) out.push_back(s["name"]);
    return out;
  }
  int pref(const char* key) const { return report_["prefs"].value(key, 0); }

  fs::path dir_;
  nlohmann::json report_;
};

}  // namespace bl::test
