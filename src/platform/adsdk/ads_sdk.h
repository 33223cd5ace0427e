#pragma once
/// AdsSdk: what the game asks of a mobile ads SDK.
///
/// The game reaches the SDK through AdsSdk::current(); until a real one is
/// installed that is a NullAdsSdk, in which no placement is registered, so every
/// interstitial lookup finds nothing and races go straight on to the finish screen.
/// The SDK owns its ad objects; callers keep std::weak_ptr to notice an ad that
/// has gone away.
#include <functional>
#include <memory>
#include <string_view>

#include "platform/adsdk/interstitial_ad.h"

namespace bl {

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;
  /// Starts the SDK; `done` runs once it is ready (nobody has to wait for it).
  virtual void initialize(std::function<void()> done) = 0;
  /// The interstitial registered under this placement name, or nullptr.
  virtual std::shared_ptr<InterstitialAd> interstitial(std::string_view placement) = 0;

  /// The SDK in use (a NullAdsSdk until install() is called).
  static AdsSdk& current();
  /// Replaces the SDK in use; nullptr puts the NullAdsSdk back.
  static void install(std::unique_ptr<AdsSdk> sdk);
};

}  // namespace bl
