#pragma once
/// NullAdsSdk: an ads SDK with no ads. initialize() reports ready at once,
/// banners never load, no interstitial is ever registered.
#include "platform/adsdk/ads_sdk.h"

namespace bl {

class NullAdsSdk : public AdsSdk {
 public:
  void initialize(std::function<void()> done) override;
  std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                           AdPosition position) override;
  std::shared_ptr<InterstitialAd> registerInterstitial(const std::string& placement,
                                                       const std::string& unitId) override;
  std::shared_ptr<InterstitialAd> interstitial(std::string_view placement) override;
};

}  // namespace bl
