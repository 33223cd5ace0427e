/*
 * Adds either the pointer's sideways movement or a timed slow turn to the heading, then writes it
 * as the object's rotation each frame.
 */
#include "garage/garage_turntable.h"

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"

namespace bl {

void GarageTurntable::update() {
  const float dt = gameObject().engine().deltaTime();
  const Pointer* drag = nullptr;
  for (const Pointer& p : Input::pointers())
    if (p.held) {
      drag = &p;
      break;
    }
  // Only a fresh press off the UI starts a drag, but once started it continues over buttons until
  // release.
  if (drag && (dragging_ || (drag->pressed && !Ui::hitTest(drag->pressPosition)))) {
    // The first frame of a drag only records the pointer, so the cars don't jump.
    if (dragging_) heading += (drag->position.x - lastPointerX_) * degreesPerPixel;
    lastPointerX_ = drag->position.x;
    dragging_ = true;
    idleFor_ = 0.0f;
  } else {
    dragging_ = false;
    idleFor_ += dt;
    if (idleFor_ >= resumeAfter) heading += degreesPerSecond * dt;
  }
  if (heading >= 360.0f) heading -= 360.0f;
  if (heading < 0.0f) heading += 360.0f;
  gameObject().transform().setLocalRotation(quatFromEuler({0.0f, heading, 0.0f}));
}

}  // namespace bl
