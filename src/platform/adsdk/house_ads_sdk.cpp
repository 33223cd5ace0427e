/*
 * Serves banners and interstitials out of one manifest of creatives, taken from a bundled file or
 * fetched over HTTP. A load only marks the ad pending and makes sure the manifest is being read;
 * the per-frame tick then settles the manifest, runs the waiting initialize callbacks, closes
 * interstitials whose view is gone and serves the pending ads, in that order. Ads hold the shared
 * Impl weakly and Impl holds the ads weakly, so either may go first; the exception is an
 * interstitial on screen, which Impl owns until it closes.
 */
#include "platform/adsdk/house_ads_sdk.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/adsdk/house_ad_views.h"
#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/net/http_client.h"
#include "platform/services/open_uri.h"

namespace bl {

namespace {

constexpr size_t kMaxCalls = 2000;  // a long run keeps its first calls; enough for a report

double gameTime() { return Engine::exists() ? Engine::current().time() : 0.0; }

}  // namespace

// Named, not file-local: the SDK's Impl holds them, and a file-local type inside
// a class every unit sees is what a unity build warns of.
namespace house_ads_detail {
class HouseBanner;
class HouseInterstitial;
}  // namespace house_ads_detail
using house_ads_detail::HouseBanner;
using house_ads_detail::HouseInterstitial;

struct HouseAdsSdk::Impl {
  HouseAdsConfig config;
  ManifestState state = ManifestState::NotRead;
  HouseManifest manifest;
  std::string manifestError;
  HttpRequest fetch;
  std::vector<std::function<void()>> initDone;
  std::vector<AdCall> calls;
  std::vector<std::weak_ptr<HouseBanner>> banners;
  std::map<std::string, std::weak_ptr<HouseInterstitial>, std::less<>> placements;
  std::vector<std::weak_ptr<HouseInterstitial>> interstitials;
  // Shown interstitials are kept alive until closed, even when the scene that
  // registered them has gone.
  std::vector<std::shared_ptr<HouseInterstitial>> showing;
  size_t nextBanner = 0, nextInterstitial = 0;

  void record(std::string what, std::string target, std::string detail = {}) {
    if (calls.size() < kMaxCalls)
      calls.push_back({gameTime(), std::move(what), std::move(target), std::move(detail)});
  }
  void readManifest();
  void settle(ManifestParse parse, const std::string& source);
  void tick();
  /// What a tap did: nothing, the player left for an outside link, or the game
  /// went to one of its own places.
  enum class Followed { Nothing, LeftApplication, InGame };
  // Tells the caller how the tap ended. A game link that the game turns down, or for which no
  // handler is set, counts as Nothing, so the ad stays up; an outside link is passed to
  // config.openLink when set, else to openUri.
  Followed openLink(const HouseCreative& c, AdEvents& events, const std::string& target) {
    if (c.link.empty()) return Followed::Nothing;
    record("clicked", target, c.id);
    if (isInGameLink(c.link, config.inGameScheme)) {
      // Never handed to the URI opener, whatever the game makes of it.
      const bool went = config.openInGame && config.openInGame(c.link);
      record(went ? "openedInGame" : "inGameRefused", target, c.id + " " + c.link);
      return went ? Followed::InGame : Followed::Nothing;
    }
    if (config.openLink ? config.openLink(c.link) : openUri(c.link)) {
      record("leftApplication", target, c.id);
      events.leftApplication.invoke();
      return Followed::LeftApplication;
    }
    return Followed::Nothing;
  }
  void close(HouseInterstitial& ad);
};

namespace house_ads_detail {

class HouseBanner final : public BannerView, public std::enable_shared_from_this<HouseBanner> {
 public:
  HouseBanner(std::weak_ptr<HouseAdsSdk::Impl> sdk, std::string unit, AdPosition position)
      : sdk_(std::move(sdk)), unit_(std::move(unit)), position_(position) {}
  ~HouseBanner() override { removeView(); }

  const std::string& unitId() const override { return unit_; }
  void loadAd(const AdRequest&) override {
    auto sdk = sdk_.lock();
    if (!sdk || destroyed_) return;
    sdk->record("loadBanner", unit_);
    loadPending = true;
    // Even a bundled manifest, which is settled on return, doesn't serve the ad here: that waits
    // for tick, so listeners added right after loadAd still hear the result.
    sdk->readManifest();
  }
  bool isLoaded() const override { return creative_.has_value(); }
  // Follows the view and not the creative: a banner served while no engine exists is loaded but
  // not showing.
  bool isShowing() const override { return view_.alive(); }
  void destroy() override {
    if (destroyed_) return;
    destroyed_ = true;
    loadPending = false;
    removeView();
    if (auto sdk = sdk_.lock()) sdk->record("destroyBanner", unit_);
  }
  bool isDestroyed() const override { return destroyed_; }

