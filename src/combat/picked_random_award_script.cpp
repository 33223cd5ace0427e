/*
 * Runs a car's awards from the caught box to the end of the award. The physics step consumes the
 * box flag and either selects at once or first clears what is running; the selection then
 * continues as sequences that wait, show the drawn object and, if it is timed, hide it later.
 * Timed awards and an enemy's nitro end in deactivateAwarded, which marks the car ready and
 * switches the behaviour off, so a later box has to enable it again.
 */
#include "combat/picked_random_award_script.h"

#include <algorithm>

#include "cars/nitro_boost.h"
#include "cars/nitro_my_car_script.h"
#include "cars/racer_index.h"
#include "combat/camera_shake_animation.h"
#include "combat/combat_common.h"
#include "combat/combat_record.h"
#include "combat/hit_sphere_script.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"

namespace bl {

namespace {
// Each car's awards and its enemy nitro timing.
constexpr std::string_view kAwardPurpose = "award-draw";
}  // namespace

void PickedRandomAwardScript::start() {
  rnd = Random(kAwardPurpose, static_cast<uint32_t>(racerIndex(gameObject())));
  noise1 = gameObject().getComponent<AudioSource>(0);
  shootPoint = findWithTag("ShootPoint");
  if (bl::isMyCar(&gameObject())) {
    isMyCar = true;
    cameraCube = findWithTag("CameraCubes");
    nitroObject = findObject("NitroObject");
    if (!nitroObject) {
      // The nitro panel starts hidden, and finds skip inactive objects.
      for (GameObject* o : gameObject().engine().allObjects())
        if (o->name() == "NitroObject") {
          nitroObject = o;
          break;
        }
    }
  }
}

void PickedRandomAwardScript::fixedUpdate() {
  if (!caughtBoxWaiting) return;
  if (!readyToGetNewAward) {
    // This path clears the box flag and selects by itself; falling through would start a second
    // selection.
    deactivateCurrentAwarded();
    return;
  }
  caughtBoxWaiting = false;
  readyToGetNewAward = false;
  logDiag("'", gameObject().name(), "' picks an award");
  selectAnAward();
}

void PickedRandomAwardScript::deactivateCurrentAwarded() {
  // Each call marks the car ready, so readyToGetNewAward has to be cleared after this loop, not
  // before it.
  for (int i = 0; i < static_cast<int>(awards.size()); ++i) deactivateAwarded(i);
  // Must come before selectAnAward, whose new sequence it would otherwise stop too. It also drops
  // the old timer: a sphere started at 100 s and replaced by another at 120 s would otherwise be
  // hidden at 130 s.
  stopAllSequences();
  caughtBoxWaiting = false;
  readyToGetNewAward = false;
  logDiag("'", gameObject().name(), "' award replaced");
  selectAnAward();
}

void PickedRandomAwardScript::setAimMark(bool on) {
  GameObject* mark = shootPoint.get();
  if (Image* img = mark ? mark->getComponent<Image>() : nullptr) img->setEnabled(on);
}

void PickedRandomAwardScript::stopCameraShake() {
  GameObject* cube = cameraCube.get();
  if (auto* shake = cube ? cube->getComponent<CameraShakeAnimation>() : nullptr) shake->setEnabled(false);
}

void PickedRandomAwardScript::selectAnAward() {
  logDiag("'", gameObject().name(), "' selects an award");
  if (isMyCar) {
    GameObject* mark = shootPoint.get();
    Image* img = mark ? mark->getComponent<Image>() : nullptr;
    if (img && mark->activeInHierarchy() && img->enabled()) img->setEnabled(false);
    stopCameraShake();
  }
  startSequence(showAnAward());
}

Sequence PickedRandomAwardScript::showAnAward() {
  if (awards.empty()) co_return;
  int index = rnd.range(0, static_cast<int>(awards.size()) - 1);
  co_await waitSeconds(0.1f);
  if (GameObject* o = awards[static_cast<size_t>(index)].get()) o->setActive(true);
  itemNumber = index;
  CombatRecord::recordAward(gameObject(), index, Time::time());
  switch (index) {
    case kForwardWeaponA: activeGun(0); break;
    case kForwardWeaponB:
      if (isMyCar) setAimMark(true);
      activeGun(1);
      break;
    case kSideRockets: activeGun(2); break;
    case kSphere:
      if (auto* sphere = gameObject().getComponent<HitSphereScript>()) sphere->setEnabled(true);
      activeGun(3);
      break;
    case kNitro: enableNitroForTheCar(gameObject()); break;
    default: break;
  }
}

void PickedRandomAwardScript::activeGun(int i) { startSequence(CounterToDisappearGun(i)); }

Sequence PickedRandomAwardScript::CounterToDisappearGun(int i) {
  if (i == kSideRockets) co_return;
  // These two fields only feed secondsLeft; the wait below does the timing. Started at 12 s with
  // 30 s to run, timedUntil_ is 42, and at 20 s secondsLeft gives 22.
  timedIndex_ = i;
  timedUntil_ = Time::time() + timeToDestroy;
  co_await waitSeconds(timeToDestroy);
  if (i == kSphere)
    if (auto* sphere = gameObject().getComponent<HitSphereScript>()) sphere->setEnabled(false);
  if (isMyCar) stopCameraShake();
  deactivateAwarded(i);
}

// An index outside the list or an empty reference hides nothing, yet the car still becomes ready
// and the behaviour still switches off.
void PickedRandomAwardScript::deactivateAwarded(int i) {
  if (i >= 0 && i < static_cast<int>(awards.size()))
    if (GameObject* o = awards[static_cast<size_t>(i)].get()) o->setActive(false);
  if (i == kForwardWeaponB && shootPoint && bl::isMyCar(&gameObject())) setAimMark(false);
  if (i == timedIndex_) timedIndex_ = -1;
  readyToGetNewAward = true;
  setEnabled(false);
}

void PickedRandomAwardScript::enableNitroForTheCar(GameObject& theCar) {
  readyToGetNewAward = true;
  if (!isMyCar) {
    startSequence(randomlyTurnNitroForEnemy());
    return;
  }
  logDiag("my car gets nitro");
  if (GameObject* panel = nitroObject.get()) {
    panel->setActive(true);
    if (auto* nitro = panel->getComponent<NitroMyCarScript>()) nitro->showNitroPanel(theCar);
  }
}

// The pauses come from the same random stream as the award draw, so adding or removing a draw here
// changes which awards this car gets later. With pauses of 2 s and 4 s the boosts come at 2 s and
// 6 s, and the award ends with the second.
Sequence PickedRandomAwardScript::randomlyTurnNitroForEnemy() {
  logDiag("'", gameObject().name(), "' nitro: two boosts");
  co_await waitSeconds(static_cast<float>(rnd.range(1, 3)));
  applyNitroBoost(gameObject());
  playGated(noise1.get());
  co_await waitSeconds(static_cast<float>(rnd.range(2, 5)));
  applyNitroBoost(gameObject());
  playGated(noise1.get());
  deactivateAwarded(kNitro);
}

int PickedRandomAwardScript::shownAward() const {
  for (int i = 0; i < static_cast<int>(awards.size()); ++i)
    if (GameObject* o = awards[static_cast<size_t>(i)].get(); o && o->activeSelf()) return i;
  return -1;
}

float PickedRandomAwardScript::secondsLeft() const {
  if (timedIndex_ < 0 || timedIndex_ != shownAward()) return -1.0f;
  // Clamped because a negative result means untimed: at 42.01 s, with the end at 42, the answer is
  // 0.
  return static_cast<float>(std::max(0.0, timedUntil_ - Time::time()));
}

}  // namespace bl
