/*
 * Finds a component on the car's body by type and switches it off, or sets its drag in the rigid
 * body's case.
 */
#include "race/car_parts.h"

#include "cars/check_if_car_is_moving_script.h"
#include "cars/user_input_driver.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehiclekit/ai_driver.h"
#include "platform/vehiclekit/car_drive.h"
#include "platform/vehiclekit/waypoint_progress_tracker.h"

namespace bl {

namespace {
// A missing component is skipped, so one call serves both my car and the enemies.
template <class T>
void disable(GameObject& car) {
  if (auto* c = car.getComponent<T>()) c->setEnabled(false);
}
}  // namespace

void disableVehicleController(GameObject& car) { disable<CarDrive>(car); }

void disableStuckDetection(GameObject& car) { disable<checkIfCarIsMovingScript>(car); }

// The tracker goes off too, so the target stops moving along the route.
void disableAiDriving(GameObject& car) {
  disable<AiDriver>(car);
  disable<WaypointProgressTracker>(car);
}

void disableUserInput(GameObject& car) { disable<UserInputDriver>(car); }

void setCarDrag(GameObject& car, float drag) {
  if (auto* body = car.getComponent<Rigidbody>()) body->setDrag(drag);
}

}  // namespace bl
