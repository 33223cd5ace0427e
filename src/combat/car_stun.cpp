/*
 * Takes a car's control away and gives it back from a sequence running on that car. stun() checks
 * that the matching driver part exists, finds or adds the CarStun and starts stunFor(), which
 * stamps both ends of the stun on the hit record.
 */
#include "combat/car_stun.h"

#include "cars/vehicle_controller.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/vehiclekit/ai_driver.h"

namespace bl {

bool CarStun::stun(GameObject& car, bool carAi, float seconds, CombatRecord::HitId hit) {
  if (carAi ? !car.getComponent<AiDriver>() : !car.getComponent<VehicleController>()) {
    logDiag("stun: '", car.name(), "' has no ", carAi ? "AI driver" : "vehicle controller");
    return false;
  }
  CarStun* s = car.getComponent<CarStun>();
  if (!s) s = &car.addComponent<CarStun>();
  return s->startSequence(s->stunFor(carAi, seconds, hit)) != 0;
}

void CarStun::start() { CombatRecord::recordCar(gameObject()); }

Sequence CarStun::stunFor(bool carAi, float seconds, CombatRecord::HitId hit) {
  GameObject& car = gameObject();
  CombatRecord::recordStunStart(hit, Time::time());
  if (carAi) {
    if (auto* ai = car.getComponent<AiDriver>()) ai->m_Driving = false;
  } else if (auto* vc = car.getComponent<VehicleController>()) {
    vc->setEnabled(false);
  }
  co_await waitSeconds(seconds);
  if (carAi) {
    // The part is looked up again because it may have been removed during the wait, when a pointer
    // kept from before would dangle.
    if (auto* ai = car.getComponent<AiDriver>()) ai->m_Driving = true;
  } else if (auto* vc = car.getComponent<VehicleController>()) {
    vc->setEnabled(true);
  }
  CombatRecord::recordStunEnd(hit, Time::time());
}

}  // namespace bl
