// Whole headless races with the house ads live: the end-of-race interstitial is
// shown over the finish screen when the switch allows it and it has loaded, and
// the race goes straight on otherwise.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ads/ads_settings.h"
#include "ads/get_admin_flag_server_script.h"
#include "frontend/scene_index.h"
#include "platform/adsdk/house_ads_sdk.h"
#include "scenario/winter_race_fixture.h"
#include "scenes/data_folder.h"
#include "support/loopback_server.h"

namespace bl::test {
namespace {

// Each comparison adds 0 or 1. Calls are matched by name alone, whichever ad they belong to.
int countCalls(const HouseAdsSdk& sdk, const std::string& what) {
  int n = 0;
  for (const AdCall& c : sdk.calls()) n += c.what == what;
  return n;
}

// Races against a loopback switch that answers false, with the bundled manifest. Derived fixtures
// change one or both addresses through the virtual functions, which SetUp calls once the server is
// listening.
class AdsRace : public WinterRace {
 protected:
  void SetUp() override {
    server.http().Get("/false", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"show_ads": false})", "application/json");
    });
    server.start();
    // The switch state, its address and the SDK are all set before WinterRace::SetUp, so that they
    // are in place when its scene first uses them.
    GetAdminFlagServerScript::resetForNewRun();
    GetAdminFlagServerScript::connectTimeoutMs = 200;
    GetAdminFlagServerScript::totalTimeoutMs = 300;
    ads_settings::setSwitchUrl(switchUrl());
    HouseAdsConfig config;
    config.manifestUrl = manifestUrl();
    // A missing file gives an empty path. This is the source while manifestUrl() is empty;
    // ManifestUnreachable fills it in the same way and still expects the load to fail, so a failed
    // address does not fall back to it.
    config.bundledManifest = dataFilePath(ads_settings::kBundledManifest).value_or("");
    config.connectTimeoutMs = 200;
    config.totalTimeoutMs = 300;
    auto sdk = std::make_unique<HouseAdsSdk>(config);
    // The local `sdk` hides the member, hence `this->`. The pointer is taken before ownership
    // moves to AdsSdk and only observes.
    this->sdk = sdk.get();
    AdsSdk::install(std::move(sdk));
    WinterRace::SetUp();
    // The switch's answer comes in wall time, long before the cars are
    // released at 4.5 s of game time.
    for (int i = 0; i < 200 && GetAdminFlagServerScript::history().size() < 2; ++i) {
      // At most 200 frames of 1/60 s, about 3.3 s of game time, while the sleeps give the network
      // wall time to answer.
      engine->frame(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_LT(engine->time(), 4.0);
    // One entry for the start and one for the outcome; with fewer, the race would run on a flag
    // that could still change.
    ASSERT_EQ(GetAdminFlagServerScript::history().size(), 2u);
  }
  void TearDown() override {
    WinterRace::TearDown();
    AdsSdk::install(nullptr);
    GetAdminFlagServerScript::resetForNewRun();
    GetAdminFlagServerScript::connectTimeoutMs = 4000;
    GetAdminFlagServerScript::totalTimeoutMs = 8000;
    ads_settings::reset();
  }
  virtual std::string switchUrl() { return server.url("/false"); }
  virtual std::string manifestUrl() { return ""; }
  bool raceToFinish() {
    return runUntil([&] { return engine->activeSceneIndex() == scene::Finish; }, 260.0);
  }

  LoopbackServer server;
  HouseAdsSdk* sdk = nullptr;
};

class SwitchOff : public AdsRace {};

TEST_F(SwitchOff, NoInterstitialInThisRaceOrTheNextAndANewRunStartsWithTrue) {
  EXPECT_FALSE(GetAdminFlagServerScript::FlagToShowAd);
  ASSERT_TRUE(raceToFinish());
  // With the flag off the interstitial is not even asked for, which is stronger than asking and
  // not showing it.
  EXPECT_EQ(countCalls(*sdk, "getInterstitial"), 0);
  EXPECT_EQ(countCalls(*sdk, "opened"), 0);

  // The same engine and SDK go on, so this race shows that the false answer outlasts a scene
  // change.
  engine->loadSceneNow(scene::Winter);
  ASSERT_TRUE(raceToFinish());
  EXPECT_EQ(countCalls(*sdk, "opened"), 0);
  EXPECT_EQ(sdk->interstitialsShowing(), 0);
  EXPECT_GE(countCalls(*sdk, "loaded"), 2) << "the ground's ad loaded; the switch kept it off";

  GetAdminFlagServerScript::resetForNewRun();
  EXPECT_TRUE(GetAdminFlagServerScript::FlagToShowAd);
}

TEST_F(SwitchOff, TheMenuAndFinishBannersNeverStayOverTheRace) {
  struct Step {
    int scene;
    int banners;
  } steps[] = {{scene::MainMenu, 1}, {scene::Winter, 0}, {scene::Finish, 1}, {scene::Winter, 0}};
  // The race comes once after the menu and once after the finish screen, so the banners of both
  // have to be taken down. All steps share one SDK, and a banner left behind would raise the next
  // count.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.scene);
    engine->loadSceneNow(s.scene);
    // Results of a load come on a later frame, so the count is read only after a few.
    for (int i = 0; i < 3; ++i) engine->frame(1.0f / 60.0f);
    EXPECT_EQ(sdk->bannersShowing(), s.banners);
  }
}

// No answer arrives, so the flag keeps its starting value of true.
class SwitchUnreachable : public AdsRace {
  std::string switchUrl() override { return "http://127.0.0.1:" + std::to_string(refusedPort()) + "/switch"; }
};

TEST_F(SwitchUnreachable, TheLoadedInterstitialIsShownOverTheFinishScreenLoadingBehindIt) {
  EXPECT_TRUE(GetAdminFlagServerScript::FlagToShowAd);
  ASSERT_TRUE(raceToFinish());
  // The counts cover the whole race: one opening, and it is still showing when the finish scene
  // becomes active.
  EXPECT_EQ(countCalls(*sdk, "opened"), 1);
  EXPECT_EQ(sdk->interstitialsShowing(), 1) << "still on screen over the finish screen";
  sdk->closeInterstitials();
  for (int i = 0; i < 10; ++i) engine->frame(1.0f / 60.0f);
  EXPECT_EQ(sdk->interstitialsShowing(), 0);
  EXPECT_EQ(engine->activeSceneIndex(), scene::Finish) << "closing it leaves the finish screen";
}

// The switch is refused as well, which leaves the flag true; the failed manifest is then the only
// thing that can keep the ad away.
class ManifestUnreachable : public AdsRace {
  std::string switchUrl() override { return "http://127.0.0.1:" + std::to_string(refusedPort()) + "/switch"; }
  std::string manifestUrl() override {
    return "http://127.0.0.1:" + std::to_string(refusedPort()) + "/manifest";
  }
};

TEST_F(ManifestUnreachable, AnInterstitialThatNeverLoadedIsNotShownAndTheRaceGoesStraightOn) {
  ASSERT_TRUE(raceToFinish());
  EXPECT_EQ(countCalls(*sdk, "failedToLoad"), 1);
  EXPECT_EQ(countCalls(*sdk, "opened"), 0);
  // The flag allowed the ad, so the game did call show(), and the SDK recorded the call without
  // opening anything.
  EXPECT_EQ(countCalls(*sdk, "show"), 1) << "offered, and not shown";
  EXPECT_EQ(sdk->interstitialsShowing(), 0);
}

}  // namespace
}  // namespace bl::test