  void serve(const HouseCreative* c, const std::string& error) {
    loadPending = false;
    auto sdk = sdk_.lock();
    if (!sdk || destroyed_) return;
    // On failure the earlier creative and strip are left in place, so a failed reload keeps the
    // old ad.
    if (!c) {
      sdk->record("failedToLoad", unit_, error);
      failedToLoad.invoke();
      return;
    }
    creative_ = *c;
    removeView();
    if (Engine::exists()) {
      // The button's closure lives in the view, and the view goes away with the banner. A strong
      // pointer here would keep the banner alive through its own view, so the destructor would not
      // run when the caller lets go.
      std::weak_ptr<HouseBanner> self = weak_from_this();
      view_ = &house_views::buildBanner(*creative_, position_, [self] {
        if (auto b = self.lock()) b->tap();
      });
      house_views::layoutBanner(*view_.get(), Input::viewportSize());
    }
    sdk->record("loaded", unit_, c->id);
    loaded.invoke();
  }
  void layout() {
    if (GameObject* v = view_.get()) house_views::layoutBanner(*v, Input::viewportSize());
  }

  bool loadPending = false;

 private:
  void tap() {
    if (auto sdk = sdk_.lock(); sdk && creative_) sdk->openLink(*creative_, *this, unit_);
  }
  void removeView() {
    if (GameObject* v = view_.get()) v->engine().destroy(*v);
    view_ = nullptr;
  }

  std::weak_ptr<HouseAdsSdk::Impl> sdk_;
  std::string unit_;
  AdPosition position_;
  std::optional<HouseCreative> creative_;
  Ref<GameObject> view_;
  bool destroyed_ = false;
};

class HouseInterstitial final : public InterstitialAd, public std::enable_shared_from_this<HouseInterstitial> {
 public:
  HouseInterstitial(std::weak_ptr<HouseAdsSdk::Impl> sdk, std::string placement, std::string unit)
      : sdk_(std::move(sdk)), placement_(std::move(placement)), unit_(std::move(unit)) {}
  ~HouseInterstitial() override {
    if (GameObject* v = view_.get()) v->engine().destroy(*v);
  }

  const std::string& placement() const override { return placement_; }
  void request() override {
    auto sdk = sdk_.lock();
    // Ignored while a load is pending or the ad is up. An ad already loaded may ask again, and its
    // creative is replaced when the new one is served.
    if (!sdk || loadPending || showing_) return;
    sdk->record("load", placement_);
    loadPending = true;
    sdk->readManifest();
  }
  bool isLoaded() const override { return creative_.has_value() && !showing_; }
  bool isShowing() const override { return showing_; }
  void show() override {
    auto sdk = sdk_.lock();
    if (!sdk) return;
    if (!isLoaded()) {
      sdk->record("show", placement_, showing_ ? "already showing" : "not loaded");
      return;
    }
    sdk->record("show", placement_, creative_->id);
    showing_ = true;
    if (Engine::exists()) {
      std::weak_ptr<HouseInterstitial> self = weak_from_this();
      view_ = &house_views::buildInterstitial(
          *creative_,
          [self] {
            if (auto a = self.lock()) a->tap();
          },
          [self] {
            if (auto a = self.lock()) a->closeByPlayer();
          });
    }
    sdk->showing.push_back(shared_from_this());
    sdk->record("opened", placement_, creative_->id);
    opened.invoke();
  }

  void serve(const HouseCreative* c, const std::string& error) {
    loadPending = false;
    auto sdk = sdk_.lock();
    if (!sdk) return;
    if (!c) {
      sdk->record("failedToLoad", placement_, error);
      failedToLoad.invoke();
      return;
    }
    creative_ = *c;
    sdk->record("loaded", placement_, c->id);
    loaded.invoke();
  }
  void closeByPlayer() {
    if (auto sdk = sdk_.lock(); sdk && showing_) sdk->close(*this);
  }
  /// Called by the SDK: off the screen, closed reported, and the next ad loads.
  void finishClose() {
    // Has to be false before request() below, which turns away an ad that is showing.
    showing_ = false;
    creative_.reset();
    if (GameObject* v = view_.get()) v->engine().destroy(*v);
    view_ = nullptr;
    // Listeners run with the ad already off screen and empty. If one calls request() itself, the
    // call below finds the load pending and returns.
    closed.invoke();
    request();
  }

