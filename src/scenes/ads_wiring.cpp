/*
 * Sets up the ads in two layers: the SDK, its icons and its report section once for the process,
 * then the network and frame hooks and a lasting launch object for the engine passed in. The two
 * scene helpers only create an object with the matching ad component.
 */
#include "scenes/ads_wiring.h"

#include "ads/ads_report.h"
#include "ads/ads_settings.h"
#include "ads/game_launch_script.h"
#include "ads/get_admin_flag_server_script.h"
#include "ads/house_ad_icons.h"
#include "ads/house_ad_places.h"
#include "ads/interstitial_ad_object.h"
#include "ads/show_banner_ad_script.h"
#include "platform/adsdk/house_ads_sdk.h"
#include "platform/core/engine.h"
#include "platform/net/net_system.h"
#include "race/race_ranking_behaviour.h"
#include "scenes/data_folder.h"

namespace bl {

namespace {
constexpr const char* kLaunchObject = "AdsLaunch";
}

void installAds(Engine& engine) {
  if (!HouseAdsSdk::installed()) {
    HouseAdsConfig config;
    config.manifestUrl = ads_settings::houseAdsUrl();
    config.bundledManifest = dataFilePath(ads_settings::kBundledManifest).value_or("");
    config.inGameScheme = std::string(kInGameLinkScheme);
    config.openInGame = [](const std::string& link) { return openInGamePlace(link); };
    // Has to come before the attach below, which also runs when an earlier call did the
    // installing.
    AdsSdk::install(std::make_unique<HouseAdsSdk>(std::move(config)));
    registerHouseAdIcons();
    registerAdsReportSection();
  }
  NetSystem::install(engine);
  HouseAdsSdk::attach(engine);
  // The launch object outlives scene changes, so a repeated call finds it by name and adds no
  // second one.
  for (GameObject* o : engine.allObjects())
    if (o->name() == kLaunchObject) return;
  GameObject& launch = engine.createObject(kLaunchObject);
  engine.dontDestroyOnLoad(launch);
  launch.addComponent<GameLaunchScript>();
  launch.addComponent<GetAdminFlagServerScript>();
}

void addSceneBanner() { createObject("BannerAd").addComponent<ShowBannerAdScript>(); }

void addEndOfRaceInterstitial() {
  createObject(kEndOfRaceAdPlacement)
      .addComponent<InterstitialAdObject>(kEndOfRaceAdPlacement, ads_settings::interstitialUnitId());
}

}  // namespace bl
