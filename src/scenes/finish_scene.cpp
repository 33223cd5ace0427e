#include "scenes/finish_scene.h"

#include <string>

#include "frontend/click_events_script.h"
#include "platform/core/engine.h"
#include "scenes/menu_style.h"
#include "icons/game_icons.h"
#include "platform/ui/ui_builders.h"
#include "race/load_lap_time.h"
#include "race/show_finish_menu_script.h"
#include "scenes/ads_wiring.h"
#include "scenes/loading_indicator.h"

namespace bl {

namespace {

using namespace menu_style;


constexpr float kCardWidth = 620.0f;
constexpr float kRowHeight = 58.0f;

// One row of the score card: a caption on the left, the value label on the right.
Text& scoreRow(GameObject& card, const std::string& name, const std::string& caption, float y,
               float fontSize = 34.0f, glm::vec4 valueColor = glm::vec4(1.0f)) {
  GameObject& row = makeUiObject(card, name + "Row",
                                 UiLayout::centered({0.0f, y}, {kCardWidth - 60.0f, kRowHeight}));
  makeLabel(row, name + "Caption", UiLayout::fill(0, 0, 200, 0), caption, fontSize, kMuted,
            HAlign::Left);
  Text& value = makeLabel(row, name, UiLayout::fill(200, 0, 0, 0), " 0", fontSize, valueColor,
                          HAlign::Right);
  value.bold = true;
  return value;
}

void divider(GameObject& card, float y) {
  makePanel(card, "Divider", UiLayout::centered({0.0f, y}, {kCardWidth - 60.0f, 2.0f}), kRowLine,
            0.0f);
}

Button& actionButton(GameObject& parent, const std::string& name, const std::string& label,
                     const char* icon, glm::vec4 color, float x, float width) {
  // Along the bottom edge, 40 px above it; x is the centre's offset from the middle.
  Button& b = makeButton(parent, name, UiLayout::centered({x, -272.0f}, {width, 96.0f}), label,
                         icon, color);
  if (Text* t = b.targetLabel.get()) t->fontSize = 34.0f;
  return b;
}

}  // namespace

void buildFinishScene(Engine& engine) {
  (void)engine;
  GameObject& canvas = makeCanvas("FinishCanvas");
  makePanel(canvas, "Backdrop", UiLayout::fill(), kBackdrop, 0.0f).raycastTarget = false;

  Text& title = makeLabel(canvas, "Title", UiLayout::corner({0.5f, 1.0f}, {0, 28}, {900, 76}),
                          "RACE COMPLETE", 60.0f, kGold);
  title.bold = true;

  // The score card.
  Image& cardImage = makePanel(canvas, "ScoreCard",
                               UiLayout::centered({0.0f, 30.0f}, {kCardWidth, 470.0f}), kCard, 24.0f);
  cardImage.outlineColor = kRowLine;
  cardImage.outlineWidth = 2.0f;
  GameObject& card = cardImage.gameObject();
  Text& fight = scoreRow(card, "FightScoreTxt", "Fight score", 185.0f);
  Text& rank = scoreRow(card, "RankScoreTxt", "Rank score", 127.0f);
  Text& time = scoreRow(card, "TimeScoreTxt", "Time score", 69.0f);
  divider(card, 34.0f);
  Text& level = scoreRow(card, "TotallevelScoreTxt", "Race total", -2.0f, 40.0f, kGold);
  Text& money = scoreRow(card, "TotalScoreTxt", "Money", -62.0f, 34.0f, kGold);
  makePanel(card, "CoinIcon", UiLayout::centered({-150.0f, -62.0f}, {40.0f, 40.0f}),
            glm::vec4(0.0f), 0.0f).icon = icons::Coin;
  divider(card, -98.0f);

  // Best lap: minutes, seconds and tenths labels side by side.
  GameObject& lapRow = makeUiObject(card, "BestLapRow",
                                    UiLayout::centered({0.0f, -140.0f}, {kCardWidth - 60.0f, kRowHeight}));
  makeLabel(lapRow, "BestLapCaption", UiLayout::fill(0, 0, 200, 0), "Best lap", 34.0f, kMuted,
            HAlign::Left);
  Text& lapMin = makeLabel(lapRow, "MinTv", UiLayout::corner({1, 0.5f}, {90, 0}, {90, kRowHeight}),
                           "0:", 34.0f, glm::vec4(1.0f), HAlign::Right);
  Text& lapSec = makeLabel(lapRow, "SecTv", UiLayout::corner({1, 0.5f}, {34, 0}, {56, kRowHeight}),
                           "0.", 34.0f, glm::vec4(1.0f), HAlign::Right);
  Text& lapTenths = makeLabel(lapRow, "MiliTv", UiLayout::corner({1, 0.5f}, {0, 0}, {34, kRowHeight}),
                              "0", 34.0f, glm::vec4(1.0f), HAlign::Left);
  for (Text* t : {&lapMin, &lapSec, &lapTenths}) t->bold = true;
  Image& badge = makePanel(card, "NewBestLapBadge",
                           UiLayout::centered({0.0f, -200.0f}, {300.0f, 46.0f}), kAccent, 23.0f);
  Text& badgeText = makeLabel(badge.gameObject(), "NewBestLapText", UiLayout::fill(),
                              "New best lap!", 28.0f);
  badgeText.bold = true;
  badge.gameObject().setActive(false);

  // Buttons along the bottom edge; next-ground and play-again share the main slot.
  GameObject& events = createObject("ClickEvents");
  auto& clicks = events.addComponent<ClickEventsScript>();
  Ref<ClickEventsScript> clicksRef(clicks);
  Button& next = actionButton(canvas, "NextLevelBtn", "Next Ground", icons::None, kAccent, 120.0f,
                              440.0f);
  Button& again = actionButton(canvas, "PlayAgainBtn", "Play Again", icons::None, kAccent, 120.0f,
                               440.0f);
  Button& menu = actionButton(canvas, "MainMenuBtn", "Menu", icons::None, kSecondary, -230.0f,
                              220.0f);
  next.onClick += [clicksRef] { if (auto* c = clicksRef.get()) c->GoToNextGround(); };
  again.onClick += [clicksRef] { if (auto* c = clicksRef.get()) c->PlayAgainThiSGround(); };
  menu.onClick += [clicksRef] { if (auto* c = clicksRef.get()) c->GoBackToMainMenu(); };
  next.gameObject().setActive(false);
  again.gameObject().setActive(false);

  // The loading indicator over everything while the next ground loads.
  clicks.loadingObject = makeLoadingIndicator(canvas);
  addSceneBanner();

  GameObject& menuLogic = createObject("FinishMenu");
  auto& show = menuLogic.addComponent<ShowFinishMenuScript>();
  show.nextLevelBtn = next.gameObject();
  show.playAgainBtn = again.gameObject();
  show.fightScoreTxt = fight.gameObject();
  show.rankScoreTxt = rank.gameObject();
  show.timeScoreTxt = time.gameObject();
  show.totallevelScoreTxt = level.gameObject();
  show.totalScoreTxt = money.gameObject();
  auto& lap = menuLogic.addComponent<LoadLapTime>();
  lap.MinTv = lapMin.gameObject();
  lap.SecTv = lapSec.gameObject();
  lap.MiliTv = lapTenths.gameObject();
  lap.newBestBadge = badge.gameObject();
}

}  // namespace bl
