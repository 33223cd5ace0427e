/*
 * Supplies the world in which ads code is tested: an engine that polls the network each time a
 * frame runs, a local server with good and bad answers, and time-outs short enough for failures to
 * arrive quickly. The switch and the SDK live in statics shared by the whole test process, so
 * AdsTest resets them on both sides of a test. A test usually installs an SDK or sets a switch
 * address, then drives frames with pump() until the network has an outcome, since nothing advances
 * between frames.
 */
#pragma once
// Ads tests: a fresh engine with the HTTP poll, the ads statics as at the start
// of a run, short network time-outs, and loopback servers that give every
// answer a real server can give.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "ads/ads_settings.h"
#include "ads/get_admin_flag_server_script.h"
#include "platform/adsdk/house_ads_sdk.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/net/net_system.h"
#include "support/loopback_server.h"

namespace bl::test {

// The first creative fits both formats and the second only the interstitial. The second also
// leaves out body and action, so optional members are covered.
inline const char* kGoodManifest = R"({"creatives": [
  {"id": "one", "formats": ["banner", "interstitial"], "headline": "First", "body": "b",
   "action": "Go"},
  {"id": "two", "formats": ["interstitial"], "headline": "Second", "background": "#102030"}
]})";

/// Answers of every kind, on one server: /true /false /empty /array /string
/// /missing /stringbool /html /404 /500 /silent /drip /big /redirect (to /false),
/// /nowhere (a 302 with no Location whose body reads "show_ads": false),
/// and /manifest (kGoodManifest).
inline void addSwitchAnswers(LoopbackServer& server) {
  // The body is copied into the handler because the handler runs long after this helper has
  // returned.
  auto json = [&](const char* path, std::string body) {
    server.http().Get(path, [body](const httplib::Request&, httplib::Response& res) {
      res.set_content(body, "application/json");
    });
  };
  json("/true", R"({"show_ads": true})");
  json("/false", R"({"show_ads": false, "note": "ignored"})");
  json("/empty", "");
  json("/array", "[{\"show_ads\": true}]");
  json("/string", "\"false\"");
  json("/missing", R"({"ads": true})");
  json("/stringbool", R"({"show_ads": "true"})");
  json("/manifest", kGoodManifest);
  server.http().Get("/html", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html><body>Welcome</body></html>", "text/html");
  });
  // The body is a well-formed "false" on purpose: if the status were ignored, a flag that started
  // true would turn false and give it away.
  server.http().Get("/404", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content(R"({"show_ads": false})", "application/json");
  });
  server.http().Get("/500", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
  server.http().Get("/silent", [&server](const httplib::Request&, httplib::Response& res) {
    // Far longer than the 300 ms total time-out the fixture sets, so the client gives up before
    // the answer is sent.
    server.nap(2000);
    res.set_content(R"({"show_ads": false})", "application/json");
  });
  server.serveDrip("/drip", "application/json", " ", 40);
  server.http().Get("/big", [](const httplib::Request&, httplib::Response& res) {
    // 10 << 20 is 10,485,760 characters of padding around an otherwise valid "false", so only the
    // size can be the reason to turn it down.
    res.set_content("{\"show_ads\": false, \"pad\": \"" + std::string(10 << 20, 'x') + "\"}",
                    "application/json");
  });
  server.http().Get("/redirect",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/false"); });
  server.http().Get("/nowhere", [](const httplib::Request&, httplib::Response& res) {
    res.status = 302;
    res.set_content(R"({"show_ads": false})", "application/json");
  });
}

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::setHeadless(true);
    Input::reset();
    ads_settings::reset();
    GetAdminFlagServerScript::resetForNewRun();
    // With these limits a fetch that gets no answer fails in about 300 ms, well inside the 2000 ms
    // pump() waits by default.
    GetAdminFlagServerScript::connectTimeoutMs = 200;
    GetAdminFlagServerScript::totalTimeoutMs = 300;
    engine = std::make_unique<Engine>();
    NetSystem::install(*engine);
  }
  // The engine goes first, so its behaviours are destroyed while the SDK and the statics they may
  // use still exist. The time-outs are written back as plain numbers, not restored from saved
  // values.
  void TearDown() override {
    engine.reset();
    AdsSdk::install(nullptr);
    GetAdminFlagServerScript::resetForNewRun();
    GetAdminFlagServerScript::connectTimeoutMs = 4000;
    GetAdminFlagServerScript::totalTimeoutMs = 8000;
    ads_settings::reset();
    Input::reset();
  }

  // Overrides the time-outs of whatever config is passed. The returned reference is good only
  // until another SDK is installed or the test ends, because AdsSdk takes ownership.
  HouseAdsSdk& installSdk(HouseAdsConfig config) {
    config.connectTimeoutMs = 200;
    config.totalTimeoutMs = 300;
    auto sdk = std::make_unique<HouseAdsSdk>(std::move(config));
    // Taken before the move, after which the local pointer is null.
    HouseAdsSdk& ref = *sdk;
    AdsSdk::install(std::move(sdk));
    HouseAdsSdk::attach(*engine);
    return ref;
  }
  HouseAdsSdk& installSdkWithManifest(const std::string& text) {
    HouseAdsConfig c;
    c.bundledManifest = writeFile("manifest.json", text);
    return installSdk(c);
  }

  /// Frames of 1/60 s with a millisecond between them (the network moves in
  /// wall time) until `done` or `wallMs` have passed; notes the longest frame.
  bool pump(const std::function<bool()>& done, int wallMs = 2000) {
    // Real time sets the limit, not the frame count. done is asked after each frame, so the state
    // it sees is always fresh, and false means the time ran out.
    auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(wallMs)) {
      auto t = std::chrono::steady_clock::now();
      engine->frame(1.0f / 60.0f);
      // Only the frame is timed, without the sleep or done(). The maximum carries over between
      // calls, so a test that measures several cases must zero it itself.
      longestFrameMs = std::max(
          longestFrameMs,
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count());
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(1.0f / 60.0f);
  }

  // The folder is named after the running test, and a second file of the same name replaces the
  // first. The stream is closed before the path is returned, so the file can be read at once.
  std::string writeFile(const std::string& name, const std::string& text) {
    auto dir = std::filesystem::path(testing::TempDir()) /
               ("ads-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir);
    auto path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  std::unique_ptr<Engine> engine;
  double longestFrameMs = 0;
};

}  // namespace bl::test
