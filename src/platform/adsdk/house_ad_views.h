#pragma once
/// What a house ad looks like on screen: the UI trees of a banner and of an
/// interstitial, built on their own canvases above the game's (kept across
/// scene loads; the SDK removes them).
///
/// Their texts are not game labels: they stay out of the run report's labels.
#include <functional>
#include <glm/glm.hpp>

#include "platform/adsdk/banner_view.h"
#include "platform/adsdk/house_creative.h"
#include "platform/core/object.h"

namespace bl {

namespace house_views {

inline constexpr int kBannerSortOrder = 900;         ///< over every game canvas
inline constexpr int kInterstitialSortOrder = 1000;  ///< over banners too

/// Banner height in window pixels for a window this tall: 64 px at 720 (menus
/// keep that much free at their top), between the 50 px of a small phone banner
/// and the 90 px of a tablet's.
float bannerHeightPx(float windowHeightPx);

/// A banner strip across the top (or bottom) of the window; `onTap` runs on a
/// press anywhere on it. Returns the canvas root.
GameObject& buildBanner(const HouseCreative& creative, AdPosition position, std::function<void()> onTap);
/// Keeps a banner at bannerHeightPx() for the current window size.
void layoutBanner(GameObject& root, glm::ivec2 windowPx);

/// A full-window interstitial: a card with the creative and its action button
/// (`onTap`), and a close button in the top right corner (`onClose`).
GameObject& buildInterstitial(const HouseCreative& creative, std::function<void()> onTap,
                              std::function<void()> onClose);

/// Object names tests and scripts can press.
inline constexpr const char* kBannerName = "HouseAdBanner";
inline constexpr const char* kInterstitialName = "HouseAdInterstitial";
inline constexpr const char* kCloseButtonName = "HouseAdClose";
inline constexpr const char* kBannerStripName = "HouseAdBannerStrip";  ///< the banner's button
inline constexpr const char* kActionButtonName = "HouseAdAction";      ///< the interstitial's action

}  // namespace house_views

}  // namespace bl
