/*
 * Times how long a racing car stands, is stuck or is off the road, one physics step at a time.
 * Each step finds the car's place along the road edges, then feeds three conditions through
 * advance(), which grows or clears the running spell and keeps the longest. When the car is not
 * racing the step ends early, so running spells keep their values.
 */
#include "cars/car_watch.h"

#include <cmath>

#include "cars/vehicle_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehiclekit/road_edges.h"

namespace bl {

void CarWatch::start() {
  controller_ = gameObject().getComponent<VehicleController>();
  body_ = gameObject().getComponent<Rigidbody>();
  if (!road) road = gameObject().engine().firstComponentOfType<RoadEdges>();
}

// The longest spells are kept. Clearing seated_ makes the next road lookup pass NAN instead of the
// old along_.
void CarWatch::restartSpells() {
  slow_ = Spell{};
  offRoad_ = Spell{};
  stuck_ = Spell{};
  seated_ = false;
}

void CarWatch::advance(Spell& now, Spell& longest, bool on, double time, float dt) {
  if (!on) {
    now = Spell{};
    return;
  }
  // Zero seconds marks a spell not yet begun, so time and place are taken on its first step.
  if (now.seconds == 0.0f) {
    now.from = time;
    now.where = transform().position();
  }
  now.seconds += dt;
  if (now.seconds > longest.seconds) longest = now;
}

void CarWatch::fixedUpdate() {
  const VehicleController* controller = controller_.get();
  const Rigidbody* body = body_.get();
  racing_ = controller && body && controller->ready() && controller->enabled();
  if (!racing_) return;
  const double time = Time::time();
  const float dt = Time::fixedDeltaTime();
  if (const RoadEdges* edges = road.get(); edges && edges->length() > 0.0f) {
    const RoadEdges::Place p = edges->locate(transform().position(), seated_ ? along_ : NAN);
    along_ = p.along;
    seated_ = true;
    outside_ = p.outside;
  }
  // Taken before advance() changes the spells, so each message below is logged only on the step a
  // spell begins.
  const bool wasOff = offRoad_.seconds > 0.0f, wasSlow = slow_.seconds > 0.0f;
  const bool standing = glm::length(body->velocity()) < kSlowSpeed;
  advance(slow_, longestSlow_, standing, time, dt);
  // Held on the brake button's light press (no throttle, a tenth of brake), it
  // stands by its driver's choice; standing any other way it is stuck.
  const bool heldOnTheBrake = controller->AccelInput() == 0.0f && controller->BrakeInput() > 0.0f &&
                              controller->BrakeInput() <= 0.5f;
  // A brake input of 0.1 with no throttle clears stuck_, while 0.8 lets it run.
  advance(stuck_, longestStuck_, standing && !heldOnTheBrake, time, dt);
  advance(offRoad_, longestOffRoad_, outside_ > 0.0f, time, dt);
  if (!wasOff && offRoad_.seconds > 0.0f)
    logDiag("'", gameObject().name(), "' off the road at ", int(along_), " m: ", outside_, " m out at ",
            glm::length(body->velocity()), " m/s");
  if (!wasSlow && slow_.seconds > 0.0f)
    logDiag("'", gameObject().name(), "' standing at ", int(along_), " m, ", outside_, " m beyond the edge");
}

}  // namespace bl