  /// On screen in a window that no longer exists (its engine went away).
  bool lostItsView() const { return showing_ && Engine::exists() && !view_.alive(); }

  bool loadPending = false;

 private:
  // An outside link leaves the ad up for the player's return. showing_ is read again after
  // openLink because the game's handler may have closed the ad already, and closing twice would
  // report it twice.
  void tap() {
    auto sdk = sdk_.lock();
    if (!sdk || !creative_) return;
    // The place it opened is where the player goes on: the ad is done.
    if (sdk->openLink(*creative_, *this, placement_) == HouseAdsSdk::Impl::Followed::InGame && showing_)
      sdk->close(*this);
  }

  std::weak_ptr<HouseAdsSdk::Impl> sdk_;
  std::string placement_;
  std::string unit_;
  std::optional<HouseCreative> creative_;
  Ref<GameObject> view_;
  bool showing_ = false;
};

}  // namespace house_ads_detail

namespace {

// Runs the installed SDK's tick once a frame; kept across scene loads.
class HouseAdsDriver final : public Behaviour {
 public:
  void update() override {
    // The SDK is looked up anew each frame, so the driver keeps working after install() replaces
    // it and idles when another kind is in use.
    if (HouseAdsSdk* sdk = HouseAdsSdk::installed()) sdk->tick();
  }
};

constexpr const char* kDriverName = "HouseAdsDriver";

}  // namespace

void HouseAdsSdk::Impl::readManifest() {
  // One attempt per SDK: after a failure the state stays Failed, and later loads are answered with
  // the stored error from a tick.
  if (state != ManifestState::NotRead) return;
  if (config.manifestUrl.empty()) {
    std::ifstream in(config.bundledManifest, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that can't be opened leaves the stream failed. Copying through rdbuf() doesn't touch
    // that state, so an empty file gets past this test and is judged by the parser.
    if (!in) {
      state = ManifestState::Failed;
      manifestError = "cannot read the bundled manifest " + config.bundledManifest;
      logWarning("house ads: ", manifestError);
      record("manifestFailed", "", manifestError);
      return;
    }
    settle(parseHouseManifest(text.str(), config.inGameScheme), config.bundledManifest);
    return;
  }
  HttpOptions o;
  o.url = config.manifestUrl;
  o.connectTimeoutMs = config.connectTimeoutMs;
  o.totalTimeoutMs = config.totalTimeoutMs;
  o.maxBodyBytes = config.maxManifestBytes;
  fetch = HttpClient::shared().get(o);
  state = ManifestState::Fetching;
  record("manifestFetch", "", config.manifestUrl);
}

void HouseAdsSdk::Impl::settle(ManifestParse parse, const std::string& source) {
  if (parse.manifest) {
    manifest = std::move(*parse.manifest);
    state = ManifestState::Ready;
    logDiag("house ads: ", manifest.creatives.size(), " creatives from ", source);
    record("manifestReady", "", std::to_string(manifest.creatives.size()) + " creatives");
  } else {
    state = ManifestState::Failed;
    manifestError = parse.error;
    logWarning("house ads: manifest from ", source, " refused: ", parse.error);
    record("manifestFailed", "", parse.error);
  }
}

void HouseAdsSdk::Impl::tick() {
  if (state == ManifestState::Fetching && fetch.done()) {
    const HttpResult& r = fetch.result();
    if (r.ok()) {
      settle(parseHouseManifest(r.body, config.inGameScheme), config.manifestUrl);
    } else {
      state = ManifestState::Failed;
      manifestError = r.error;
      logInfo("house ads: manifest fetch failed: ", r.error);
      record("manifestFailed", "", r.error);
    }
    fetch = HttpRequest();
  }
  // Worked out after the fetch check, so ads waiting on the manifest are served in the very tick
  // it arrives.
  bool settled = state == ManifestState::Ready || state == ManifestState::Failed;
  if (settled && !initDone.empty()) {
    // Moved out before the calls, so a callback that calls initialize() again adds to a fresh list
    // and is answered on the next tick. Ads it loads are picked up further down in this one.
    auto done = std::move(initDone);
    initDone.clear();
    record("initialized", "");
    for (auto& d : done)
      if (d) d();
  }
  // An interstitial whose view went with its engine (a new engine in the same
  // process) is off the screen: closed, as its player can no longer close it.
  auto shown = showing;
  // close() erases from showing, hence the loop over a copy. finishClose() asks for the next ad,
  // which the loop at the end can serve in this same tick.
  for (auto& a : shown)
    if (a->lostItsView()) close(*a);
  std::erase_if(banners, [](const auto& w) { return w.expired(); });
  std::erase_if(interstitials, [](const auto& w) { return w.expired(); });
  // Copies: a listener may create or drop ads.
  auto bannerList = banners;
  for (auto& w : bannerList) {
    auto b = w.lock();
    if (!b) continue;
    // Each serve takes the next number, so the first three waiting banners ask pick() for 0, 1 and
    // 2. The counter stands still when the manifest failed, since the other branch is taken.
    if (settled && b->loadPending)
      b->serve(state == ManifestState::Ready ? manifest.pick(AdFormat::Banner, nextBanner++) : nullptr,
               state == ManifestState::Ready ? "no banner creative" : manifestError);
    b->layout();
  }
  if (!settled) return;
  auto adList = interstitials;
  for (auto& w : adList) {
    auto a = w.lock();
    if (!a || !a->loadPending) continue;
    a->serve(
        state == ManifestState::Ready ? manifest.pick(AdFormat::Interstitial, nextInterstitial++) : nullptr,
        state == ManifestState::Ready ? "no interstitial creative" : manifestError);
  }
}

void HouseAdsSdk::Impl::close(HouseInterstitial& ad) {
  record("closed", ad.placement());
  // showing may hold the last reference to the ad when its scene has gone; without this one the
  // erase would destroy it before finishClose() runs.
  std::shared_ptr<HouseInterstitial> keep = ad.shared_from_this();
  std::erase(showing, keep);
  keep->finishClose();
}

HouseAdsSdk::HouseAdsSdk(HouseAdsConfig config) : impl_(std::make_shared<Impl>()) {
  impl_->config = std::move(config);
}

HouseAdsSdk::~HouseAdsSdk() = default;

void HouseAdsSdk::initialize(std::function<void()> done) {
  impl_->record("initialize", "");
  // Queued even when the manifest has already settled, so done runs from a tick and not inside
  // this call.
  impl_->initDone.push_back(std::move(done));
  impl_->readManifest();
}

std::shared_ptr<BannerView> HouseAdsSdk::createBanner(const std::string& unitId, AdSize, AdPosition position) {
  auto banner = std::make_shared<HouseBanner>(impl_, unitId, position);
  // Stored weakly: the caller's pointer is what keeps the banner, and dropping it takes the strip
  // off screen.
  impl_->banners.push_back(banner);
  impl_->record("createBanner", unitId);
  return banner;
}

std::shared_ptr<InterstitialAd> HouseAdsSdk::registerInterstitial(const std::string& placement,
                                                                  const std::string& unitId) {
  auto ad = std::make_shared<HouseInterstitial>(impl_, placement, unitId);
  // A second ad under the same name takes over the lookup; the earlier one stays in interstitials
  // and is still served while someone holds it.
  impl_->placements[placement] = ad;
  impl_->interstitials.push_back(ad);
  impl_->record("registerInterstitial", placement, unitId);
  ad->request();  // loads by itself once it exists
  return ad;
}

std::shared_ptr<InterstitialAd> HouseAdsSdk::interstitial(std::string_view placement) {
  auto it = impl_->placements.find(placement);
  std::shared_ptr<HouseInterstitial> ad = it == impl_->placements.end() ? nullptr : it->second.lock();
  impl_->record("getInterstitial", std::string(placement), ad ? "found" : "none");
  return ad;
}

void HouseAdsSdk::tick() { impl_->tick(); }

void HouseAdsSdk::attach(Engine& engine) {
  // Calling this again on the same engine adds no second driver, which would tick the SDK twice a
  // frame.
  for (GameObject* o : engine.allObjects())
    if (o->name() == kDriverName && o->getComponent<HouseAdsDriver>()) return;
  GameObject& driver = engine.createObject(kDriverName);
  engine.dontDestroyOnLoad(driver);
  driver.addComponent<HouseAdsDriver>();
}

HouseAdsSdk* HouseAdsSdk::installed() { return dynamic_cast<HouseAdsSdk*>(&AdsSdk::current()); }

ManifestState HouseAdsSdk::manifestState() const { return impl_->state; }
const std::vector<AdCall>& HouseAdsSdk::calls() const { return impl_->calls; }

int HouseAdsSdk::bannersShowing() const {
  int n = 0;
  for (auto& w : impl_->banners)
    if (auto b = w.lock(); b && b->isShowing()) ++n;
  return n;
}

int HouseAdsSdk::interstitialsShowing() const { return static_cast<int>(impl_->showing.size()); }

void HouseAdsSdk::closeInterstitials() {
  // Each close changes showing, so a copy is walked. closed fires and the next load starts, just
  // as for the close button.
  auto list = impl_->showing;
  for (auto& a : list) a->closeByPlayer();
}

}  // namespace bl
