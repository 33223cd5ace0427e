#pragma once
/// AdsSdk: what the game asks of an ads SDK.
///
/// The game reaches the SDK through AdsSdk::current(); until one is installed
/// that is a NullAdsSdk (no placements, banners that fail to load), so a build
/// without ads runs every race straight on to its next screen. The SDK owns the
/// ad objects' screens; callers keep std::shared_ptr to the views they created
/// and std::weak_ptr to interstitials looked up by placement, to notice one that
/// has gone away. Every call is made on the game thread; nothing here waits.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/adsdk/banner_view.h"
#include "platform/adsdk/interstitial_ad.h"

namespace bl {

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;
  /// Starts the SDK; `done` runs on a later frame once it is ready (nobody has to
  /// wait for it: requests made before are served when it is).
  virtual void initialize(std::function<void()> done) = 0;
  /// A new banner view for this ad unit; empty until loadAd().
  virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                                   AdPosition position) = 0;
  /// Registers an interstitial under a placement name (replacing an earlier one of
  /// that name); it starts loading by itself. The SDK keeps it only while the
  /// caller holds the returned pointer.
  virtual std::shared_ptr<InterstitialAd> registerInterstitial(const std::string& placement,
                                                               const std::string& unitId) = 0;
  /// The live interstitial registered under this placement name, or nullptr.
  virtual std::shared_ptr<InterstitialAd> interstitial(std::string_view placement) = 0;

  /// The SDK in use (a NullAdsSdk until install() is called).
  static AdsSdk& current();
  /// Replaces the SDK in use; nullptr puts the NullAdsSdk back.
  static void install(std::unique_ptr<AdsSdk> sdk);
};

}  // namespace bl
