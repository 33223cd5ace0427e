#pragma once
/// NullAdsSdk: an ads SDK with no network and no placements. initialize() reports
/// ready at once; every interstitial lookup returns nullptr.
#include "platform/adsdk/ads_sdk.h"

namespace bl {

class NullAdsSdk : public AdsSdk {
 public:
  void initialize(std::function<void()> done) override;
  std::shared_ptr<InterstitialAd> interstitial(std::string_view placement) override;
};

}  // namespace bl
