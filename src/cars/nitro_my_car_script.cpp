/*
 * A grant stores the car and refills the count; each click then tries to push that car and takes
 * one off. Clicks with nothing left return at once. The click that reaches zero starts the delayed
 * switch-off of the panel and this object.
 */
#include "cars/nitro_my_car_script.h"

#include <string>

#include "cars/nitro_boost.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "shared/race_switches.h"

namespace bl {

void NitroMyCarScript::start() {
  // A click may have run this already; the flag keeps the lookup to one time.
  if (created_) return;
  created_ = true;
  waitSecond = waitSeconds(0.5f);
  noise1 = gameObject().getComponent<AudioSource>(0);
}

void NitroMyCarScript::showCount() {
  if (Text* t = nitroNumText.get()) t->setText(std::to_string(nitroNumber));
}

void NitroMyCarScript::showNitroPanel(GameObject& carObject) {
  myCarObject = carObject;
  if (GameObject* panel = nitroNumPanel.get()) panel->setActive(true);
  nitroNumber = kBoostsPerGrant;
  showCount();
}

void NitroMyCarScript::NitroButtonClick() {
  if (nitroNumber <= 0) return;
  start();  // a press can come before the creation step has had its turn
  GameObject* car = myCarObject.get();
  if (!car || !applyNitroBoost(*car)) logDiag("nitro: no car to push");
  if (AudioSource* s = noise1.get(); s && RaceSwitches::isSoundOn) s->play();
  --nitroNumber;
  showCount();
  // The count goes 3, 2, 1, 0, so one grant gets here once.
  if (nitroNumber == 0) startSequence(disappearNitroPanel());
}

Sequence NitroMyCarScript::disappearNitroPanel() {
  co_await waitSecond;
  if (GameObject* panel = nitroNumPanel.get()) panel->setActive(false);
  gameObject().setActive(false);
}

}  // namespace bl
