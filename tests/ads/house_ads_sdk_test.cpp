// The house-ads SDK: manifests good and broken, from a file or a server;
// interstitials that load by themselves, show only when loaded, outlive their
// scene on screen and close; banners created, loaded and destroyed.
#include <gtest/gtest.h>

#include "ads/ad_listeners.h"
#include "ads/show_banner_ad_script.h"
#include "ads_fixture.h"
#include "platform/adsdk/house_ad_views.h"
#include "platform/core/scenes.h"
#include "platform/ui/button.h"
#include "input/sdl_events.h"
#include "platform/input/sdl_input.h"
#include "platform/ui/ui_builders.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace bl::test {
namespace {

// Steps the ads SDK frame by frame and checks both the events it raises and the views it puts on
// screen. A test installs the SDK with a manifest, registers an interstitial or creates a banner,
// and attaches a Counts before the frame that delivers the load result, since an event raised
// earlier would go uncounted. The views are then looked up by name in the engine, so their buttons
// can be pressed as a player would. The last two tests need no engine and check the listener list
// and the manifest parser directly.
struct Counts {
  int loaded = 0, failed = 0, opened = 0, closed = 0;
  AdListeners listeners;
  // The callbacks capture this, so a Counts must stay where it is while they are attached; a copy
  // would leave them counting into the old one. Listening to two ads adds both into the same
  // numbers.
  void listen(const std::shared_ptr<AdEvents>& ad) {
    listeners.add(ad, ad->loaded, [this] { ++loaded; });
    listeners.add(ad, ad->failedToLoad, [this] { ++failed; });
    listeners.add(ad, ad->opened, [this] { ++opened; });
    listeners.add(ad, ad->closed, [this] { ++closed; });
  }
};

// Gives the first match when several objects share a name. The null result is used too: tests take
// it as proof that a view has left the engine.
GameObject* findObject(Engine& engine, const std::string& name) {
  for (GameObject* o : engine.allObjects())
    if (o->name() == name) return o;
  return nullptr;
}

// A tap on the banner strip on screen; false when there is none.
bool tapTheBanner(Engine& engine) {
  // A missing strip and a strip without a Button both end as false. The click goes straight to the
  // button, so this says nothing about whether a real press would reach it.
  GameObject* strip = findObject(engine, house_views::kBannerStripName);
  Button* b = strip ? strip->getComponent<Button>() : nullptr;
  if (b) b->click();
  return b != nullptr;
}

class HouseAds : public AdsTest {};

TEST_F(HouseAds, AnInterstitialLoadsByItselfShowsOnlyWhenLoadedAndClosesOnItsButton) {
  HouseAdsSdk& sdk = installSdkWithManifest(kGoodManifest);
  auto ad = sdk.registerInterstitial("EndOfRace", "unit");
  Counts c;
  c.listen(ad);
  EXPECT_EQ(sdk.interstitial("EndOfRace"), ad);
  EXPECT_FALSE(ad->isLoaded()) << "results come on a later frame";
  // Showing an ad that has not loaded does nothing: no opened event and no error.
  ad->show();
  EXPECT_EQ(c.opened, 0);

  frames(1);
  EXPECT_EQ(c.loaded, 1);
  ASSERT_TRUE(ad->isLoaded());
  ad->show();
  EXPECT_EQ(c.opened, 1);
  EXPECT_TRUE(ad->isShowing());
  EXPECT_FALSE(ad->isLoaded()) << "one show per load";
  // The first show used up the load, so this second one must not raise opened again.
  ad->show();
  EXPECT_EQ(c.opened, 1);
  ASSERT_NE(findObject(*engine, house_views::kInterstitialName), nullptr);

  GameObject* close = findObject(*engine, house_views::kCloseButtonName);
  ASSERT_NE(close, nullptr);
  close->getComponent<Button>()->click();
  EXPECT_EQ(c.closed, 1);
  EXPECT_FALSE(ad->isShowing());
  // The closed event comes during the click itself, while the view's removal and the next load are
  // checked after frames have run.
  frames(2);
  EXPECT_EQ(findObject(*engine, house_views::kInterstitialName), nullptr);
  EXPECT_EQ(c.loaded, 2) << "the next ad loads by itself after a close";
}

TEST_F(HouseAds, TheShownInterstitialTakesEveryPressAndItsCloseButtonGivesTheScreenBack) {
  Ui::reset();
  // Fixes the screen size that the pixel positions below rely on: 640, 360 is the middle of
  // 1280x720.
  Input::setViewportSize(1280, 720);
  GameObject& menu = makeCanvas("Menu");
  // The button fills the whole canvas, so a press anywhere on the screen would count if the ad let
  // it through.
  Button& under = makeButton(menu, "Under", UiLayout::fill(), "");
  int underClicks = 0;
  under.onClick += [&] { ++underClicks; };
  HouseAdsSdk& sdk = installSdkWithManifest(kGoodManifest);
  auto ad = sdk.registerInterstitial("EndOfRace", "unit");
  frames(1);
  ad->show();
  auto click = [](glm::vec2 at) {
    // Press and release each get their own input frame, so the UI sees the button go down and then
    // up rather than both at once.
    for (bool down : {true, false}) {
      sdl_input::handleEvent(mouseButtonEvent(int(at.x), int(at.y), down));
      Input::beginFrame(1.0f / 60.0f);
    }
  };
  auto centre = [&](const char* name) {
    // Neither pointer is checked, so the named object must be on screen and have a UIRect when
    // this is called.
    return findObject(*engine, name)->getComponent<UIRect>()->screenRect().center();
  };
  click({640, 360});
  click({20, 700});
  EXPECT_EQ(underClicks, 0) << "the game below hears nothing while the ad covers it";
  EXPECT_TRUE(ad->isShowing());
  click(centre(house_views::kCloseButtonName));
  EXPECT_FALSE(ad->isShowing());
  frames(1);
  click({640, 360});
  // This one click proves the earlier zero: the button was under the pointer all along and it was
  // the ad that kept the presses from it.
  EXPECT_EQ(underClicks, 1);
  Ui::reset();
}

TEST_F(HouseAds, AShownInterstitialStaysOverASceneChangeAndItsSceneLeavesNothingSubscribed) {
  HouseAdsSdk& sdk = installSdkWithManifest(kGoodManifest);
  Counts c;
  {
    // The pointer lives just for this block. Dropping it while the ad is showing tests that the ad
    // does not depend on its caller to stay alive.
    auto ad = sdk.registerInterstitial("EndOfRace", "unit");
    c.listen(ad);
    frames(1);
    ad->show();
  }
  // The scene that registered it has gone (its pointer released, its
  // listeners removed); the ad stays on screen until closed.
  c.listeners.clear();
  frames(3);
  EXPECT_EQ(sdk.interstitialsShowing(), 1);
  ASSERT_NE(findObject(*engine, house_views::kInterstitialName), nullptr);
  sdk.closeInterstitials();
  EXPECT_EQ(c.closed, 0) << "listeners removed with their scene hear nothing";
  frames(2);
  EXPECT_EQ(sdk.interstitialsShowing(), 0);
  // Once closed, nothing holds the ad any more, so looking it up by name gives null.
  EXPECT_EQ(sdk.interstitial("EndOfRace"), nullptr) << "registered only while its scene holds it";
}

TEST_F(HouseAds, AnInterstitialWhoseEngineWentAwayCountsAsClosed) {
  HouseAdsSdk& sdk = installSdkWithManifest(kGoodManifest);
  auto ad = sdk.registerInterstitial("EndOfRace", "unit");
  frames(1);
  ad->show();
  // Reset comes first because assigning alone would build the new engine while the old one still
  // existed.
  engine.reset();  // the old engine, and the ad's view, go
  engine = std::make_unique<Engine>();
  // The new engine knows nothing of the SDK until it is attached; the frames below run on this
  // engine.
  HouseAdsSdk::attach(*engine);
  frames(2);
  EXPECT_EQ(sdk.interstitialsShowing(), 0);
  EXPECT_FALSE(ad->isShowing());
  EXPECT_TRUE(ad->isLoaded()) << "and the next ad loaded";
}

TEST_F(HouseAds, BrokenManifestsFailEveryLoadAndNothingElse) {
  // The last case holds four entries and none can be used: one has just an id, one has no id, one
  // is a number and one offers a format that is neither banner nor interstitial.
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"not JSON", "<html>503</html>"},
      {"an array", "[1, 2]"},
      {"no creatives list", R"({"ads": []})"},
      {"creatives not a list", R"({"creatives": {"id": "x"}})"},
      {"no usable creative",
       R"({"creatives": [{"id": "a"}, {"headline": "b", "formats": ["banner"]}, 7,
                        {"id": "c", "headline": "c", "formats": ["video"]}]})"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    HouseAdsSdk& sdk = installSdkWithManifest(k.text);
    auto ad = sdk.registerInterstitial("EndOfRace", "unit");
    auto banner = sdk.createBanner("banner", AdSize::FullWidth, AdPosition::Top);
    Counts ci, cb;
    ci.listen(ad);
    cb.listen(banner);
    banner->loadAd(AdRequest{});
    bool initialised = false;
    sdk.initialize([&] { initialised = true; });
    frames(2);
    EXPECT_EQ(sdk.manifestState(), ManifestState::Failed);
    // Exactly one failure over two frames: the load is not tried and failed again on each frame.
    EXPECT_EQ(ci.failed, 1);
    EXPECT_EQ(cb.failed, 1);
    EXPECT_EQ(ci.loaded + cb.loaded, 0);
    EXPECT_TRUE(initialised) << "the SDK is ready, with nothing to show";
    ad->show();
    EXPECT_EQ(ci.opened, 0);
    EXPECT_FALSE(banner->isShowing());
  }
}

