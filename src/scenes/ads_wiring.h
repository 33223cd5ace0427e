#pragma once
/// Puts the ads into the game: the house-ads SDK, the start-up object that
/// starts it and fetches the ads switch, the banner of a menu screen and the
/// end-of-race interstitial of a ground scene.
namespace bl {

class Engine;

/// Once a run (a second call with another engine only hooks that engine's frame):
/// installs the house-ads SDK (manifest from ads_settings::houseAdsUrl() or the
/// bundled data/ads/house_ads.json), the HTTP poll, the report's `ads` section,
/// and an object kept across scenes with GameLaunchScript and
/// GetAdminFlagServerScript.
void installAds(Engine& engine);

/// A ShowBannerAdScript that requests a top banner as the scene starts.
void addSceneBanner();
/// The end-of-race interstitial of a ground scene, registered under
/// "WinterInterstitialAdEndGame" and loading by itself.
void addEndOfRaceInterstitial();

}  // namespace bl
