#include "cars/check_if_car_is_moving_script.h"

#include "cars/vehicle_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/vehiclekit/ai_driver.h"

namespace bl {

void checkIfCarIsMovingScript::start() {
  if (gameObject().compareTag("Player")) isEnemy = true;
  startSequence(setScriptEnabledToStart());
}

Sequence checkIfCarIsMovingScript::setScriptEnabledToStart() {
  prevPos = transform().position();
  co_await waitSeconds(kSettleSeconds);
  ifIActiveDAndEnabled = true;
  // The schedule starts now: a race reached through the menus begins long after
  // the application did, and a schedule fixed to the application clock would
  // then fire a burst of checks in consecutive steps.
  nextActionTime = static_cast<float>(Time::time()) + period;
}

void checkIfCarIsMovingScript::fixedUpdate() {
  if (!ifIActiveDAndEnabled) return;
  if (Time::time() > nextActionTime) {
    nextActionTime += period;
    CheckPositionOfCar();
  }
}

void checkIfCarIsMovingScript::CheckPositionOfCar() {
  currentPos = transform().position();
  const glm::vec3 moved = currentPos - prevPos;
  if (glm::dot(moved, moved) < kStuckDistanceSquared) moveMyCar();
  if (glm::dot(transform().up(), glm::vec3(0.0f, -1.0f, 0.0f)) > 0.0f) rotateMyCar();
  prevPos = currentPos;
}

namespace {
// The car's own up for the lift, except when that points into the ground (a car
// on its back would be pushed through the road): then straight up.
glm::vec3 liftDirection(const Transform& tr) {
  const glm::vec3 up = tr.up();
  return up.y >= 0.0f ? up : glm::vec3(0.0f, 1.0f, 0.0f);
}
}  // namespace

void checkIfCarIsMovingScript::moveMyCar() {
  logDiag("stuck recovery: '", gameObject().name(), "' moved on");
  const float t = Time::deltaTime();
  Transform& tr = transform();
  tr.rotateAround(tr.position(), {0.0f, 1.0f, 0.0f}, 800.0f * t);
  tr.setPosition(tr.position() + liftDirection(tr) * (80.0f * t));
  tr.setPosition(tr.position() - tr.forward() * (80.0f * t));

  auto* controller = gameObject().getComponent<VehicleController>();
  if (controller && !controller->enabled()) controller->setEnabled(true);
  if (!isEnemy) return;
  auto* ai = gameObject().getComponent<AiDriver>();
  if (!ai) return;
  if ((!ai->enabled() || !ai->m_Driving) && controller) controller->setEnabled(true);
  if (!ai->m_Driving) ai->m_Driving = true;
}

void checkIfCarIsMovingScript::rotateMyCar() {
  logDiag("stuck recovery: '", gameObject().name(), "' set upright");
  const float t = Time::deltaTime();
  Transform& tr = transform();
  tr.setPosition(tr.position() + liftDirection(tr) * (120.0f * t));
  const glm::vec3 e = tr.eulerAngles();
  tr.setEulerAngles({e.x, e.y, 0.0f});
}

}  // namespace bl