TEST_F(HouseAds, TheManifestComesOverHttpAndAFailingServerOnlyFailsTheLoads) {
  LoopbackServer server;
  addSwitchAnswers(server);
  server.start();
  struct Case {
    std::string url;
    bool loads;
  } cases[] = {
      {server.url("/manifest"), true}, {server.url("/404"), false},
      {server.url("/html"), false},    {server.url("/silent"), false},
      {server.url("/big"), false},     {"http://127.0.0.1:" + std::to_string(refusedPort()) + "/m", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.url);
    HouseAdsConfig config;
    config.manifestUrl = k.url;
    HouseAdsSdk& sdk = installSdk(config);
    auto ad = sdk.registerInterstitial("EndOfRace", "unit");
    Counts c;
    c.listen(ad);
    // Cleared for each case, so that a slow frame in one is not blamed on the next.
    longestFrameMs = 0;
    // Waits for either result, because the time an HTTP answer takes is not a fixed number of
    // frames.
    ASSERT_TRUE(pump([&] { return c.loaded + c.failed > 0; }));
    EXPECT_EQ(c.loaded, k.loads ? 1 : 0);
    EXPECT_EQ(c.failed, k.loads ? 0 : 1);
    // Waiting for a server must not hold up the game, even when the request ends in failure.
    EXPECT_LT(longestFrameMs, 100.0);
  }
}

