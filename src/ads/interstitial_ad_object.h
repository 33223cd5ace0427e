#pragma once
/// InterstitialAdObject: an interstitial ad placed in a scene. While it lives,
/// the ad is registered with the ads SDK under `placement` and loads by itself;
/// it goes with the scene (an ad already on screen stays until closed).
#include <memory>
#include <string>

#include "platform/adsdk/interstitial_ad.h"
#include "platform/core/component.h"

namespace bl {

class InterstitialAdObject : public Component {
 public:
  InterstitialAdObject(std::string placement, std::string unitId)
      : placement(std::move(placement)), unitId(std::move(unitId)) {}
  const std::string placement;
  const std::string unitId;
  /// The registered ad (nullptr with an SDK that has no ads).
  const std::shared_ptr<InterstitialAd>& ad() const { return ad_; }

 protected:
  void onEnable() override;
  void onDestroy() override { ad_.reset(); }

 private:
  std::shared_ptr<InterstitialAd> ad_;
};

}  // namespace bl
