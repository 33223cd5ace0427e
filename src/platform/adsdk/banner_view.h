#pragma once
/// BannerView: a banner strip the ads SDK draws over the game. Created empty by
/// AdsSdk::createBanner; loadAd() fetches an ad and the view shows it once loaded
/// (loaded / failedToLoad follow on a later frame); destroy() takes it off the
/// screen for good. A view stays on screen across scene changes until destroyed.
#include <string>

#include "platform/adsdk/ad_event.h"

namespace bl {

/// An ad request. House ads take no targeting or options.
struct AdRequest {};

/// Banner size: the full width of the screen, and a height the SDK chooses for
/// the window (as a phone banner: 50 px on small screens, up to 90 on large).
enum class AdSize { FullWidth };
/// Where a banner sits: the top or the bottom edge, centred.
enum class AdPosition { Top, Bottom };

class BannerView : public AdEvents {
 public:
  virtual ~BannerView() = default;
  virtual const std::string& unitId() const = 0;
  virtual void loadAd(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  /// On screen: loaded and not destroyed.
  virtual bool isShowing() const = 0;
  virtual void destroy() = 0;
  virtual bool isDestroyed() const = 0;
};

}  // namespace bl