TEST_F(HouseAds, TwoBannerRequestsAndOneDestroyLeaveTheFirstBanner) {
  HouseAdsSdk& sdk = installSdkWithManifest(kGoodManifest);
  auto& script = engine->createObject("Banner").addComponent<ShowBannerAdScript>();
  // Keeps the script from asking for a banner by itself, which would upset the counts below.
  script.requestAtStart = false;
  script.DestroyBannerAd();  // before any request: nothing
  EXPECT_EQ(script.bannerView, nullptr);

  script.sendRequestToShowAd();
  // The script remembers just its latest banner, so the first must be kept here before the next
  // request replaces it.
  auto first = script.bannerView;
  script.sendRequestToShowAd();
  auto second = script.bannerView;
  ASSERT_NE(first, second);
  frames(1);
  EXPECT_EQ(sdk.bannersShowing(), 2);
  // Destroys the banner in bannerView, which is the second; the first stays on screen.
  script.DestroyBannerAd();
  EXPECT_TRUE(second->isDestroyed());
  EXPECT_FALSE(first->isDestroyed());
  EXPECT_TRUE(first->isShowing());
  EXPECT_EQ(sdk.bannersShowing(), 1);

  // The scene going away takes its banners along: none over the next scene.
  engine->destroy(script.gameObject());
  frames(1);
  EXPECT_TRUE(first->isDestroyed());
  EXPECT_EQ(sdk.bannersShowing(), 0);
  EXPECT_EQ(findObject(*engine, house_views::kBannerName), nullptr);
}

