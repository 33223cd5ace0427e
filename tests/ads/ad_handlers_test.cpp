// The ad handlers that lead on to another screen: bound to an ad object, each
// loads its scene when the ad fails to load or is closed, and a handler whose
// behaviour has gone hears nothing.
#include <gtest/gtest.h>

#include "ads/show_interstitial_ad_script.h"
#include "ads_fixture.h"
#include "frontend/scene_index.h"
#include "platform/core/scenes.h"
#include "scenes/scene_registry.h"

namespace bl::test {
namespace {

class AdHandlers : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    // Plain stand-ins for the screens the handlers lead to.
    for (int index : {scene::Garage, scene::AdReturn})
      sceneTable().setBuilder(index, [](Engine& e) { e.createObject("Screen"); });
  }
  void TearDown() override {
    registerScenes(SceneOptions{});
    AdsTest::TearDown();
  }
};

template <class Script>
void expectLeadsTo(Engine& engine, HouseAdsSdk& sdk, int target, bool closeIt) {
  auto ad = sdk.registerInterstitial("Elsewhere", "unit");
  auto& script = engine.createObject("Handlers").addComponent<Script>();
  script.listenTo(ad);
  engine.frame(1.0f / 60.0f);
  if (closeIt) {
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    sdk.closeInterstitials();
  }
  engine.frame(1.0f / 60.0f);
  EXPECT_EQ(engine.activeSceneIndex(), target);
}

TEST_F(AdHandlers, FailedToLoadAndClosedLeadToTheirScenes) {
  {
    SCOPED_TRACE("closed, car choice");
    HouseAdsSdk& sdk = installSdkWithManifest(kGoodManifest);
    expectLeadsTo<ShowInterstitialAdScript>(*engine, sdk, scene::Garage, true);
  }
  {
    SCOPED_TRACE("failed, car choice");
    HouseAdsSdk& sdk = installSdkWithManifest("not a manifest");
    engine->loadSceneNow(scene::AdReturn);
    expectLeadsTo<ShowInterstitialAdScript>(*engine, sdk, scene::Garage, false);
  }
  {
    SCOPED_TRACE("closed, index 6");
    HouseAdsSdk& sdk = installSdkWithManifest(kGoodManifest);
    expectLeadsTo<EndGameScript>(*engine, sdk, scene::AdReturn, true);
  }
  {
    SCOPED_TRACE("failed, index 6");
    HouseAdsSdk& sdk = installSdkWithManifest("[]");
    engine->loadSceneNow(scene::Garage);
    expectLeadsTo<EndGameScript>(*engine, sdk, scene::AdReturn, false);
  }
}

TEST_F(AdHandlers, AHandlerThatWentAwayHearsNothing) {
  HouseAdsConfig config;  // a manifest that fails a few frames from now
  config.manifestUrl = "http://127.0.0.1:" + std::to_string(refusedPort()) + "/manifest";
  HouseAdsSdk& sdk = installSdk(config);
  auto ad = sdk.registerInterstitial("Elsewhere", "unit");
  GameObject& o = engine->createObject("Handlers");
  o.addComponent<EndGameScript>().listenTo(ad);
  EXPECT_EQ(ad->failedToLoad.count(), 1);
  engine->destroy(o);
  engine->frame(1.0f / 60.0f);
  EXPECT_EQ(ad->failedToLoad.count(), 0) << "its listeners left with it";
  ASSERT_TRUE(pump([&] { return sdk.manifestState() == ManifestState::Failed; }));
  engine->frame(1.0f / 60.0f);
  EXPECT_EQ(engine->activeSceneIndex(), -1);
}

}  // namespace
}  // namespace bl::test
