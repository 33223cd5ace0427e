#include "platform/adsdk/ads_sdk.h"

#include "platform/adsdk/null_ads_sdk.h"
#include "platform/core/log.h"

namespace bl {

namespace {

// Never destroyed at exit: an SDK with a transfer still running would tear it
// down after the TLS library's own exit handlers. install() still replaces (and
// destroys) an SDK during the run.
std::unique_ptr<AdsSdk>& slot() {
  static auto* sdk = new std::unique_ptr<AdsSdk>(std::make_unique<NullAdsSdk>());
  return *sdk;
}

class NullBanner final : public BannerView {
 public:
  explicit NullBanner(std::string unit) : unit_(std::move(unit)) {}
  const std::string& unitId() const override { return unit_; }
  void loadAd(const AdRequest&) override { logDiag("ads: no ads in this build; banner stays empty"); }
  bool isLoaded() const override { return false; }
  bool isShowing() const override { return false; }
  void destroy() override { destroyed_ = true; }
  bool isDestroyed() const override { return destroyed_; }

 private:
  std::string unit_;
  bool destroyed_ = false;
};

}  // namespace

AdsSdk& AdsSdk::current() { return *slot(); }

void AdsSdk::install(std::unique_ptr<AdsSdk> sdk) {
  slot() = sdk ? std::move(sdk) : std::make_unique<NullAdsSdk>();
}

void NullAdsSdk::initialize(std::function<void()> done) {
  logDiag("ads: no ads network in this build");
  if (done) done();
}

std::shared_ptr<BannerView> NullAdsSdk::createBanner(const std::string& unitId, AdSize, AdPosition) {
  return std::make_shared<NullBanner>(unitId);
}

std::shared_ptr<InterstitialAd> NullAdsSdk::registerInterstitial(const std::string& placement,
                                                                 const std::string&) {
  logDiag("ads: no ads in this build; '", placement, "' is not registered");
  return nullptr;
}

std::shared_ptr<InterstitialAd> NullAdsSdk::interstitial(std::string_view placement) {
  logDiag("ads: no interstitial registered under '", placement, "'");
  return nullptr;
}

}  // namespace bl