TEST_F(HouseAds, ABannerIsAFullWidthStripAtTheTopSizedForTheWindow) {
  installSdkWithManifest(kGoodManifest);
  auto banner = AdsSdk::current().createBanner("banner", AdSize::FullWidth, AdPosition::Top);
  banner->loadAd(AdRequest{});
  frames(2);
  GameObject* root = findObject(*engine, house_views::kBannerName);
  ASSERT_NE(root, nullptr);
  auto* strip = root->child(0)->getComponent<UIRect>();
  for (glm::vec2 window : {glm::vec2(1280, 720), glm::vec2(800, 400), glm::vec2(2560, 1440)}) {
    SCOPED_TRACE(window.x);
    // Laid out by hand for each size, so no real window has to be resized.
    house_views::layoutBanner(*root, glm::ivec2(window));
    ScreenRect r = strip->screenRect(window);
    EXPECT_NEAR(r.x, 0.0f, 0.5f);
    EXPECT_NEAR(r.y, 0.0f, 0.5f);
    EXPECT_NEAR(r.width, window.x, 0.5f);
    EXPECT_NEAR(r.height, house_views::bannerHeightPx(window.y), 0.5f);
    EXPECT_GE(r.height, 50.0f);
    EXPECT_LE(r.height, 90.0f);
  }
}

TEST_F(HouseAds, EveryCallAndEventIsKeptWithItsGameTime) {
  HouseAdsSdk& sdk = installSdkWithManifest(kGoodManifest);
  // Moves the clock off zero, so that a call recorded without its time would be noticed.
  frames(30);
  sdk.initialize(nullptr);
  auto ad = sdk.registerInterstitial("EndOfRace", "unit");
  frames(1);
  ad->show();
  std::vector<std::string> what;
  for (const AdCall& c : sdk.calls()) what.push_back(c.what);
  // No frame runs between initialize and registerInterstitial, so manifestReady standing between
  // them means the bundled manifest is read within initialize. The initialized and loaded entries
  // wait for the next frame.
  EXPECT_EQ(what, (std::vector<std::string>{"initialize", "manifestReady", "registerInterstitial", "load",
                                            "initialized", "loaded", "show", "opened"}));
  // One frame has run since initialize, so its time lies a sixtieth of a second behind the
  // engine's.
  EXPECT_NEAR(sdk.calls().front().time, engine->time() - 1.0 / 60.0, 1e-6);
}

TEST_F(HouseAds, ATapOnAnAdOpensItsLinkAndReportsLeavingTheGame) {
  std::vector<std::string> opened;
  HouseAdsConfig config;
  // One creative serves both formats, which is why the same link is expected twice below.
  config.bundledManifest = writeFile("m.json", R"({"creatives": [{"id": "x",
      "formats": ["banner", "interstitial"], "headline": "H", "action": "Go",
      "link": "https://example.com/x"}]})");
  config.openLink = [&](const std::string& url) { return opened.push_back(url), true; };
  HouseAdsSdk& sdk = installSdk(config);
  auto banner = sdk.createBanner("banner", AdSize::FullWidth, AdPosition::Top);
  auto ad = sdk.registerInterstitial("EndOfRace", "unit");
  int bannerLeft = 0, adLeft = 0;
  banner->leftApplication.add([&] { ++bannerLeft; });
  ad->leftApplication.add([&] { ++adLeft; });
  banner->loadAd(AdRequest{});
  frames(1);
  ASSERT_TRUE(tapTheBanner(*engine));
  ad->show();
  GameObject* action = findObject(*engine, house_views::kActionButtonName);
  ASSERT_NE(action, nullptr);
  ASSERT_NE(action->getComponent<Button>(), nullptr);
  action->getComponent<Button>()->click();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/x", "https://example.com/x"}));
  EXPECT_EQ(bannerLeft, 1);
  EXPECT_EQ(adLeft, 1);
  EXPECT_TRUE(ad->isShowing()) << "the player comes back to it and closes it";
}

