#pragma once
/// The ads settings: build settings (CMake cache variables of the same names)
/// that a run may override (main() sets them from its flags).
///
///   BL_ADS_SWITCH_URL         the remote ads switch (GET, JSON {"show_ads": bool})
///   BL_HOUSE_ADS_URL          the house-ads manifest; "" serves the bundled one
///   BL_BANNER_AD_UNIT         banner unit identifier
///   BL_INTERSTITIAL_AD_UNIT   unit identifier of the end-of-race interstitial
#include <string>

namespace bl::ads_settings {

const std::string& switchUrl();
void setSwitchUrl(std::string url);
const std::string& houseAdsUrl();
void setHouseAdsUrl(std::string url);
const std::string& bannerUnitId();
const std::string& interstitialUnitId();
/// Back to the build settings (tests).
void reset();

/// The bundled manifest, relative to the data folder.
inline constexpr const char* kBundledManifest = "ads/house_ads.json";

}  // namespace bl::ads_settings
