// The race screen's keys and newcomer help, and the finish screen's standings.
#include "cars/brake_keys.h"
#include "cars/brake_touch.h"
#include "frontend/controls_card_once.h"
#include "frontend/menu_navigation.h"
#include "frontend/pause_keys.h"
#include "shared/steering_settings.h"
#include "shared/store_keys.h"
#include "frontend_fixture.h"
#include "platform/store/prefs.h"
#include "race/finish_banner.h"
#include "race/finish_standings.h"
#include "race/lap_complete.h"
#include "platform/ui/ui_builders.h"
#include "platform/ui/ui_system.h"

namespace bl::test {
namespace {

// Starts each test in scene 7, the Winter race, with only a ClickEventsScript and a hidden pause
// panel of its own; each test adds just the components it is about.
class RaceScreens : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    engine->loadSceneNow(7);
    clicks = &freshClicks();
    panel = &engine->createObject("PausePanel");
    panel->setActive(false);
  }
  ClickEventsScript* clicks = nullptr;
  GameObject* panel = nullptr;
};

TEST_F(RaceScreens, EscapeAndPPauseAndResumeButNotOverTheFirstRaceCard) {
  auto& keys = clicks->gameObject().addComponent<PauseKeys>();
  keys.clicks = *clicks;
  keys.pausePanel = *panel;
  GameObject& card = engine->createObject("FirstRaceCard");
  card.setActive(false);
  // The card blocks the keys only while it is active, so the first half of the test runs with it
  // hidden.
  keys.blocker = card;
  step();
  tap(SDLK_ESCAPE);
  EXPECT_TRUE(clicks->isPaused);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FLOAT_EQ(engine->timeScale(), 0.0f);
  // Escape pauses and P resumes, then the other way round: both keys work the same toggle.
  tap(SDLK_p);
  EXPECT_FALSE(clicks->isPaused);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FLOAT_EQ(engine->timeScale(), 1.0f);
  tap(SDLK_p);
  EXPECT_TRUE(clicks->isPaused);
  tap(SDLK_ESCAPE);
  EXPECT_FALSE(clicks->isPaused);

  card.setActive(true);
  tap(SDLK_ESCAPE);
  EXPECT_FALSE(clicks->isPaused) << "the card is left with its own button";
}

TEST_F(RaceScreens, PausedFromTheKeysReturnResumes) {
  Input::setViewportSize(1280, 720);
  GameObject& canvas = makeCanvas("Hud");
  // A real canvas and button are needed here because the selection must reach something that can
  // be pressed. This panel stands in for the one made in SetUp, which this test leaves unused.
  Image& dim = makePanel(canvas, "PausePanel", UiLayout::fill(), glm::vec4(0, 0, 0, 0.5f), 0.0f);
  dim.gameObject().setActive(false);
  Button& resume = makeButton(dim.gameObject(), "ResumeButton", UiLayout::centered({0, 0}, {300, 80}),
                              "Resume");
  Ref<ClickEventsScript> c(*clicks);
  Ref<GameObject> panelRef(dim.gameObject());
  // The handler outlives the statement that sets it, so it captures Ref copies by value and not
  // references to locals.
  resume.onClick += [c, panelRef] { c->ReplayGame(panelRef.get()); };
  auto& keys = clicks->gameObject().addComponent<PauseKeys>();
  keys.clicks = *clicks;
  keys.pausePanel = dim.gameObject();
  keys.resumeButton = resume;
  auto& nav = clicks->gameObject().addComponent<MenuNavigation>();
  // Limits the navigation to what lies under the pause panel.
  nav.scope = dim.gameObject();
  step();
  tap(SDLK_p);
  ASSERT_TRUE(clicks->isPaused);
  EXPECT_TRUE(resume.isSelected());
  // Runs the whole chain: Return presses the selected button, its onClick calls ReplayGame, and
  // that ends the pause and hides the panel.
  tap(SDLK_RETURN);
  EXPECT_FALSE(clicks->isPaused);
  EXPECT_FALSE(dim.gameObject().activeSelf());
}

TEST_F(RaceScreens, TheControlsCardHoldsTheFirstRaceOnlyAndOnlyForAPlayer) {
  // The card holds the race only when it has not been seen and is enabled for this run; the third
  // case shows that an unseen card alone is not enough.
  const struct {
    bool seen, forThisRun, holds;
  } cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seen << c.forThisRun);
    Prefs::clearAll();
    if (c.seen) Prefs::setInt(keys::ControlsCardSeen, 1);
    engine->loadSceneNow(7);
    ClickEventsScript& race = freshClicks();
    GameObject& card = engine->createObject("FirstRaceCard");
    card.setActive(false);
    auto& once = race.gameObject().addComponent<ControlsCardOnce>();
    once.clicks = race;
    once.card = card;
    once.enabledForThisRun = c.forThisRun;
    step(2);
    EXPECT_EQ(card.activeSelf(), c.holds);
    // The race is held by stopping time, so a case without the card must still run at 1.
    EXPECT_EQ(engine->timeScale(), c.holds ? 0.0f : 1.0f);
    if (!c.holds) continue;
    once.dismiss();
    EXPECT_FALSE(card.activeSelf());
    EXPECT_FLOAT_EQ(engine->timeScale(), 1.0f);
    // Dismissing the card is what marks it as seen, which gives the state of the second case on
    // the next race.
    EXPECT_EQ(Prefs::getInt(keys::ControlsCardSeen), 1);
  }
}

