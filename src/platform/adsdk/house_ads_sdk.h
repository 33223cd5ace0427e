#pragma once
/// HouseAdsSdk: an ads SDK that serves our own promotions.
///
/// Creatives come from a JSON manifest (house_creative.h): fetched from
/// `manifestUrl` through platform/net when one is set, else read from the bundled
/// file. The manifest is read once a run, at the first need (initialize() or a
/// load); a manifest that cannot be fetched or read fails every load of the run
/// (failedToLoad), nothing else.
///
/// Events and results come on a later frame, from tick(), which attach(engine)
/// puts on the engine's frame (a hidden object kept across scene loads). Banners
/// and a shown interstitial are UI canvases above the game (house_ad_views.h);
/// a tap on an ad opens an outside link through the platform's URI opener and
/// reports leftApplication; a link to a place inside the game goes to the
/// game's opener instead (and a shown interstitial closes once it went there). Every call and event is kept in calls() with its game time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/adsdk/ads_sdk.h"
#include "platform/adsdk/house_creative.h"

namespace bl {

class Engine;

struct HouseAdsConfig {
  std::string manifestUrl;       ///< http(s) URL of the manifest; "" serves the bundled one
  std::string bundledManifest;   ///< path of the manifest shipped with the game
  long connectTimeoutMs = 3000;  ///< for the manifest fetch
  long totalTimeoutMs = 8000;
  size_t maxManifestBytes = 256 * 1024;
  /// Opens an ad's outside link; true when the system took it (default: openUri).
  std::function<bool(const std::string&)> openLink;
  /// The scheme of links to places inside the game ("<scheme>://place"); empty:
  /// the manifest keeps no such links.
  std::string inGameScheme;
  /// Opens a link in inGameScheme through the game's own navigation; true when
  /// the game went there (an interstitial then closes). Such a link never
  /// reaches openLink.
  std::function<bool(const std::string&)> openInGame;
};

/// One SDK call or event, for the run report.
struct AdCall {
  double time = 0;     ///< game seconds (0 with no engine)
  std::string what;    ///< "initialize", "createBanner", "loaded", "show", "closed", ...
  std::string target;  ///< the banner unit or the interstitial placement ("" for the SDK)
  std::string detail;  ///< the creative id, an error text, ...
};

enum class ManifestState { NotRead, Fetching, Ready, Failed };

class HouseAdsSdk : public AdsSdk {
 public:
  explicit HouseAdsSdk(HouseAdsConfig config);
  ~HouseAdsSdk() override;

  void initialize(std::function<void()> done) override;
  std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                           AdPosition position) override;
  std::shared_ptr<InterstitialAd> registerInterstitial(const std::string& placement,
                                                       const std::string& unitId) override;
  std::shared_ptr<InterstitialAd> interstitial(std::string_view placement) override;

  /// Moves the SDK on: the manifest fetch, pending loads, banner layout. Once a frame.
  void tick();
  /// Puts tick() of the installed HouseAdsSdk on this engine's frame (once).
  static void attach(Engine& engine);
  /// AdsSdk::current() when it is a HouseAdsSdk, else nullptr.
  static HouseAdsSdk* installed();

  ManifestState manifestState() const;
  const std::vector<AdCall>& calls() const;
  /// Banners on screen now.
  int bannersShowing() const;
  /// Interstitials on screen now.
  int interstitialsShowing() const;
  /// Closes every interstitial on screen as the player's close button would.
  void closeInterstitials();

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace bl