// A link to one of the game's own places goes to the game's opener and never
// to the URI opener; the interstitial that opened it is done with; a place the
// game does not know leaves the ad where it is.
TEST_F(HouseAds, ALinkIntoTheGameOpensThePlaceNeverTheUriOpener) {
  std::vector<std::string> uris, places;
  HouseAdsConfig config;
  config.bundledManifest = writeFile("m.json", R"({"creatives": [
      {"id": "in", "formats": ["banner", "interstitial"], "headline": "H", "action": "Go",
       "link": "game://garage"},
      {"id": "unknown", "formats": ["interstitial"], "headline": "U", "action": "Go",
       "link": "GAME://nowhere"}]})");
  config.inGameScheme = "game";
  config.openLink = [&](const std::string& url) { return uris.push_back(url), true; };
  // Answers true for the garage alone; false tells the SDK that the game does not know the place.
  config.openInGame = [&](const std::string& link) { return places.push_back(link), link == "game://garage"; };
  HouseAdsSdk& sdk = installSdk(config);
  auto banner = sdk.createBanner("banner", AdSize::FullWidth, AdPosition::Top);
  int left = 0;
  banner->leftApplication.add([&] { ++left; });
  banner->loadAd(AdRequest{});
  frames(1);
  ASSERT_TRUE(tapTheBanner(*engine));
  EXPECT_EQ(places, (std::vector<std::string>{"game://garage"}));

  auto ad = sdk.registerInterstitial("EndOfRace", "unit");
  Counts counts;
  counts.listen(ad);
  frames(2);
  // The two creatives are expected in manifest order. The second link's capital scheme shows that
  // the scheme is matched without regard to case, while the link itself is passed on unchanged.
  for (const char* expected : {"game://garage", "GAME://nowhere"}) {
    SCOPED_TRACE(expected);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    GameObject* action = findObject(*engine, house_views::kActionButtonName);
    ASSERT_NE(action, nullptr);
    action->getComponent<Button>()->click();
    EXPECT_EQ(places.back(), expected);
    const bool known = std::string(expected) == "game://garage";
    EXPECT_EQ(ad->isShowing(), !known) << "closed once the game went there";
    // An unknown place leaves the ad showing, so it is closed here.
    if (!known) sdk.closeInterstitials();
    frames(2);
  }
  EXPECT_TRUE(uris.empty()) << "no in-game link reaches the URI opener";
  EXPECT_EQ(left, 0);
  // One close came from going to the garage, the other from closeInterstitials.
  EXPECT_EQ(counts.closed, 2);
}

TEST(AdEventTest, ListenersLeaveOneByOne) {
  AdEvent event;
  int a = 0, b = 0;
  auto ida = event.add([&] { ++a; });
  event.add([&] { ++b; });
  event.invoke();
  event.remove(ida);
  // An id that matches no listener removes nothing, so b still hears the second invoke.
  event.remove(0);
  event.invoke();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(event.count(), 1);
}

TEST(HouseManifestTest, CreativesAreCheckedOneByOne) {
  // The j delimiter is needed because the link contains a bracket followed by a quote, which would
  // end a plain raw string early.
  ManifestParse p = parseHouseManifest(R"j({"creatives": [
    {"id": "ok", "formats": ["banner"], "headline": "H", "link": "javascript:alert(1)",
     "background": "blue"},
    {"id": "ok", "formats": ["banner"], "headline": "duplicate"},
    {"id": "i", "formats": ["interstitial", 3], "headline": "I", "accent": "#ff000080"}]})j");
  ASSERT_TRUE(p.manifest) << p.error;
  // Three entries give two creatives: the repeated id is dropped, while the stray 3 among the
  // formats does not cost its entry its place.
  ASSERT_EQ(p.manifest->creatives.size(), 2u);
  const HouseCreative& ok = p.manifest->creatives[0];
  EXPECT_TRUE(ok.link.empty()) << "only http and https links are kept";
  EXPECT_EQ(ok.background, HouseCreative{}.background) << "a bad colour keeps the default";
  // The last two digits of the accent are its alpha: hex 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(p.manifest->creatives[1].accent.a, 128 / 255.0f, 1e-6);
  // One creative has this format, so an index of 5 must still land on it rather than run past the
  // end.
  EXPECT_EQ(p.manifest->pick(AdFormat::Interstitial, 5)->id, "i");
  EXPECT_EQ(p.manifest->pick(AdFormat::Banner, 1)->id, "ok");
}

}  // namespace
}  // namespace bl::test
