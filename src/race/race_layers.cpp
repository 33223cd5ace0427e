/*
 * Gives the tracker layer a mask holding only its own bit: 1u << 2 is 4.
 */
#include "race/race_layers.h"

#include "platform/physics/physics_world.h"

namespace bl {

void applyRaceLayers(PhysicsWorld& world) { world.setLayerCollisionMask(kTrackerLayer, 1u << kTrackerLayer); }

}  // namespace bl
