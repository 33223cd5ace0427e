// The game's own places a house ad may open: the fixed table of links, the
// screens' loaders they go through, when they are refused, and the bundled
// creatives that use them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ads/house_ad_places.h"
#include "frontend/click_events_script.h"
#include "frontend/scene_index.h"
#include "platform/adsdk/house_creative.h"
#include "platform/core/scenes.h"
#include "platform/store/prefs.h"
#include "scenes/scene_registry.h"
#include "shared/store_keys.h"
#include "support/engine_fixture.h"

namespace bl::test {
namespace {

using Kind = InGamePlace::Kind;

TEST(InGamePlaces, OnlyTheLinksOfTheTableNameAPlace) {
  const struct {
    const char* link;
    std::optional<Kind> kind;
    int ground;
  } cases[] = {
      {"brisklane://garage", Kind::Garage, 0},
      {"brisklane://game-mode", Kind::GameMode, 0},
      {"brisklane://ground/1", Kind::Ground, 1},
      {"brisklane://ground/4", Kind::Ground, 4},
      {"brisklane://ground/0", std::nullopt, 0},
      {"brisklane://ground/5", std::nullopt, 0},
      {"brisklane://ground/12", std::nullopt, 0},
      {"brisklane://ground/", std::nullopt, 0},
      {"brisklane://garage/", std::nullopt, 0},
      {"brisklane://shop", std::nullopt, 0},
      {"brisklane://", std::nullopt, 0},
      {"BRISKLANE://garage", std::nullopt, 0},
      {"https://brisklane.example/garage", std::nullopt, 0},
      {"", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    std::optional<InGamePlace> place = inGamePlace(c.link);
    // An assertion and not an expectation, because the lines below read both optionals; a mismatch
    // must stop the test before an empty one is read.
    ASSERT_EQ(place.has_value(), c.kind.has_value());
    if (!place) continue;
    EXPECT_EQ(place->kind, *c.kind);
    EXPECT_EQ(place->ground, c.ground);
  }
}

// Every screen stands in for itself with a ClickEventsScript, the behaviour
// its menu buttons call, so a link goes the way a button press goes.
class InGamePlaceScreens : public EngineTest {
 protected:
  // Builders are set for every scene index, since a link may lead from any screen to any other and
  // each needs a ClickEventsScript to go through.
  void SetUp() override {
    EngineTest::SetUp();
    nameGameScenes();
    for (int i = 0; i < scene::Count; ++i)
      sceneTable().setBuilder(i, [](Engine& e) {
        GameObject& loading = e.createObject("Loading");
        // Starts hidden, and is handed to the script as its loading object because the loaders
        // work with one.
        loading.setActive(false);
        e.createObject("ClickEvents").addComponent<ClickEventsScript>().loadingObject = loading;
      });
  }
  void TearDown() override {
    for (int i = 0; i < scene::Count; ++i) sceneTable().setBuilder(i, {});
    EngineTest::TearDown();
  }
  // A link only starts a load. Four frames give it time to finish, and the index returned is then
  // the screen the player ends on.
  int settle() {
    frames(4);
    return engine->activeSceneIndex();
  }
};

TEST_F(InGamePlaceScreens, ALinkOpensItsScreenThroughTheScreensOwnLoaders) {
  const struct {
    const char* link;
    int scene;
  } cases[] = {{"brisklane://garage", scene::Garage},
               {"brisklane://game-mode", scene::GameMode},
               {"brisklane://ground/2", scene::Autumn},
               {"brisklane://ground/3", scene::Spring}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    engine->loadSceneNow(scene::MainMenu);
    // One frame lets the new screen's objects come to life before the link looks for a loader.
    frames(1);
    EXPECT_TRUE(openInGamePlace(c.link));
    EXPECT_EQ(settle(), c.scene);
  }
}

TEST_F(InGamePlaceScreens, AGroundIsASingleRaceSoATournamentKeepsItsPlace) {
  // The player is set up in mode 0 with ground 3 next. Opening ground 2 must switch the mode to 1
  // and write the 2 under the racing key, leaving the 3 where it was.
  Prefs::setInt(keys::GameMode, 0);
  Prefs::setInt(keys::GroundNameIndex, 3);
  engine->loadSceneNow(scene::Finish);
  frames(1);
  ASSERT_TRUE(openInGamePlace("brisklane://ground/2"));
  EXPECT_EQ(settle(), scene::Autumn);
  EXPECT_EQ(Prefs::getInt(keys::GameMode), 1);
  EXPECT_EQ(Prefs::getInt(keys::GroundNameIndexRacing), 2);
  EXPECT_EQ(Prefs::getInt(keys::GroundNameIndex), 3) << "the tournament's next ground is untouched";
}

// Each refusal is checked twice: the call returns false, and after some frames the screen is the
// one that would have been there without the link.
TEST_F(InGamePlaceScreens, RefusedDuringARaceWhileAScreenLoadsAndForUnknownPlaces) {
  engine->loadSceneNow(scene::Winter);
  frames(1);
  EXPECT_FALSE(openInGamePlace("brisklane://garage")) << "an ad never ends a race";
  EXPECT_EQ(settle(), scene::Winter);

  engine->loadSceneNow(scene::MainMenu);
  frames(1);
  // No frame runs between this request and the link, so the load is still pending. Settling on the
  // finish screen shows that the refused link did not replace it.
  engine->loadSceneAsync(scene::Finish);  // the finish screen behind the end-of-race ad
  EXPECT_FALSE(openInGamePlace("brisklane://garage"));
  EXPECT_EQ(settle(), scene::Finish);

  EXPECT_FALSE(openInGamePlace("brisklane://shop"));
  EXPECT_EQ(settle(), scene::Finish);
  // Looks for the key itself and not its value, because reading a value could not tell a stored
  // default from nothing stored.
  EXPECT_EQ(Prefs::all().count(keys::GameMode), 0u) << "a refused link stores nothing";
}

// The bundled creatives point into the game; "Open the garage" opens the garage.
TEST(InGamePlaces, TheBundledCreativesOpenPlacesOfTheGame) {
  std::ifstream in(std::string(BL_SOURCE_DIR) + "/data/ads/house_ads.json");
  std::stringstream text;
  text << in.rdbuf();
  // The game's own link scheme is passed in so that the parser accepts links that are not web
  // addresses.
  ManifestParse parse = parseHouseManifest(text.str(), kInGameLinkScheme);
  ASSERT_TRUE(parse.manifest) << parse.error;
  bool garage = false;
  for (const HouseCreative& c : parse.manifest->creatives) {
    SCOPED_TRACE(c.id);
    std::optional<InGamePlace> place = inGamePlace(c.link);
    EXPECT_TRUE(place) << c.link << " is no place in the game";
    // The place is tested again because the expectation above does not stop the loop. The flag
    // stays false if no creative carries this action text, so rewording the button in the data
    // also fails the test.
    if (c.action == "Open the garage") garage = place && place->kind == Kind::Garage;
  }
  EXPECT_TRUE(garage);
}

}  // namespace
}  // namespace bl::test
