#include "scenes/garage_scene.h"

#include <array>
#include <string>

#include "cars/car_catalogue.h"
#include "frontend/click_events_script.h"
#include "frontend/store_keys.h"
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
#include "scenes/garage/garage_panels.h"
#include "scenes/garage/garage_stage.h"
#include "scenes/loading_indicator.h"
#include "scenes/menu_style.h"

namespace bl {

namespace {

using namespace menu_style;

// What the garage needs of the car catalogue, by model index.
struct GarageCars {
  std::array<std::string, 5> keys;
  std::array<std::string, 5> names;
  std::array<int, 5> prices{};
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
std::array<std::array<float, 4>, 5> carStats() {
  std::array<std::array<float, 4>, 5> out{};
  for (int m = 0; m < kCarModelCount; ++m) {
    const CarTuning& t = carTuning(m);
    out[static_cast<size_t>(m)] = {(t.topSpeed - 160.0f) / 40.0f, (t.torque / t.mass - 1.9f) / 0.7f,
                                   (t.grip - 0.9f) / 0.35f, (t.mass - 1000.0f) / 1000.0f};
  }
  return out;
}

// The car the garage opens on: the one last raced when it may still be raced.
int openingCar(const GarageCars& cars) {
  const int stored = Prefs::getInt(keys::SelectedCar);
  if (stored < 1 || stored >= kCarModelCount) return 0;
  return Prefs::getInt(cars.keys[static_cast<size_t>(stored)]) == 1 ? stored : 0;
}

template <class T, class F>
void onClick(Button& b, T& target, F action) {
  b.onClick += [ref = Ref<T>(target), action] {
    if (T* t = ref.get()) action(*t);
  };
}

}  // namespace

void buildGarageScene(Engine&) {
  const GarageCars cars = garageCars();
  const int shown = openingCar(cars);
  GarageStage stage = buildGarageStage(cars.keys, shown, storedDressing());

  GameObject& canvas = makeCanvas("GarageCanvas");

  // Top bar: back to the menu, game mode, title and car name, the income.
  Button& menu = makeIconButton(canvas, "MenuButton", UiLayout::corner({0, 1}, {24, 20}, {170, 72}), "Menu",
                                icons::Back, kSecondary, 30.0f);
  Button& mode = makeButton(canvas, "GameModeButton", UiLayout::corner({0, 1}, {206, 20}, {200, 72}),
                            "Game mode", {}, kSecondary);
  Text& title = makeLabel(canvas, "Title", UiLayout::corner({0.5f, 1.0f}, {0, 14}, {600, 66}), "GARAGE",
                          54.0f, kGold);
  title.bold = true;
  Text& caption = makeLabel(canvas, "CarName", UiLayout::corner({0.5f, 1.0f}, {0, 80}, {600, 50}), "",
                            38.0f, kSnow);
  caption.bold = true;
  makeLabel(canvas, "ModeText", UiLayout::corner({0.5f, 1.0f}, {0, 128}, {600, 34}),
            Prefs::getInt(keys::GameMode) == 0 ? "Tournament" : "Single race", 26.0f, kMuted);
  Image& purse = makePanel(canvas, "IncomePanel", UiLayout::corner({1, 1}, {24, 20}, {290, 72}), kCard, 20.0f);
  Image& coin = makePanel(purse.gameObject(), "IncomeCoin", UiLayout::corner({0, 0.5f}, {14, 0}, {48, 48}),
                          glm::vec4(0.0f), 0.0f);
  coin.icon = icons::Coin;
  coin.iconColor = kGold;
  coin.iconScale = 1.0f;
  Text& money = makeLabel(purse.gameObject(), "MoneyText", UiLayout::fill(64, 0, 14, 0), " 0 $ ", 36.0f,
                          kGold, HAlign::Right);
  money.bold = true;
  money.wrap = false;

  StatBars statBars = makeStatBars(canvas, {"Speed", "Power", "Grip", "Weight"});

  // Beside the car: previous and next.
  Button& prev = makeButton(canvas, "ShowPrevCarBtn", UiLayout::centered({-548, 40}, {112, 112}), "",
                            icons::ArrowLeft, kSecondary);
  Button& next = makeButton(canvas, "ShowNextCarBtn", UiLayout::centered({548, 40}, {112, 112}), "",
                            icons::ArrowRight, kSecondary);
  for (Button* b : {&prev, &next}) b->gameObject().getComponent<Image>()->cornerRadius = 56.0f;
  prev.gameObject().setActive(shown > 0);
  next.gameObject().setActive(shown + 1 < kCarModelCount);

  LockOverlay lock = makeLockOverlay(canvas);

  // The attachment row, the four type buttons and the start button.
  const std::array<int, 4> slotsUsed = {ShowStuffToSelectScript::kSlotsUsed[0],
                                        ShowStuffToSelectScript::kSlotsUsed[1],
                                        ShowStuffToSelectScript::kSlotsUsed[2],
                                        ShowStuffToSelectScript::kSlotsUsed[3]};
  AttachmentRow row = makeAttachmentRow(canvas, -160.0f, slotsUsed[0], slotsUsed);
  const char* typeLabels[4] = {"Lights", "Tires", "Bullbar", "Extra"};
  const char* typeNames[4] = {"LightsButton", "TiresButton", "BullbarsButton", "ExtraButton"};
  const char* typeIcons[4] = {icons::Lamp, icons::Tire, icons::Bullbar, icons::Wing};
  std::array<Button*, 4> typeButtons{};
  for (int k = 0; k < 4; ++k)
    typeButtons[static_cast<size_t>(k)] =
        &makeIconButton(canvas, typeNames[k], UiLayout::centered({-500.0f + 180.0f * k, -272.0f}, {170, 76}),
                        typeLabels[k], typeIcons[k], kSecondary, 28.0f);
  Button& start = makeIconButton(canvas, "StartButton", UiLayout::centered({455, -272}, {300, 96}), "Race",
                                 icons::Play, kAccent, 42.0f);
  Text& hint = makeLabel(canvas, "KeysHint", UiLayout::corner({0.5f, 0.0f}, {0, 4}, {1200, 30}), "", 21.0f,
                         kMuted);
  hint.wrap = false;

  PurchasePanel buy = makePurchasePanel(canvas);
  GameObject& loading = makeLoadingIndicator(canvas);

  // The behaviours.
  auto& rowScript = row.container->addComponent<ShowStuffToSelectScript>();
  rowScript.ParentOfAllCars = stage.cars;
  for (GameObject* slot : row.slots) rowScript.ArrayParentOfStuffImg.emplace_back(slot);

  GameObject& logic = createObject("GarageLogic");
  auto& clicks = logic.addComponent<ClickEventsScript>();
  clicks.loadingObject = loading;

  auto& choose = logic.addComponent<ClickChooseScript>();
  for (int m = 0; m < kCarModelCount; ++m) choose.carObjects.emplace_back(stage.cars->child(m));
  choose.currentCarIndex = shown;
  choose.carValues = cars.prices;
  choose.showPrevCarBtn = prev.gameObject();
  choose.showNextCarBtn = next.gameObject();
  choose.lockPanelOnCar = lock.button->gameObject();
  choose.ValueTextOnCar = lock.priceText;
  choose.buySubmitPanel = buy.panel;
  choose.buySubmitText = buy.text;
  choose.buySubmitButton = buy.confirm->gameObject();
  choose.moneyText = money.gameObject();
  choose.containerOfStuffSelectedImg = row.container;
  // The lock overlay as the car on show needs it.
  const bool locked = shown > 0 && Prefs::getInt(cars.keys[static_cast<size_t>(shown)]) != 1;
  lock.button->gameObject().setActive(locked);
  if (Text* price = lock.priceText->getComponent<Text>())
    price->setText(std::to_string(cars.prices[static_cast<size_t>(shown)]));

  auto& stuff = logic.addComponent<StuffSelectedScript>();
  stuff.ParentOfAllCars = stage.cars;
  stuff.carNames = cars.keys;
  stuff.buySubmitPanel = buy.panel;
  stuff.buySubmitText = buy.text;
  stuff.buySubmitButton = buy.confirm->gameObject();
  stuff.clickEventsObject = logic;

  auto& showcase = logic.addComponent<GarageShowcase>();
  showcase.ParentOfAllCars = stage.cars;
  showcase.displayNames = cars.names;
  showcase.carCaption = caption;
  showcase.row = rowScript;
  for (int k = 0; k < 4; ++k) {
    showcase.typeButtons[static_cast<size_t>(k)] =
        typeButtons[static_cast<size_t>(k)]->gameObject().getComponent<Image>();
    showcase.noneTiles[static_cast<size_t>(k)] = row.noneTiles[static_cast<size_t>(k)];
  }
  showcase.rowRect = row.container->getComponent<UIRect>();
  showcase.stats = carStats();
  for (size_t i = 0; i < statBars.fills.size(); ++i) showcase.statFills[i] = statBars.fills[i];
  showcase.statTrack = statBars.track;
  // Centre each type's images: lights span steps 0..8 (None first), tires
  // 1..6, bullbars 0..5, the extra part 1..2, of the nine steps.
  showcase.rowShift = {0.0f, 0.5f * kTileStep, 1.5f * kTileStep, 2.5f * kTileStep};

  auto& keysScript = logic.addComponent<GarageKeys>();
  keysScript.choose = choose;
  keysScript.stuff = stuff;
  keysScript.row = rowScript;
  keysScript.showcase = showcase;
  keysScript.lockPanelOnCar = lock.button->gameObject();
  keysScript.buySubmitPanel = buy.panel;
  keysScript.buySubmitButton = buy.confirm->gameObject();
  keysScript.hint = hint;

  // Buttons.
  onClick(menu, clicks, [](ClickEventsScript& c) { c.GoBackToMainMenu(); });
  // On to the game-mode screen with the car on show (a locked one stays here).
  Ref<StuffSelectedScript> stuffRef(stuff);
  onClick(mode, choose, [stuffRef](ClickChooseScript& c) {
    if (StuffSelectedScript* s = stuffRef.get(); s && s->keepCarOnShow()) c.GoToSelectTypeGame();
  });
  onClick(prev, choose, [](ClickChooseScript& c) { c.showPrevCar(); });
  onClick(next, choose, [](ClickChooseScript& c) { c.showNextCar(); });
  onClick(*lock.button, choose, [](ClickChooseScript& c) { c.lockClickedToBuyCar(); });
  onClick(*buy.confirm, choose, [](ClickChooseScript& c) { c.submitToDoBuy(); });
  onClick(*buy.cancel, *buy.panel, [](GameObject& p) { p.setActive(false); });
  onClick(*typeButtons[0], choose, [](ClickChooseScript& c) { c.showLightsToSelect(); });
  onClick(*typeButtons[1], choose, [](ClickChooseScript& c) { c.showTiresToSelect(); });
  onClick(*typeButtons[2], choose, [](ClickChooseScript& c) { c.showBullbarsToSelect(); });
  onClick(*typeButtons[3], choose, [](ClickChooseScript& c) { c.showOtherToSelect(); });
  onClick(start, stuff, [](StuffSelectedScript& s) { s.setCarStatusSelected(); });
  Ref<GarageShowcase> showcaseRef(showcase);
  for (const AttachmentTile& tile : row.tiles) {
    showcase.tiles.push_back({tile.image, tile.type, tile.value});
    const int type = tile.type, value = tile.value;
    onClick(*tile.button, stuff, [type, value, showcaseRef](StuffSelectedScript& s) {
      switch (type) {
        case ShowStuffToSelectScript::kLights: s.selecALight(value); break;
        case ShowStuffToSelectScript::kTires: s.selecATire(value); break;
        case ShowStuffToSelectScript::kBullbars: s.selecABullbar(value); break;
        default: s.selecAnotherOne(value); break;
      }
      if (GarageShowcase* sc = showcaseRef.get()) sc->refresh();
    });
  }
}

}  // namespace bl
