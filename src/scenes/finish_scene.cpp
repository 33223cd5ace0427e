/*
 * Builds the finish screen in one pass: a score card with the best lap on its lower half, a
 * standings card beside it, and the buttons below. The helper functions create widgets with
 * placeholder text and hand back references to the ones whose content changes. buildFinishScene
 * then passes these to three components, FinishStandings, ShowFinishMenuScript and LoadLapTime, so
 * labels have to exist before they can be wired. The button handlers keep Refs to the scripts and
 * look them up again at each press.
 */
#include "scenes/finish_scene.h"

#include <string>

#include "frontend/click_events_script.h"
#include "platform/core/engine.h"
#include "scenes/palette.h"
#include "icons/game_icons.h"
#include "platform/ui/ui_builders.h"
#include "race/finish_standings.h"
#include "race/load_lap_time.h"
#include "race/show_finish_menu_script.h"
#include "scenes/ads_wiring.h"
#include "scenes/loading_indicator.h"
#include "scenes/menu_kit.h"

namespace bl {

namespace {

using namespace palette;

// The best lap's tenths label keeps the name reports and lookups know it by.
constexpr const char* kBestTenthsLabelObjectName = "MiliTv";

// The two cards sit side by side around the canvas centre. The score card is centred at x -305 and
// spans -575 to -35; the standings card is centred at 305 and spans 5 to 605. That leaves a gap of
// 40, so a wider card needs its centre moved as well.
constexpr float kCardWidth = 540.0f;
constexpr float kCardHeight = 420.0f;
constexpr float kStandingsWidth = 600.0f;
// Shared by the score rows and the standings rows. Fight, rank and time are 52 apart, so their
// boxes overlap by 6, while the standings rows are 66 apart and leave 8 free.
constexpr float kRowHeight = 58.0f;

// One row of the score card: a caption on the left, the value label on the right.
Text& scoreRow(GameObject& card, const std::string& name, const std::string& caption, float y,
               float fontSize = 34.0f, glm::vec4 valueColor = glm::vec4(1.0f)) {
  // The row is 480 wide. The caption's box stops 200 short of the right edge and the value's
  // starts 200 from the left, so the two share the middle 80 units. Opposite alignment keeps the
  // texts apart unless both are long.
  GameObject& row = makeUiObject(card, name + "Row",
                                 UiLayout::centered({0.0f, y}, {kCardWidth - 60.0f, kRowHeight}));
  makeLabel(row, name + "Caption", UiLayout::fill(0, 0, 200, 0), caption, fontSize, kMuted, HAlign::Left);
  Text& value = makeLabel(row, name, UiLayout::fill(200, 0, 0, 0), " 0", fontSize, valueColor, HAlign::Right);
  value.bold = true;
  return value;
}

// Both lines get the same object name, so a lookup by "Divider" can't tell them apart.
void divider(GameObject& card, float y) {
  makePanel(card, "Divider", UiLayout::centered({0.0f, y}, {kCardWidth - 60.0f, 2.0f}), kRowLine, 0.0f);
}

// The score card and the value labels the finish menu fills.
struct ScoreCard {
  // References can't be left empty or pointed elsewhere, so a ScoreCard is complete once made and
  // is of use just as long as the scene's objects exist.
  GameObject& card;
  Text &fight, &rank, &time, &level, &money;
};

ScoreCard buildScoreCard(GameObject& canvas) {
  Image& cardImage = makePanel(canvas, "ScoreCard",
                               UiLayout::centered({-305.0f, -10.0f}, {kCardWidth, kCardHeight}), kCard, 24.0f);
  cardImage.outlineColor = kRowLine;
  cardImage.outlineWidth = 2.0f;
  // The y values below count from the card's centre, with the edges at +210 and -210.
  // buildBestLapRow uses the same card further down, at -122 and -172.
  GameObject& card = cardImage.gameObject();
  Text& fight = scoreRow(card, "FightScoreTxt", "Fight score", 170.0f);
  Text& rank = scoreRow(card, "RankScoreTxt", "Rank score", 118.0f);
  Text& time = scoreRow(card, "TimeScoreTxt", "Time score", 66.0f);
  divider(card, 36.0f);
  Text& level = scoreRow(card, "TotallevelScoreTxt", "Race total", 4.0f, 40.0f, kGold);
  Text& money = scoreRow(card, "TotalScoreTxt", "Money", -50.0f, 34.0f, kGold);
  // The panel colour is fully transparent, so the icon shows without a box. It is placed by hand
  // at the height of the Money row, so moving that row means moving the coin too.
  makePanel(card, "CoinIcon", UiLayout::centered({-110.0f, -50.0f}, {40.0f, 40.0f}), glm::vec4(0.0f), 0.0f)
      .icon = icons::Coin;
  divider(card, -84.0f);
  // The order must follow the fields of ScoreCard. The last five are all Text, so swapped values
  // would still compile and put scores under the wrong captions.
  return {card, fight, rank, time, level, money};
}

// Best lap: minutes, seconds and tenths labels side by side, and the badge a
// new best shows.
struct BestLapRow {
  Text &caption, &minutes, &seconds, &tenths;
  Image& badge;
};

BestLapRow buildBestLapRow(GameObject& card) {
  GameObject& lapRow = makeUiObject(card, "BestLapRow",
                                    UiLayout::centered({0.0f, -122.0f}, {kCardWidth - 60.0f, kRowHeight}));
  Text& lapCaption = makeLabel(lapRow, "BestLapCaption", UiLayout::fill(0, 0, 200, 0), "Best lap", 34.0f,
                               kMuted, HAlign::Left);
  // Three pieces of one time ("0:", "46.", "2"), each right against the next
  // and the last against the card's right edge like the values above: the
  // boxes are as wide as a digit, and two digits and a stop, at this size.
  constexpr float kTenthsBox = 22.0f, kSecondsBox = 48.0f;
  // The box ends 70 in from the row's right edge (22 + 48), just where the seconds box begins. A
  // change of font size needs new box widths, or gaps and overlaps appear inside the time.
  Text& lapMin = makeLabel(lapRow, "MinTv",
                           UiLayout::corner({1, 0.5f}, {kTenthsBox + kSecondsBox, 0}, {90, kRowHeight}),
                           "0:", 34.0f, glm::vec4(1.0f), HAlign::Right);
  Text& lapSec = makeLabel(lapRow, "SecTv",
                           UiLayout::corner({1, 0.5f}, {kTenthsBox, 0}, {kSecondsBox, kRowHeight}), "0.", 34.0f,
                           glm::vec4(1.0f), HAlign::Right);
  Text& lapTenths = makeLabel(lapRow, kBestTenthsLabelObjectName,
                              UiLayout::corner({1, 0.5f}, {0, 0}, {kTenthsBox, kRowHeight}), "0", 34.0f,
                              glm::vec4(1.0f), HAlign::Right);
  for (Text* t : {&lapMin, &lapSec, &lapTenths}) t->bold = true;
  // A child of the card rather than of the lap row, so it takes its own place below it. The radius
  // of 23 is half the height of 46, which gives fully round ends.
  Image& badge = makePanel(card, "NewBestLapBadge", UiLayout::centered({0.0f, -172.0f}, {300.0f, 46.0f}),
                           kAccent, 23.0f);
  Text& badgeText = makeLabel(badge.gameObject(), "NewBestLapText", UiLayout::fill(), "New record!", 28.0f);
  badgeText.bold = true;
  // Hidden from the start; LoadLapTime receives it as newBestBadge.
  badge.gameObject().setActive(false);
  return {lapCaption, lapMin, lapSec, lapTenths, badge};
}

// The standings: a header and one row for each car (place, car, race time, best lap).
FinishStandings& buildStandingsCard(GameObject& canvas) {
  Image& cardImage = makePanel(canvas, "StandingsCard",
                               UiLayout::centered({305.0f, -10.0f}, {kStandingsWidth, kCardHeight}), kCard,
                               24.0f);
  cardImage.outlineColor = kRowLine;
  cardImage.outlineWidth = 2.0f;
  GameObject& card = cardImage.gameObject();
  // The component lives on an object of its own, not on the card, and reaches the card's labels
  // through its fields.
  GameObject& logic = createObject("FinishStandings");
  auto& standings = logic.addComponent<FinishStandings>();
  // Column x and width inside the card's 560 px of content.
  const struct {
    // Header and body cells both take their place from this table, so they stay in line. The
    // columns run 0 to 40, 48 to 280, 290 to 430 and 440 to 560, which ends exactly at the content
    // width of 600 - 40.
    const char* caption;
    float x, width;
    HAlign align;
  } columns[] = {{"#", 0, 40, HAlign::Left},
                 {"Car", 48, 232, HAlign::Left},
                 {"Time", 290, 140, HAlign::Right},
                 {"Best lap", 440, 120, HAlign::Right}};
  // Makes one cell in the given column of a row. It holds the table by reference, which is fine as
  // it is called within this function and not stored.
  auto cell = [&](GameObject& row, const std::string& name, int column, const std::string& text, float size,
                  glm::vec4 color) -> Text& {
    const auto& c = columns[column];
    return makeLabel(row, name, UiLayout::corner({0, 0.5f}, {c.x, 0}, {c.width, kRowHeight}), text, size, color,
                     c.align);
  };
  GameObject& header = makeUiObject(card, "StandingsHeader",
                                    UiLayout::centered({0, 160}, {kStandingsWidth - 40, kRowHeight}));
  // The bound has to match the number of entries in the columns table.
  for (int c = 0; c < 4; ++c)
    cell(header, std::string("Header") + columns[c].caption, c, columns[c].caption, 26.0f, kMuted);
  makePanel(card, "StandingsLine", UiLayout::centered({0, 128}, {kStandingsWidth - 40, 2}), kRowLine, 0.0f);
  // The rows' centres come out at 90, 24, -42 and -108. The lowest box ends at -137, clear of the
  // note that fills the strip from -192 to -162.
  for (int i = 0; i < 4; ++i) {
    std::string n = "Standing" + std::to_string(i + 1);
    GameObject& row = makeUiObject(
        card, n, UiLayout::centered({0, 90.0f - 66.0f * i}, {kStandingsWidth - 40, kRowHeight}));
    FinishStandings::Row r;
    r.row = row;
    // The place numbers are fixed here as 1 to 4, while car, time and best lap start out blank.
    r.place = cell(row, n + "Place", 0, std::to_string(i + 1), 32.0f, glm::vec4(1.0f));
    r.car = cell(row, n + "Car", 1, "", 32.0f, glm::vec4(1.0f));
    r.time = cell(row, n + "Time", 2, "", 32.0f, glm::vec4(1.0f));
    r.best = cell(row, n + "Best", 3, "", 30.0f, glm::vec4(1.0f));
    if (Text* t = r.car.get()) t->bold = true;
    standings.rows.push_back(r);
    // Every row starts hidden and the empty note starts visible, so the card reads sensibly until
    // the rows are filled.
    row.setActive(false);
  }
  standings.emptyNote = makeLabel(card, "StandingsEmpty",
                                  UiLayout::centered({0, 20}, {kStandingsWidth - 80, 120}),
                                  "The standings of your race show here.", 28.0f, kMuted)
                            .gameObject();
  makeLabel(card, "StandingsNote", UiLayout::corner({0.5f, 0}, {0, 18}, {kStandingsWidth - 40, 30}),
            "Times count from the start signal.", 22.0f, kMuted);
  return standings;
}

}  // namespace

// The best lap row is built into the score card, so that card must come first. The components'
// fields are set after addComponent returns, which means they hold nothing yet while the component
// is being added.
void buildFinishScene(Engine& engine) {
  (void)engine;
  // FinishStandings writes my place in the title.
  ResultScreen screen = makeResultScreen("FinishCanvas", "Race complete");
  // These pointers are followed without a check, so makeResultScreen has to set all three.
  GameObject& canvas = *screen.canvas;
  Text& title = *screen.title;
  ClickEventsScript& clicks = *screen.clicks;

  ScoreCard score = buildScoreCard(canvas);
  BestLapRow best = buildBestLapRow(score.card);
  Text &fight = score.fight, &rank = score.rank, &time = score.time, &level = score.level, &money = score.money;
  Text &lapMin = best.minutes, &lapSec = best.seconds, &lapTenths = best.tenths;
  Image& badge = best.badge;

  FinishStandings& standings = buildStandingsCard(canvas);
  standings.headline = title;

  // Buttons along the bottom edge; next-ground and play-again share the main slot.
  Ref<ClickEventsScript> clicksRef(clicks);
  // Next and again get the same place and width, spanning -100 to 340, so they would cover each
  // other if both were shown. The menu button spans -340 to -120, which centres the pair on the
  // screen.
  Button& next = makeBottomButton(canvas, "NextLevelBtn", "Next Ground", kAccent, 120.0f, 440.0f);
  Button& again = makeBottomButton(canvas, "PlayAgainBtn", "Play Again", kAccent, 120.0f, 440.0f);
  Button& menu = makeBottomButton(canvas, "MainMenuBtn", "Menu", kSecondary, -230.0f, 220.0f);
  // After a tournament's fourth race both ways out pass its result first.
  GameObject& menuLogic = createObject("FinishMenu");
  auto& show = menuLogic.addComponent<ShowFinishMenuScript>();
  Ref<ShowFinishMenuScript> showRef(show);
  // The flag is read at the moment of the press, not now, because the script may set it after the
  // scene is built. If the script is gone the answer is false and the ordinary way out is taken.
  auto tournamentEnded = [showRef] { return showRef.alive() && showRef->tournamentEnded; };
  // Both captures are copies, because the locals here end with this function while the handler
  // lives on with the button.
  next.onClick += [clicksRef, tournamentEnded] {
    if (auto* c = clicksRef.get()) tournamentEnded() ? c->GoToTournamentResult() : c->GoToNextGround();
  };
  // Play again goes straight to its script call without asking whether a tournament ended.
  again.onClick += [clicksRef] {
    if (auto* c = clicksRef.get()) c->PlayAgainThiSGround();
  };
  menu.onClick += [clicksRef, tournamentEnded] {
    if (auto* c = clicksRef.get()) tournamentEnded() ? c->GoToTournamentResult() : c->GoBackToMainMenu();
  };
  // ShowFinishMenuScript gets both buttons below as nextLevelBtn and playAgainBtn. The menu button
  // is left visible.
  next.gameObject().setActive(false);
  again.gameObject().setActive(false);

  // The loading indicator over everything while the next ground loads.
  clicks.loadingObject = makeLoadingIndicator(canvas);
  addSceneBanner();

  show.nextLevelBtn = next.gameObject();
  show.playAgainBtn = again.gameObject();
  show.fightScoreTxt = fight.gameObject();
  show.rankScoreTxt = rank.gameObject();
  show.timeScoreTxt = time.gameObject();
  // These two names are easily mixed up: totallevelScoreTxt is the label captioned "Race total",
  // and totalScoreTxt is the one captioned "Money".
  show.totallevelScoreTxt = level.gameObject();
  show.totalScoreTxt = money.gameObject();
  // Sits on the same object as the menu script. It takes the three parts of the time as separate
  // labels, so each must go to its own field or the digits appear in the wrong order.
  auto& lap = menuLogic.addComponent<LoadLapTime>();
  lap.MinTv = lapMin.gameObject();
  lap.SecTv = lapSec.gameObject();
  lap.TenthsTv = lapTenths.gameObject();
  lap.caption = best.caption.gameObject();
  lap.newBestBadge = badge.gameObject();
}

}  // namespace bl
