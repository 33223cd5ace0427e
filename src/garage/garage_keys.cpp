/*
 * Turns key and pad presses into calls on the garage's other behaviours, so a key follows the same
 * path as a tap. Two things decide what a key does: an open purchase panel blocks left, right and
 * nextRow, and the row's selectedStuffType sends left and right either to the attachments or to
 * the cars. update handles the keys first, then syncs the showcase and rewrites the hint, so both
 * reflect the presses of the same frame.
 */
#include "garage/garage_keys.h"

#include <algorithm>

#include "garage/click_choose_script.h"
#include "garage/garage_car_dressing.h"
#include "garage/garage_showcase.h"
#include "garage/show_stuff_to_select_script.h"
#include "garage/stuff_selected_script.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"

namespace bl {

namespace {
bool shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
}  // namespace

int GarageKeys::choiceCount(int type) {
  switch (type) {
    // One more than the variants, because 0 stands for none; tires have no such value.
    case ShowStuffToSelectScript::kLights: return carlayout::kLightVariants + 1;
    case ShowStuffToSelectScript::kTires: return carlayout::kTireVariants;
    case ShowStuffToSelectScript::kBullbars: return carlayout::kBullbarVariants + 1;
    case ShowStuffToSelectScript::kExtra: return 2;
    default: return 0;
  }
}

void GarageKeys::update() {
  // The menu buttons: arrows and the pad's d-pad; Submit is Return and pad A.
  if (Input::getButtonDown("MenuLeft") || Input::getKeyDown(Key::A)) left();
  if (Input::getButtonDown("MenuRight") || Input::getKeyDown(Key::D)) right();
  if (Input::getButtonDown("MenuDown")) nextRow(1);
  if (Input::getButtonDown("MenuUp")) nextRow(-1);
  if (Input::getButtonDown("Submit")) confirm();
  if (Input::getKeyDown(Key::Backspace) && buySubmitPanel) buySubmitPanel->setActive(false);
  if (GarageShowcase* sc = showcase.get()) sc->sync();
  refreshHint();
}

void GarageKeys::left() {
  if (shown(buySubmitPanel)) return;  // the panel has the keys
  const int type = row ? row->selectedStuffType : -1;
  if (type >= 0) {
    stepChoice(type, -1);
  } else if (ClickChooseScript* c = choose.get()) {
    c->showPrevCar();
  }
}

void GarageKeys::right() {
  if (shown(buySubmitPanel)) return;
  const int type = row ? row->selectedStuffType : -1;
  if (type >= 0) {
    stepChoice(type, 1);
  } else if (ClickChooseScript* c = choose.get()) {
    c->showNextCar();
  }
}

void GarageKeys::nextRow(int step) {
  ClickChooseScript* c = choose.get();
  ShowStuffToSelectScript* r = row.get();
  if (!c || !r || shown(buySubmitPanel)) return;
  // Closed, lights, tires, bullbars, extra part, round again.
  const int position = (r->selectedStuffType + 1 + step + 5) % 5;
  r->showStuffType(c->currentCarIndex, position - 1);
}

void GarageKeys::stepChoice(int type, int step) {
  StuffSelectedScript* s = stuff.get();
  if (!s) return;
  const CarDressing d = storedDressing();
  // Indexed by type, so the order must match the row's numbering: lights, tires, bullbars, extra
  // part.
  const int now[4] = {d.light, d.tire, d.bullbar, d.others};
  // Stops at both ends instead of wrapping round, so a step down from 0 selects 0 again.
  const int value = std::clamp(now[type] + step, 0, choiceCount(type) - 1);
  s->selectStuff(type, value);
  if (GarageShowcase* sc = showcase.get()) sc->refresh();
}

void GarageKeys::confirm() {
  ClickChooseScript* c = choose.get();
  if (!c) return;
  if (shown(buySubmitPanel)) {
    // A shortage message hides the confirm button, so Submit does nothing until that panel closes.
    if (shown(buySubmitButton)) c->submitToDoBuy();
    return;
  }
  if (shown(lockPanelOnCar)) {
    c->lockClickedToBuyCar();
    return;
  }
  if (StuffSelectedScript* s = stuff.get()) s->setCarStatusSelected();
}

void GarageKeys::refreshHint() {
  Text* t = hint.get();
  if (!t) return;
  std::string line;
  if (shown(buySubmitPanel))
    line = shown(buySubmitButton) ? "Return  buy      Esc  cancel" : "Esc  close";
  else if (row && row->selectedStuffType >= 0)
    line = "\u2190 \u2192  choose      \u2191 \u2193  parts      Return  race      Esc  menu";
  else
    line = std::string("\u2190 \u2192  car      \u2191 \u2193  parts      Return  ") +
           (shown(lockPanelOnCar) ? "buy" : "race") + "      Esc  menu";
  // This runs every frame, so the label is only set when the line has changed.
  if (t->text() != line) t->setText(line);
}

}  // namespace bl
