/*
 * Scales each turn by the frame's delta time, so a 0.02 s frame turns 1.8 degrees.
 */
#include "cars/autocontroller_new.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace bl {

void AutocontrollerNew::update() { transform().rotate({90.0f * Time::deltaTime(), 0.0f, 0.0f}, Space::Self); }

}  // namespace bl
