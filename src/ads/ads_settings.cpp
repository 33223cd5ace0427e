/*
 * Keeps the ads settings in one record shared by the whole process. Macros from the build, or the
 * fallbacks here, fill it on first use; the setters then replace either URL, while the ad units
 * have no setter.
 */
#include "ads/ads_settings.h"

#ifndef BL_ADS_SWITCH_URL
#define BL_ADS_SWITCH_URL "https://ads.brisklane.example/tarnvale/admin_flag_to_show_ads.php"
#endif
#ifndef BL_HOUSE_ADS_URL
#define BL_HOUSE_ADS_URL ""
#endif
#ifndef BL_BANNER_AD_UNIT
#define BL_BANNER_AD_UNIT "house-banner-top"
#endif
#ifndef BL_INTERSTITIAL_AD_UNIT
#define BL_INTERSTITIAL_AD_UNIT "house-interstitial-race-end"
#endif

namespace bl::ads_settings {

namespace {
struct Values {
  std::string switchUrl = BL_ADS_SWITCH_URL;
  std::string houseAdsUrl = BL_HOUSE_ADS_URL;
  std::string bannerUnit = BL_BANNER_AD_UNIT;
  std::string interstitialUnit = BL_INTERSTITIAL_AD_UNIT;
};
// Getters return references into this static, so a held reference sees later changes.
Values& values() {
  static Values v;
  return v;
}
}  // namespace

const std::string& switchUrl() { return values().switchUrl; }
void setSwitchUrl(std::string url) { values().switchUrl = std::move(url); }
const std::string& houseAdsUrl() { return values().houseAdsUrl; }
void setHouseAdsUrl(std::string url) { values().houseAdsUrl = std::move(url); }
const std::string& bannerUnitId() { return values().bannerUnit; }
const std::string& interstitialUnitId() { return values().interstitialUnit; }
// A fresh Values takes the macro defaults again, dropping both URL overrides.
void reset() { values() = Values{}; }

}  // namespace bl::ads_settings
