#pragma once
/// InterstitialAd: a full-screen ad registered with the ads SDK under a placement
/// name. It loads by itself once it exists (and again after each close); show()
/// puts it on screen only once it has loaded, otherwise it does nothing. Shown,
/// it stays over scene changes until the player closes it.
#include <string>

#include "platform/adsdk/ad_event.h"

namespace bl {

class InterstitialAd : public AdEvents {
 public:
  virtual ~InterstitialAd() = default;
  /// The placement name the ad was registered under.
  virtual const std::string& placement() const = 0;
  /// Asks for an ad now (loading already does this by itself); loaded or
  /// failedToLoad follows on a later frame.
  virtual void request() = 0;
  /// True once an ad has loaded and has not been shown yet.
  virtual bool isLoaded() const = 0;
  /// True while the ad is on screen.
  virtual bool isShowing() const = 0;
  /// Shows the ad full screen when it has loaded; does nothing otherwise.
  virtual void show() = 0;
};

}  // namespace bl
