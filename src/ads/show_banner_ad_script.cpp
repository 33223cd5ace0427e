/*
 * Each request makes a new view and records it twice: in bannerView, for taking down the latest
 * one, and in created_, for the sweep in onDestroy().
 */
#include "ads/show_banner_ad_script.h"

#include "ads/ads_settings.h"
#include "platform/adsdk/ads_sdk.h"
#include "platform/core/log.h"

namespace bl {

void ShowBannerAdScript::start() {
  if (requestAtStart) sendRequestToShowAd();
}

void ShowBannerAdScript::sendRequestToShowAd() {
  bannerView = AdsSdk::current().createBanner(ads_settings::bannerUnitId(), AdSize::FullWidth, AdPosition::Top);
  // Keeps earlier views reachable once bannerView is overwritten.
  created_.push_back(bannerView);
  bannerView->loadAd(AdRequest{});
  logDiag("banner requested");
}

void ShowBannerAdScript::DestroyBannerAd() {
  if (!bannerView) return;
  bannerView->destroy();
  logDiag("banner destroyed");
}

void ShowBannerAdScript::onDestroy() {
  for (auto& view : created_) view->destroy();
  created_.clear();
  bannerView.reset();
}

}  // namespace bl
