/*
 * Turns taps on the attachment images into shown or hidden children of the car on show and into
 * saved preferences, and decides whether that car may be raced. The select calls look the car up
 * afresh by its active state, so they also dress a locked car. The start path goes from
 * setCarStatusSelected through keepCarOnShow, which checks ownership with getSelectedCarIndex. A
 * refusal leaves its text in lockedShown_ and its timer in pendingHide_, both shared with the
 * sequence that closes the message.
 */
#include "garage/stuff_selected_script.h"

#include "frontend/click_events_script.h"
#include "garage/click_choose_script.h"
#include "frontend/scene_index.h"
#include "shared/store_keys.h"
#include "garage/garage_car_dressing.h"
#include "garage/garage_texts.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/prefs.h"

namespace bl {

using garage::setActiveIf;

void StuffSelectedScript::start() {
  if (GameObject* o = clickEventsObject.get()) clickEventsScript = o->getComponent<ClickEventsScript>();
}

GameObject* StuffSelectedScript::getSelectedCar() const {
  GameObject* cars = ParentOfAllCars.get();
  if (!cars) return nullptr;
  GameObject* shown = nullptr;
  for (GameObject* car : cars->children())
    if (car->activeInHierarchy()) shown = car;
  return shown;
}

int StuffSelectedScript::getSelectedCarIndex() const {
  GameObject* cars = ParentOfAllCars.get();
  if (!cars) return -1;
  int result = -1;
  const int n = std::min(cars->childCount(), static_cast<int>(carNames.size()));
  for (int i = 0; i < n; ++i) {
    if (!cars->child(i)->activeInHierarchy()) continue;
    // Model 0 counts as owned without a stored key; the others need the value 1. If only car 2 is
    // active and its key reads 0, the result stays -1.
    if (i == 0 || Prefs::getInt(carNames[static_cast<size_t>(i)]) == 1) result = i;
  }
  return result;
}

void StuffSelectedScript::selectInGroup(int groupIndex, int k, const char* key, const char* what) {
  GameObject* car = getSelectedCar();
  if (!car) return;
  GameObject* group = car->child(groupIndex);
  if (!group) {
    logWarning("garage car ", car->name(), " has no ", what, " group");
    return;
  }
  // With three variants and k = 2, children 0 and 2 are hidden, child 1 is shown and 2 is stored.
  // The store happens inside the loop, so an empty group leaves the saved value alone even for k =
  // 0.
  for (int i = 0; i < group->childCount(); ++i) {
    GameObject* variant = group->child(i);
    if (k == 0) {
      variant->setActive(false);
      Prefs::setInt(key, 0);
    } else if (i + 1 == k) {
      variant->setActive(true);
      Prefs::setInt(key, k);
    } else {
      variant->setActive(false);
    }
  }
}

void StuffSelectedScript::selectALight(int k) {
  selectInGroup(garagelayout::kLights, k, keys::SelectedLight, "lights");
  logDiag("garage: light ", k, " on ", getSelectedCar() ? getSelectedCar()->name() : "no car");
}

void StuffSelectedScript::selectABullbar(int k) {
  selectInGroup(garagelayout::kBullbars, k, keys::SelectedBullbar, "bullbars");
}

void StuffSelectedScript::selectATire(int k) {
  GameObject* car = getSelectedCar();
  if (!car) return;
  GameObject* tires = car->child(garagelayout::kTires);
  if (!tires) {
    logWarning("garage car ", car->name(), " has no tires group");
    return;
  }
  for (int i = 0; i < tires->childCount(); ++i) {
    // Here k is the child index itself, with no value for none: k = 0 shows the first set, and a k
    // outside the group hides every set and keeps the old saved choice.
    tires->child(i)->setActive(i == k);
    if (i == k) Prefs::setInt(keys::SelectedTire, k);
  }
}

void StuffSelectedScript::selectAnotherOne(int k) {
  GameObject* car = getSelectedCar();
  if (!car) return;
  if (GameObject* extra = car->child(garagelayout::kExtra)) extra->setActive(k != 0);
  Prefs::setInt(keys::SelectedOthers, k != 0 ? 1 : 0);
}

void StuffSelectedScript::selectStuff(int stuffType, int k) {
  switch (stuffType) {
    case 0: selectALight(k); break;
    case 1: selectATire(k); break;
    case 2: selectABullbar(k); break;
    case 3: selectAnotherOne(k); break;
    default: break;
  }
}

bool StuffSelectedScript::keepCarOnShow() {
  const int index = getSelectedCarIndex();
  if (index < 0) {
    logDiag("garage: the car on show is locked");
    // An earlier message's timer must stop first, or it would find the same text on the panel and
    // close the new message early.
    if (pendingHide_ != 0) stopSequence(pendingHide_);
    pendingHide_ = 0;
    lockedShown_ = kLockedMessage;
    if (ClickChooseScript* choose = clickChooseScript.get()) {
      // A price of 2000 against a score of 500 leaves 1500 missing and adds that to the message;
      // an equal score leaves 0 and opens the purchase.
      const int missing = choose->priceOfCarOnShow() - Prefs::getInt(keys::TotalScore);
      if (missing <= 0) {
        choose->lockClickedToBuyCar();  // the money is there: offer the purchase
        return false;
      }
      lockedShown_ += " " + ClickChooseScript::missingMoneyText(missing);
    }
    pendingHide_ = startSequence(showMessagePanelThatThisCarIsLocked());
    return false;
  }
  Prefs::setInt(keys::SelectedCar, index);
  logDiag("garage: car ", index, " confirmed");
  return true;
}

void StuffSelectedScript::setCarStatusSelected() {
  if (!keepCarOnShow()) return;
  if (Prefs::getInt(keys::GameMode) != 0) {
    if (ClickEventsScript* clicks = clickEventsScript.get())
      clicks->GoToChooseGameGround();
    else
      logWarning("garage: no ClickEventsScript to start the single race");
    return;
  }
  // A tournament always opens at Winter, at once.
  gameObject().engine().loadScene(scene::Winter);
}

Sequence StuffSelectedScript::showMessagePanelThatThisCarIsLocked() {
  setActiveIf(buySubmitPanel, true);
  setActiveIf(buySubmitButton, false);
  garage::setTextOf(buySubmitText, lockedShown_);
  co_await waitSeconds(timeToDestroy);
  pendingHide_ = 0;
  // A purchase prompt opened meanwhile stays up: only this message closes.
  if (garage::textOf(buySubmitText) == lockedShown_) setActiveIf(buySubmitPanel, false);
}

}  // namespace bl
