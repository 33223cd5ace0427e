/*
 * Puts the garage together from the stage, the UI panels and the behaviours. The catalogue is read
 * into plain arrays first and the opening car is chosen from the stored prefs; both feed every
 * later step. Widgets and stage come next, then wireParts and wireShowcase fill in the components'
 * fields, and bindButtons connects the presses last. The car index, the type numbers 0 to 3 and
 * the order of the cars under their parent are shared by all the parts and have to agree.
 */
#include "scenes/garage_scene.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "cars/car_catalogue.h"
#include "frontend/click_events_script.h"
#include "shared/store_keys.h"
#include "garage/click_choose_script.h"
#include "garage/garage_car_dressing.h"
#include "garage/garage_keys.h"
#include "garage/garage_showcase.h"
#include "garage/show_stuff_to_select_script.h"
#include "garage/stuff_selected_script.h"
#include "icons/game_icons.h"
#include "icons/garage_icons.h"
#include "platform/core/engine.h"
#include "platform/store/prefs.h"
#include "scenes/garage/attachment_looks.h"
#include "scenes/garage/garage_panels.h"
#include "scenes/garage/garage_stage.h"
#include "scenes/loading_indicator.h"
#include "scenes/palette.h"

namespace bl {

namespace {

using namespace palette;

// What the garage needs of the car catalogue, by model index.
struct GarageCars {
  // The keys do double duty: they name the car objects on the stage and are the prefs entries that
  // hold whether a car is owned.
  std::array<std::string, kCarModelCount> keys;
  std::array<std::string, kCarModelCount> names;
  std::array<int, kCarModelCount> prices{};
};

GarageCars garageCars() {
  GarageCars c;
  for (int m = 0; m < kCarModelCount; ++m) {
    const CarModel& model = carModel(m);
    c.names[static_cast<size_t>(m)] = model.name;
    c.keys[static_cast<size_t>(m)] = model.ownershipKey;
    c.prices[static_cast<size_t>(m)] = model.price;
  }
  return c;
}

// How each model drives, as bars from 0 to 1: top speed, pulling power (torque
// for its weight), grip and weight, against the range the catalogue spans.
std::array<std::array<float, 4>, kCarModelCount> carStats() {
  std::array<std::array<float, 4>, kCarModelCount> out{};
  for (int m = 0; m < kCarModelCount; ++m) {
    const CarTuning& t = carTuning(m);
    // Each value is shifted and scaled so that its range runs from 0 to 1: speed 160 to 200,
    // torque per mass 1.9 to 2.6, grip 0.9 to 1.25, mass 1000 to 2000. A top speed of 180 gives
    // 0.5. Nothing is clamped here, so a tuning outside its range gives a bar value outside 0 to
    // 1.
    out[static_cast<size_t>(m)] = {(t.topSpeed - 160.0f) / 40.0f, (t.torque / t.mass - 1.9f) / 0.7f,
                                   (t.grip - 0.9f) / 0.35f, (t.mass - 1000.0f) / 1000.0f};
  }
  return out;
}

// The car the garage opens on: the one last raced when it may still be raced.
int openingCar(const GarageCars& cars) {
  // Car 0 is the fallback and needs no ownership entry. A stored index outside 1 to the last
  // model, or one whose key doesn't hold exactly 1, also ends up at 0.
  const int stored = Prefs::getInt(keys::SelectedCar);
  if (stored < 1 || stored >= kCarModelCount) return 0;
  return Prefs::getInt(cars.keys[static_cast<size_t>(stored)]) == 1 ? stored : 0;
}

// Binds an action to a target that may go away before the button does. The handler holds a Ref, so
// a press after that does nothing instead of touching a dead object.
template <class T, class F>
void onClick(Button& b, T& target, F action) {
  b.onClick += [ref = Ref<T>(target), action] {
    if (T* t = ref.get()) action(*t);
  };
}

// Every widget of the screen the behaviours are wired to.
struct GarageUi {
  // These are plain pointers to objects of the scene, empty until buildGarageUi has run. The
  // functions that take a GarageUi follow them unchecked.
  Button* menu = nullptr;
  Button* mode = nullptr;
  Text* caption = nullptr;
  Text* money = nullptr;
  StatBars stats;
  Button* prev = nullptr;
  Button* next = nullptr;
  LockOverlay lock;
  AttachmentRow row;
  // Indexed by attachment type: 0 lights, 1 tires, 2 bullbars, 3 extra.
  std::array<Button*, 4> typeButtons{};
  Button* start = nullptr;
  Text* hint = nullptr;
  PurchasePanel buy;
  GameObject* loading = nullptr;
};

// The top bar: back to the menu, game mode, title and car name, the income.
void buildTopBar(GameObject& canvas, GarageUi& ui) {
  ui.menu = &makeIconButton(canvas, "MenuButton", UiLayout::corner({0, 1}, {24, 20}, {170, 72}), "Menu",
                            icons::Back, kSecondary, 30.0f);
  ui.mode = &makeButton(canvas, "GameModeButton", UiLayout::corner({0, 1}, {206, 20}, {200, 72}), "Game mode",
                        {}, kSecondary);
  Text& title = makeLabel(canvas, "Title", UiLayout::corner({0.5f, 1.0f}, {0, 14}, {600, 66}), "GARAGE", 54.0f,
                          kGold);
  title.bold = true;
  ui.caption = &makeLabel(canvas, "CarName", UiLayout::corner({0.5f, 1.0f}, {0, 80}, {600, 50}), "", 38.0f,
                          kSnow);
  ui.caption->bold = true;
  // The mode is read once, when the scene is built, and the label isn't kept, so a later change of
  // the pref doesn't show here.
  makeLabel(canvas, "ModeText", UiLayout::corner({0.5f, 1.0f}, {0, 128}, {600, 34}),
            Prefs::getInt(keys::GameMode) == 0 ? "Tournament" : "Single race", 26.0f, kMuted);
  Image& purse = makePanel(canvas, "IncomePanel", UiLayout::corner({1, 1}, {24, 20}, {290, 72}), kCard, 20.0f);
  Image& coin = makePanel(purse.gameObject(), "IncomeCoin", UiLayout::corner({0, 0.5f}, {14, 0}, {48, 48}),
                          glm::vec4(0.0f), 0.0f);
  coin.icon = icons::Coin;
  coin.iconColor = kGold;
  coin.iconScale = 1.0f;
  // Starts at 64, just past the coin, which ends at 62. Right alignment and no wrapping keep a
  // growing sum on one line against the panel's edge.
  ui.money = &makeLabel(purse.gameObject(), "MoneyText", UiLayout::fill(64, 0, 14, 0), " 0 $ ", 36.0f, kGold,
                        HAlign::Right);
  ui.money->bold = true;
  ui.money->wrap = false;
}

GarageUi buildGarageUi(int shown) {
  GameObject& canvas = makeCanvas("GarageCanvas");
  GarageUi ui;
  buildTopBar(canvas, ui);
  ui.stats = makeStatBars(canvas, {"Speed", "Power", "Grip", "Weight"});

  // Beside the car: previous and next, hidden at the ends.
  ui.prev = &makeButton(canvas, "ShowPrevCarBtn", UiLayout::centered({-548, 40}, {112, 112}), "",
                        icons::ArrowLeft, kSecondary);
  ui.next = &makeButton(canvas, "ShowNextCarBtn", UiLayout::centered({548, 40}, {112, 112}), "",
                        icons::ArrowRight, kSecondary);
  // Half of the 112 side, which turns the square buttons into circles.
  for (Button* b : {ui.prev, ui.next}) b->gameObject().getComponent<Image>()->cornerRadius = 56.0f;
  // The starting state for the opening car: no previous button at car 0 and no next button at the
  // last one.
  ui.prev->gameObject().setActive(shown > 0);
  ui.next->gameObject().setActive(shown + 1 < kCarModelCount);

  ui.lock = makeLockOverlay(canvas);

  // The attachment row, the four type buttons and the start button.
  std::array<int, 4> slotsUsed{};
  // The copy isn't checked for length, so kSlotsUsed must have no more than four entries.
  std::copy(std::begin(ShowStuffToSelectScript::kSlotsUsed), std::end(ShowStuffToSelectScript::kSlotsUsed),
            slotsUsed.begin());
  // The lights' count sets the number of slots, so no other type may have more images than lights.
  // makeAttachmentRow further needs the counts in descending order.
  ui.row = makeAttachmentRow(canvas, -160.0f, slotsUsed[0], slotsUsed);
  const char* typeLabels[4] = {"Lights", "Tires", "Bullbar", "Extra"};
  const char* typeNames[4] = {"LightsButton", "TiresButton", "BullbarsButton", "ExtraButton"};
  // The buttons' centres are at -500, -320, -140 and 40, and each is 170 wide, so 10 stays free
  // between them. The labels, names and icons all follow the type number k.
  for (int k = 0; k < 4; ++k)
    ui.typeButtons[static_cast<size_t>(k)] = &makeIconButton(
        canvas, typeNames[k], UiLayout::centered({-500.0f + 180.0f * k, -272.0f}, {170, 76}), typeLabels[k],
        garage_looks::icon(k), kSecondary, 28.0f);
  ui.start = &makeIconButton(canvas, "StartButton", UiLayout::centered({455, -272}, {300, 96}), "Race",
                             icons::Play, kAccent, 42.0f);
  ui.hint = &makeLabel(canvas, "KeysHint", UiLayout::corner({0.5f, 0.0f}, {0, 4}, {1200, 30}), "", 21.0f,
                       kMuted);
  ui.hint->wrap = false;

  // The purchase panel and the loading indicator are made last, after the widgets they cover.
  ui.buy = makePurchasePanel(canvas);
  ui.loading = &makeLoadingIndicator(canvas);
  return ui;
}

// The garage's behaviours, wired to one another as the scene has them.
struct GarageLogic {
  ClickEventsScript* clicks = nullptr;
  ClickChooseScript* choose = nullptr;
  StuffSelectedScript* stuff = nullptr;
  ShowStuffToSelectScript* row = nullptr;
};

GarageLogic wireParts(GameObject& logic, const GarageUi& ui, GameObject& cars, const GarageCars& catalogue,
                      int shown) {
  GarageLogic out;
  // This behaviour goes on the row's container rather than on the logic object, and the choose
  // script is given that same container below.
  out.row = &ui.row.container->addComponent<ShowStuffToSelectScript>();
  out.row->ParentOfAllCars = cars;
  for (GameObject* slot : ui.row.slots) out.row->ArrayParentOfStuffImg.emplace_back(slot);

  out.clicks = &logic.addComponent<ClickEventsScript>();
  out.clicks->loadingObject = ui.loading;

  ClickChooseScript& choose = *(out.choose = &logic.addComponent<ClickChooseScript>());
  // Relies on the stage having made the cars in model order, since child m becomes car m.
  for (int m = 0; m < kCarModelCount; ++m) choose.carObjects.emplace_back(cars.child(m));
  // Has to name the car the stage made active. Stage, arrows and this index all take it from the
  // same value, so they start out in step.
  choose.currentCarIndex = shown;
  choose.carValues = catalogue.prices;
  choose.showPrevCarBtn = ui.prev->gameObject();
  choose.showNextCarBtn = ui.next->gameObject();
  choose.lockPanelOnCar = ui.lock.button->gameObject();
  choose.ValueTextOnCar = ui.lock.priceText;
  choose.buySubmitPanel = ui.buy.panel;
  choose.buySubmitText = ui.buy.text;
  choose.buySubmitButton = ui.buy.confirm->gameObject();
  choose.moneyText = ui.money->gameObject();
  choose.containerOfStuffSelectedImg = ui.row.container;
  // The lock overlay as the car on show needs it.
  const bool locked = shown > 0 && Prefs::getInt(catalogue.keys[static_cast<size_t>(shown)]) != 1;
  // Car 0 is never locked; another car is, unless its pref is 1. As openingCar returns either 0 or
  // a car whose pref is 1, the overlay starts hidden.
  ui.lock.button->gameObject().setActive(locked);
  if (Text* price = ui.lock.priceText->getComponent<Text>())
    price->setText(std::to_string(catalogue.prices[static_cast<size_t>(shown)]));

  StuffSelectedScript& stuff = *(out.stuff = &logic.addComponent<StuffSelectedScript>());
  stuff.ParentOfAllCars = cars;
  // These are the ownership keys, not the display names, which go to the showcase instead.
  stuff.carNames = catalogue.keys;
  // The same panel, text and confirm button as the choose script has, so both write to one shared
  // purchase panel.
  stuff.buySubmitPanel = ui.buy.panel;
  stuff.buySubmitText = ui.buy.text;
  stuff.buySubmitButton = ui.buy.confirm->gameObject();
  stuff.clickEventsObject = logic;
  stuff.clickChooseScript = choose;
  return out;
}

GarageShowcase& wireShowcase(GameObject& logic, const GarageUi& ui, GameObject& cars,
                             const GarageCars& catalogue, ShowStuffToSelectScript& row) {
  auto& showcase = logic.addComponent<GarageShowcase>();
  showcase.ParentOfAllCars = cars;
  showcase.displayNames = catalogue.names;
  showcase.carCaption = ui.caption;
  showcase.row = row;
  for (size_t k = 0; k < 4; ++k) {
    // The Image is passed rather than the Button. Index k is the type in both arrays, and
    // noneTiles stays null for tires and the extra part.
    showcase.typeButtons[k] = ui.typeButtons[k]->gameObject().getComponent<Image>();
    showcase.noneTiles[k] = ui.row.noneTiles[k];
  }
  for (const AttachmentTile& tile : ui.row.tiles) showcase.tiles.push_back({tile.image, tile.type, tile.value});
  showcase.rowRect = ui.row.container->getComponent<UIRect>();
  // Centre each type's images: lights span steps 0..8 (None first), tires
  // 1..6, bullbars 0..5, the extra part 1..2, of the nine steps.
  showcase.rowShift = {0.0f, 0.5f * kTileStep, 1.5f * kTileStep, 2.5f * kTileStep};
  showcase.stats = carStats();
  for (size_t i = 0; i < ui.stats.fills.size(); ++i) showcase.statFills[i] = ui.stats.fills[i];
  // The width of a full bar, which the showcase needs to turn the 0 to 1 stats into fill widths.
  showcase.statTrack = ui.stats.track;
  showcase.buySubmitButton = ui.buy.confirm->gameObject();
  showcase.cancelRect = ui.buy.cancel->gameObject().getComponent<UIRect>();
  showcase.cancelLabel = ui.buy.cancel->targetLabel;
  showcase.moneyLabel = ui.money;
  return showcase;
}

void bindButtons(const GarageUi& ui, const GarageLogic& l, GarageShowcase& showcase) {
  // Copied into the handlers, so they can check that the showcase still exists when a press comes.
  const Ref<GarageShowcase> sc(showcase);
  // A button that changes the car on show or the open row: the showcase follows
  // before the next press lands.
  auto chooseThen = [&](Button& b, void (ClickChooseScript::*op)()) {
    // The operation runs first and the showcase is synced after it, so the showcase sees the new
    // state. The other way round it would lag one press behind.
    onClick(b, *l.choose, [op, sc](ClickChooseScript& c) {
      (c.*op)();
      if (GarageShowcase* show = sc.get()) show->sync();
    });
  };
  onClick(*ui.menu, *l.clicks, [](ClickEventsScript& c) { c.GoBackToMainMenu(); });
  // On to the game-mode screen with the car on show (a locked one stays here).
  onClick(*ui.mode, *l.choose, [stuff = Ref<StuffSelectedScript>(l.stuff)](ClickChooseScript& c) {
    // keepCarOnShow has to succeed before the screen changes; when it returns false the press has
    // no further effect here.
    if (StuffSelectedScript* s = stuff.get(); s && s->keepCarOnShow()) c.GoToSelectTypeGame();
  });
  chooseThen(*ui.prev, &ClickChooseScript::showPrevCar);
  chooseThen(*ui.next, &ClickChooseScript::showNextCar);
  chooseThen(*ui.lock.button, &ClickChooseScript::lockClickedToBuyCar);
  chooseThen(*ui.buy.confirm, &ClickChooseScript::submitToDoBuy);
  // Cancelling just hides the panel; neither the choose script nor the showcase is told.
  onClick(*ui.buy.cancel, *ui.buy.panel, [](GameObject& p) { p.setActive(false); });
  // The four operations must follow the order of the type buttons, lights, tires, bullbars, extra.
  chooseThen(*ui.typeButtons[0], &ClickChooseScript::showLightsToSelect);
  chooseThen(*ui.typeButtons[1], &ClickChooseScript::showTiresToSelect);
  chooseThen(*ui.typeButtons[2], &ClickChooseScript::showBullbarsToSelect);
  chooseThen(*ui.typeButtons[3], &ClickChooseScript::showOtherToSelect);
  onClick(*ui.start, *l.stuff, [](StuffSelectedScript& s) { s.setCarStatusSelected(); });
  // Each handler gets its own copy of type and value, as the row description is gone by the time
  // of a press. A tap calls refresh on the showcase, where the car and type buttons call sync.
  for (const AttachmentTile& tile : ui.row.tiles)
    onClick(*tile.button, *l.stuff, [type = tile.type, value = tile.value, sc](StuffSelectedScript& s) {
      s.selectStuff(type, value);
      if (GarageShowcase* show = sc.get()) show->refresh();
    });
}

}  // namespace

void buildGarageScene(Engine&) {
  const GarageCars catalogue = garageCars();
  const int shown = openingCar(catalogue);
  // The dressing is read once and given to every car, not just the one on show.
  GarageStage stage = buildGarageStage(catalogue.keys, shown, storedDressing());
  GarageUi ui = buildGarageUi(shown);

  GameObject& logic = createObject("GarageLogic");
  // Must come before wireShowcase, which needs the row behaviour created here.
  GarageLogic parts = wireParts(logic, ui, *stage.cars, catalogue, shown);
  GarageShowcase& showcase = wireShowcase(logic, ui, *stage.cars, catalogue, *parts.row);

  // The keyboard side works on the same scripts, showcase and panels as the buttons, so both act
  // on one state.
  auto& keysScript = logic.addComponent<GarageKeys>();
  keysScript.choose = parts.choose;
  keysScript.stuff = parts.stuff;
  keysScript.row = parts.row;
  keysScript.showcase = showcase;
  keysScript.lockPanelOnCar = ui.lock.button->gameObject();
  keysScript.buySubmitPanel = ui.buy.panel;
  keysScript.buySubmitButton = ui.buy.confirm->gameObject();
  keysScript.hint = ui.hint;

  // Last, because the handlers need the behaviours and the showcase to exist.
  bindButtons(ui, parts, showcase);
}

}  // namespace bl
