/*
 * Runs the garage's car browser and shop around currentCarIndex, which the two browsing methods
 * move and the lock, price and purchase code reads. A purchase takes two steps:
 * lockClickedToBuyCar opens the panel with a prompt or a shortage message, then submitToDoBuy
 * checks the income again and hands the sale to storePurchase. Both messages share one panel, so
 * pendingHide_ and shortageShown_ keep an old timer from closing a newer message. start has to run
 * before browsing, since it sets carListSize and finds the attachment row.
 */
#include "garage/click_choose_script.h"

#include "frontend/scene_index.h"
#include "shared/store_keys.h"
#include "garage/car_purchase.h"
#include "garage/garage_texts.h"
#include "garage/show_stuff_to_select_script.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"

namespace bl {

using garage::setActiveIf;
using garage::setTextOf;

std::string ClickChooseScript::incomeText(int income) { return " " + std::to_string(income) + " $ "; }

std::string ClickChooseScript::deductMessage(int price) {
  return "This will deduct " + std::to_string(price) + " from your income.";
}

void ClickChooseScript::start() {
  carListSize = static_cast<int>(carObjects.size());
  if (GameObject* row = containerOfStuffSelectedImg.get())
    showStuffToSelectScript = row->getComponent<ShowStuffToSelectScript>();
  myBudget = Prefs::getInt(keys::TotalScore);
  showIncome();
}

std::string ClickChooseScript::missingMoneyText(int missing) {
  return "You need " + std::to_string(missing) + " more.";
}

void ClickChooseScript::update() {
  if (!back_.held()) return;
  // A dialog first: the same press must not go on to leave the garage.
  if (closeOpenDialog()) {
    back_.disarm();
    return;
  }
  gameObject().engine().loadScene(scene::Names[scene::MainMenu]);
}

bool ClickChooseScript::closeOpenDialog() {
  GameObject* panel = buySubmitPanel.get();
  if (!panel || !panel->activeInHierarchy()) return false;
  // The timer goes with the panel, or it would run on after its message is gone. An id of 0 means
  // no timer is pending.
  if (pendingHide_ != 0) stopSequence(pendingHide_);
  pendingHide_ = 0;
  panel->setActive(false);
  return true;
}

int ClickChooseScript::priceOf(int index) const {
  return index >= 0 && index < static_cast<int>(carValues.size()) ? carValues[static_cast<size_t>(index)] : 0;
}

// An empty result means there is no key, because the index is out of range or the car object is
// gone. isUnlocked then reports the car as locked and submitToDoBuy refuses to sell it.
std::string ClickChooseScript::keyOf(int index) const {
  if (index < 0 || index >= static_cast<int>(carObjects.size())) return {};
  GameObject* car = carObjects[static_cast<size_t>(index)].get();
  return car ? car->name() : std::string();
}

bool ClickChooseScript::isUnlocked(int index) const {
  if (index < 1) return true;
  const std::string key = keyOf(index);
  return !key.empty() && Prefs::getInt(key) == 1;
}

void ClickChooseScript::showNextCar() {
  // The size is cast before 1 is taken off: an empty list gives -1 and returns here, where an
  // unsigned size would wrap round to a huge number.
  if (currentCarIndex >= static_cast<int>(carObjects.size()) - 1) return;
  ++currentCarIndex;
  disActiveAllOtherCars(currentCarIndex);
  if (GameObject* prev = showPrevCarBtn.get(); prev && !prev->activeSelf()) prev->setActive(true);
  // With 5 cars, arriving at index 4 makes 4 + 1 equal to carListSize and hides the button.
  setActiveIf(showNextCarBtn, currentCarIndex + 1 != carListSize);
  checkIfTheCarIsFree();
}

void ClickChooseScript::showPrevCar() {
  if (currentCarIndex <= 0) return;
  --currentCarIndex;
  disActiveAllOtherCars(currentCarIndex);
  if (GameObject* next = showNextCarBtn.get(); next && !next->activeSelf()) next->setActive(true);
  setActiveIf(showPrevCarBtn, currentCarIndex != 0);
  checkIfTheCarIsFree();
}

void ClickChooseScript::disActiveAllOtherCars(int selectedIndex) {
  for (size_t i = 0; i < carObjects.size(); ++i)
    setActiveIf(carObjects[i], static_cast<int>(i) == selectedIndex);
  // Changing the car also closes the attachment row, while the call still tells the row which car
  // is now on show.
  if (ShowStuffToSelectScript* row = showStuffToSelectScript.get())
    row->showStuffType(selectedIndex, ShowStuffToSelectScript::kNone);
}

void ClickChooseScript::checkIfTheCarIsFree() {
  if (isUnlocked(currentCarIndex)) {
    setActiveIf(lockPanelOnCar, false);
    return;
  }
  setActiveIf(lockPanelOnCar, true);
  setTextOf(ValueTextOnCar, std::to_string(priceOf(currentCarIndex)));
}

void ClickChooseScript::lockClickedToBuyCar() {
  // Read afresh at each tap, so the prompt does not rest on the income loaded at start.
  myBudget = Prefs::getInt(keys::TotalScore);
  const int price = priceOf(currentCarIndex);
  // A new message replaces the old one: an earlier shortage message must not
  // close this panel when its time runs out.
  if (pendingHide_ != 0) stopSequence(pendingHide_);
  pendingHide_ = 0;
  setActiveIf(buySubmitPanel, true);
  if (myBudget < price) {
    setActiveIf(buySubmitButton, false);
    // The full text is kept because the timer compares it with what the panel shows. With an
    // income of 8500 and a price of 10000 it ends in "You need 1500 more."
    shortageShown_ = std::string(kShortageMessage) + " " + missingMoneyText(price - myBudget);
    setTextOf(buySubmitText, shortageShown_);
    pendingHide_ = startSequence(disableSubmitPanel());
    return;
  }
  setActiveIf(buySubmitButton, true);
  setTextOf(buySubmitText, deductMessage(price));
}

Sequence ClickChooseScript::disableSubmitPanel() {
  co_await waitSeconds(timeToDestroy);
  // Cleared before anything else: this sequence is about to end, and a later tap must not try to
  // stop it by its old id.
  pendingHide_ = 0;
  // A locked-car message shown meanwhile closes on its own time.
  if (garage::textOf(buySubmitText) == shortageShown_) setActiveIf(buySubmitPanel, false);
}

void ClickChooseScript::submitToDoBuy() {
  const int price = priceOf(currentCarIndex);
  // Read again: another copy of the game may have spent or earned since the prompt.
  myBudget = Prefs::getInt(keys::TotalScore);
  // An income equal to the price is enough and leaves 0.
  if (myBudget < price) {
    setActiveIf(buySubmitPanel, false);
    return;
  }
  const std::string key = keyOf(currentCarIndex);
  if (key.empty()) {
    logWarning("garage: car ", currentCarIndex, " has no ownership key; nothing bought");
    setActiveIf(buySubmitPanel, false);
    return;
  }
  if (!storePurchase(key, price)) {
    // Not on disk: the store keeps both for the run and retries, or (closed
    // under the batch) kept neither. Either way both or neither: show what it holds.
    logWarning("garage: the purchase of ", key, " is not saved to disk yet");
    // A failed commit does not mean a failed purchase. If the key reads 1 the store has kept the
    // sale, so the code goes on and shows the car as bought.
    if (Prefs::getInt(key) != 1) {
      setActiveIf(buySubmitPanel, false);
      return;
    }
  }
  // Read back instead of computed as myBudget - price, since the price comes off what the store
  // holds when the batch lands.
  const int incomeLeft = Prefs::getInt(keys::TotalScore);
  setTextOf(moneyText, incomeText(incomeLeft));
  setActiveIf(buySubmitPanel, false);
  setActiveIf(lockPanelOnCar, false);
  logInfo("garage: bought ", key, " for ", price, "; income left ", incomeLeft);
}

void ClickChooseScript::showStuff(int type) {
  if (ShowStuffToSelectScript* row = showStuffToSelectScript.get()) row->showStuffType(currentCarIndex, type);
}

void ClickChooseScript::showLightsToSelect() { showStuff(ShowStuffToSelectScript::kLights); }
void ClickChooseScript::showTiresToSelect() { showStuff(ShowStuffToSelectScript::kTires); }
void ClickChooseScript::showBullbarsToSelect() { showStuff(ShowStuffToSelectScript::kBullbars); }
void ClickChooseScript::showOtherToSelect() { showStuff(ShowStuffToSelectScript::kExtra); }

void ClickChooseScript::GoToSelectTypeGame() { gameObject().engine().loadScene(scene::GameMode); }

void ClickChooseScript::showIncome() { setTextOf(moneyText, incomeText(myBudget)); }

}  // namespace bl
