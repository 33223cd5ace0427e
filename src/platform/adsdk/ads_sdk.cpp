#include "platform/adsdk/ads_sdk.h"

#include "platform/adsdk/null_ads_sdk.h"
#include "platform/core/log.h"

namespace bl {

namespace {
std::unique_ptr<AdsSdk>& slot() {
  static std::unique_ptr<AdsSdk> sdk = std::make_unique<NullAdsSdk>();
  return sdk;
}
}  // namespace

AdsSdk& AdsSdk::current() { return *slot(); }

void AdsSdk::install(std::unique_ptr<AdsSdk> sdk) {
  slot() = sdk ? std::move(sdk) : std::make_unique<NullAdsSdk>();
}

void NullAdsSdk::initialize(std::function<void()> done) {
  logDiag("ads: no ads network in this build");
  if (done) done();
}

std::shared_ptr<InterstitialAd> NullAdsSdk::interstitial(std::string_view placement) {
  logDiag("ads: no interstitial registered under '", placement, "'");
  return nullptr;
}

}  // namespace bl
