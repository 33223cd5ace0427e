/*
 * Lays out the tournament's result table, the prize and two buttons. buildResultTable() creates
 * the labels with placeholder texts and hands references to them to a TournamentResultView, which
 * is the link between the layout and the results. buildTournamentResultScene() adds the title to
 * that view and binds the buttons to the screen's ClickEventsScript. The column table drives both
 * the header and the driver rows, which keeps them aligned.
 */
#include "scenes/tournament_result_scene.h"

#include <string>

#include "frontend/back_to_scene_script.h"
#include "frontend/click_events_script.h"
#include "frontend/scene_index.h"
#include "icons/game_icons.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_builders.h"
#include "race/tournament_result_view.h"
#include "scenes/ads_wiring.h"
#include "scenes/loading_indicator.h"
#include "scenes/menu_kit.h"
#include "scenes/palette.h"

namespace bl {

namespace {

using namespace palette;

// The card spans the screen between the title and the buttons, as the finish
// screen's cards do; every text is at least 28 px (14 px in a 640x360 window).
constexpr float kResultCardWidth = 980.0f;
// Reaches 210 above and below the card's centre; the fixed y positions in buildResultTable() are
// chosen within that.
constexpr float kResultCardHeight = 420.0f;
constexpr float kResultRowWidth = kResultCardWidth - 40.0f;
constexpr float kResultRowHeight = 48.0f;

// `x` is the distance from the row's left edge to the column's left edge, and `caption` also
// becomes part of the cells' object names.
struct ResultColumn {
  const char* caption;
  float x, width;
  HAlign align;
};
// Inside a row's 940 px: place, driver, the four races, points.
constexpr ResultColumn kResultColumns[] = {
    {"#", 0, 40, HAlign::Left},           {"Driver", 50, 180, HAlign::Left},
    {"Winter", 240, 140, HAlign::Center}, {"Autumn", 380, 140, HAlign::Center},
    {"Spring", 520, 140, HAlign::Center}, {"Summer", 660, 140, HAlign::Center},
    {"Points", 810, 130, HAlign::Right}};
// Index of the last column, also used as the inclusive end of the header loop. The race columns
// are the four before it, 2 to 5, so adding a column means changing this as well.
constexpr int kPointsColumn = 6;

// `column` must be a valid index into kResultColumns; nothing checks it. Position, width and
// alignment come from there, so a header and the cells below it line up.
Text& resultCell(GameObject& row, const std::string& name, int column, const std::string& text, float size,
                 glm::vec4 color) {
  const ResultColumn& c = kResultColumns[column];
  return makeLabel(row, name, UiLayout::corner({0, 0.5f}, {c.x, 0}, {c.width, kResultRowHeight}), text, size,
                   color, c.align);
}

TournamentResultView& buildResultTable(GameObject& canvas) {
  Image& cardImage = makePanel(canvas, "TournamentCard",
                               UiLayout::centered({0.0f, -10.0f}, {kResultCardWidth, kResultCardHeight}), kCard,
                               24.0f);
  cardImage.outlineColor = kRowLine;
  cardImage.outlineWidth = 2.0f;
  GameObject& card = cardImage.gameObject();
  // The view lives on an object of its own, outside the canvas, and reaches the labels through the
  // references stored below.
  auto& view = createObject("TournamentResult").addComponent<TournamentResultView>();
  view.myRowColor = kGold;

  GameObject& header = makeUiObject(card, "TournamentHeader",
                                    UiLayout::centered({0, 178}, {kResultRowWidth, kResultRowHeight}));
  // The captions double as name suffixes, giving "HeaderWinter" and the like, so a changed caption
  // renames the object too.
  for (int c = 0; c <= kPointsColumn; ++c)
    resultCell(header, std::string("Header") + kResultColumns[c].caption, c, kResultColumns[c].caption, 28.0f,
               kMuted);
  makePanel(card, "TournamentLine", UiLayout::centered({0, 152}, {kResultRowWidth, 2}), kRowLine, 0.0f);
  // Rows step down by 52, 4 more than their height: four of them stand at 120, 68, 16 and -36. The
  // last ends at -60, just above the divider at -70, so there is no space for a fifth.
  for (int i = 0; i < kTournamentDrivers; ++i) {
    const std::string n = "Driver" + std::to_string(i + 1);
    GameObject& row = makeUiObject(
        card, n, UiLayout::centered({0, 120.0f - 52.0f * i}, {kResultRowWidth, kResultRowHeight}));
    // Collects references to one line's cells. The order in view.rows is the order on screen, top
    // line first.
    TournamentResultView::Row r;
    r.place = resultCell(row, n + "Place", 0, std::to_string(i + 1), 32.0f, glm::vec4(1.0f));
    r.driver = resultCell(row, n + "Name", 1, "", 32.0f, glm::vec4(1.0f));
    // Race 0 goes to column 2, the first after place and driver. With more than four races the
    // cells would run into the points column. A dash stands until a place is written.
    for (int race = 0; race < kTournamentRaces; ++race)
      r.races[static_cast<size_t>(race)] = resultCell(row, n + kResultColumns[2 + race].caption, 2 + race, "-",
                                                      32.0f, glm::vec4(1.0f));
    Text& points = resultCell(row, n + "Points", kPointsColumn, "0", 32.0f, glm::vec4(1.0f));
    points.bold = true;
    r.points = points;
    // The cell was stored straight into its Ref, so it has to be fetched back to be made bold.
    if (Text* t = r.driver.get()) t->bold = true;
    view.rows.push_back(r);
  }
  makePanel(card, "TournamentDivider", UiLayout::centered({0, -70}, {kResultRowWidth, 2}), kRowLine, 0.0f);

  // The prize: a caption on the left, the coin and the money on the right.
  GameObject& prizeRow = makeUiObject(card, "PrizeRow",
                                      UiLayout::centered({0, -104}, {kResultRowWidth, kResultRowHeight}));
  // The insets divide the 940 wide row: the caption ends 400 before the right edge, at 540, where
  // the prize value's area begins.
  makeLabel(prizeRow, "PrizeCaption", UiLayout::fill(0, 0, 400, 0), "Tournament prize", 34.0f, kMuted,
            HAlign::Left);
  Text& prize = makeLabel(prizeRow, "PrizeValue", UiLayout::fill(540, 0, 0, 0), "0", 40.0f, kGold,
                          HAlign::Right);
  prize.bold = true;
  // The panel's own colour is fully transparent, so the coin icon shows without a background.
  makePanel(prizeRow, "PrizeCoin", UiLayout::corner({1, 0.5f}, {150, 0}, {40, 40}), glm::vec4(0.0f), 0.0f)
      .icon = icons::Coin;
  view.prize = prize;
  makeLabel(card, "PointsNote", UiLayout::centered({0, -160}, {kResultRowWidth, 36}),
            "Points a race: 1st 10, 2nd 6, 3rd 3, 4th 1", 28.0f, kMuted);
  return view;
}

}  // namespace

// Everything goes into the current scene, so the engine argument isn't needed. The table must be
// built before the title is handed over, because that call creates the view.
void buildTournamentResultScene(Engine& engine) {
  (void)engine;
  // The view writes my final place in the title.
  ResultScreen screen = makeResultScreen("TournamentResultCanvas", "Tournament complete");
  GameObject& canvas = *screen.canvas;
  ClickEventsScript& clicks = *screen.clicks;
  TournamentResultView& view = buildResultTable(canvas);
  // Gives the view the title made by makeResultScreen(), whose text serves until the view replaces
  // it.
  view.headline = *screen.title;
  clicks.gameObject().addComponent<TournamentResultBackKey>();
  // The finish screen has set the tournament back to Winter: the next ground is the new start.
  Button& again = makeBottomButton(canvas, "StartNewTournamentBtn", "Start New Tournament", kAccent, 120.0f,
                                   440.0f);
  // The two buttons form one centred group: this one covers -340 to -120 and the other -100 to
  // 340, with a gap of 20.
  Button& menu = makeBottomButton(canvas, "MainMenuBtn", "Menu", kSecondary, -230.0f, 220.0f);
  bindClick(again, clicks, &ClickEventsScript::GoToNextGround);
  bindClick(menu, clicks, &ClickEventsScript::GoBackToMainMenu);
  // Handed to the click script because both buttons leave this scene through it.
  clicks.loadingObject = makeLoadingIndicator(canvas);
  addSceneBanner();
}

}  // namespace bl
