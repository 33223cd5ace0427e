#pragma once
/// ShowBannerAdScript: the banner of a menu screen, at the top, full width.
///
/// sendRequestToShowAd() creates a banner view, keeps it in `bannerView`
/// (an earlier view is left where it is) and loads a plain request into it;
/// DestroyBannerAd() takes the view in `bannerView` off the screen. With
/// `requestAtStart` the creation step makes the request. When the behaviour goes
/// away with its scene, every view it created goes too, so a menu's banner never
/// stays over the race.
#include <memory>
#include <vector>

#include "platform/adsdk/banner_view.h"
#include "platform/core/behaviour.h"

namespace bl {

class ShowBannerAdScript : public Behaviour {
 public:
  /// The view of the last request; empty until the first.
  std::shared_ptr<BannerView> bannerView;
  bool requestAtStart = true;

  void sendRequestToShowAd();
  void DestroyBannerAd();

 protected:
  void start() override;
  void onDestroy() override;

 private:
  std::vector<std::shared_ptr<BannerView>> created_;
};

}  // namespace bl
