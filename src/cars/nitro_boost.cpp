/*
 * Pushes a car forward and lifts its speed cap by the speed that push adds, up to a fixed limit.
 */
#include "cars/nitro_boost.h"

#include <algorithm>

#include "cars/vehicle_controller.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"

namespace bl {

bool applyNitroBoost(GameObject& car) {
  auto* body = car.getComponent<Rigidbody>();
  if (!body) return false;
  body->addForce(car.transform().forward() * kNitroBoostForce, ForceMode::Force);
  // For a 1000 kg car and a 0.02 s step the push adds 20 m/s, so the cap rises by 6.
  if (auto* controller = car.getComponent<VehicleController>())
    controller->raiseSpeedCap(std::min(kNitroBoostForce * Time::fixedDeltaTime() / body->mass(), kNitroCapRise),
                              kNitroCapSettleSeconds);
  return true;
}

}  // namespace bl
