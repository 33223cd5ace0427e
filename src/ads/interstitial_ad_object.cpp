#include "ads/interstitial_ad_object.h"

#include "platform/adsdk/ads_sdk.h"

namespace bl {

void InterstitialAdObject::onEnable() {
  // Registered once, when the scene builds it; switching the object off and on
  // keeps the same ad.
  if (!ad_) ad_ = AdsSdk::current().registerInterstitial(placement, unitId);
}

}  // namespace bl