TEST_F(RaceScreens, BrakeAndBackKeysHoldLikeTheButtons) {
  GameObject& controls = engine->createObject("BrakeControls");
  auto& touch = controls.addComponent<BrakeTouch>();
  // BrakeKeys is given no reference; it sits on the same object as the BrakeTouch it works.
  controls.addComponent<BrakeKeys>();
  step();
  key(SDLK_DOWN, true);
  step();
  EXPECT_TRUE(BrakeTouch::down);
  key(SDLK_DOWN, false);
  step();
  EXPECT_FALSE(BrakeTouch::down);
  key(SDLK_s, true);
  step();
  EXPECT_TRUE(BrakeTouch::down) << "S brakes as Down does";
  // S is released and R pressed within one frame, so a single step must both clear the brake and
  // set reverse.
  key(SDLK_s, false);
  key(SDLK_r, true);
  step();
  EXPECT_FALSE(BrakeTouch::down);
  EXPECT_TRUE(touch.reverse);
  key(SDLK_r, false);
  step();
  EXPECT_FALSE(touch.reverse);
}

TEST_F(RaceScreens, SteeringButtonsAddToTheTiltScaledBySensitivity) {
  steering::setButtonSteer(0.0f);
  // The tilt is multiplied by the sensitivity: 0.3 * 1.5 = 0.45 with no button held.
  EXPECT_FLOAT_EQ(steering::steerInput(0.3f, 1.5f), 0.45f);
  steering::setButtonSteer(-1.0f);
  EXPECT_FLOAT_EQ(steering::steerInput(0.0f, 1.0f), -1.0f);
  // The tilt alone gives -0.8 * 2.0 = -1.6, and the held button pushes further the same way; the
  // sum is cut to -1.
  EXPECT_FLOAT_EQ(steering::steerInput(-0.8f, 2.0f), -1.0f) << "held to full lock";
  // The button value is limited when it is stored, so 5 reads back as 1.
  steering::setButtonSteer(5.0f);
  EXPECT_FLOAT_EQ(steering::buttonSteer(), 1.0f);
  // The button value is shared by the whole program and would steer in later tests.
  steering::setButtonSteer(0.0f);
}

TEST_F(RaceScreens, FinishBannerComesWithMyLastLapNotWithTheLastRacesCount) {
  GameObject& banner = engine->createObject("FinishBanner");
  banner.setActive(false);
  auto& b = clicks->gameObject().addComponent<FinishBanner>();
  b.banner = banner;
  LapComplete::LapNumber = 3;  // what the race before left in the class-wide count
  step(3);
  EXPECT_FALSE(banner.activeSelf());
  LapComplete::LapNumber = 0;  // this race's counter started
  // The banner needs a frame in which it sees the low count; only after that does reaching 3 mean
  // that this race is finished.
  step();
  LapComplete::LapNumber = 2;
  step();
  EXPECT_FALSE(banner.activeSelf());
  LapComplete::LapNumber = 3;
  step();
  EXPECT_TRUE(banner.activeSelf());
  // LapNumber is static, so it is cleared for the tests that follow.
  LapComplete::LapNumber = 0;
}

// Works on plain data, so it needs no engine and no fixture.
TEST(Standings, FinishersFirstThenTheOthersByLapsWithTimesFromTheStart) {
  RaceRecord race;
  race.startTime = 4.5;
  // The numbers are clock readings at the end of each lap, not lap lengths. The cars are listed
  // out of order on purpose, so the expected order has to come from standingsOf().
  race.cars = {{"EnemyCar_Pickup", "Player", {40.0, 70.0}},
               {"MyCar_Buggy", "MyCarTag", {35.5, 65.0, 95.3}},
               {"EnemyCar_HCoupe", "Player", {33.0, 61.0, 90.0}},
               {"EnemyCar_Minibus", "Player", {50.0}}};
  race.finishOrder = {"EnemyCar_HCoupe", "MyCar_Buggy"};
  std::vector<Standing> t = standingsOf(race, 3);
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].car, "HCoupe");
  EXPECT_EQ(t[1].car, "Buggy");
  EXPECT_TRUE(t[1].mine);
  EXPECT_EQ(t[2].car, "Pickup");
  EXPECT_EQ(t[3].car, "Minibus");
  // Race time is the last reading less the start: 90.0 - 4.5 = 85.5 for HCoupe and 95.3 - 4.5 =
  // 90.8 for Buggy.
  EXPECT_NEAR(*t[0].raceTime, 85.5, 1e-9);
  EXPECT_NEAR(*t[1].raceTime, 90.8, 1e-9);
  EXPECT_NEAR(*t[1].bestLap, 29.5, 1e-9) << "the laps were 31.0, 29.5 and 30.3 s";
  EXPECT_FALSE(t[2].raceTime.has_value());
  EXPECT_EQ(t[2].lapsDone, 2);
  EXPECT_EQ(formatRaceTime(90.8), "1:30.8");
  // Rounding to tenths comes before the split into minutes: 59.96 becomes 60.0 and carries over,
  // so it never reads 0:60.0.
  EXPECT_EQ(formatRaceTime(59.96), "1:00.0");
  EXPECT_EQ(formatRaceTime(std::nullopt), "-");
  // Places count from 0, like the indices of the standings.
  EXPECT_EQ(placeName(0), "1st");
  EXPECT_EQ(placeName(1), "2nd");
  EXPECT_EQ(placeName(2), "3rd");
  EXPECT_EQ(placeName(3), "4th");
  EXPECT_TRUE(standingsOf(RaceRecord{}, 3).empty());
}

}  // namespace
}  // namespace bl::test
