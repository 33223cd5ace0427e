#pragma once
/// Physics layers of a race. Everything not named here stays on layer 0.
namespace bl {

class PhysicsWorld;

/// The lap tracker's box and the mover that pushes it along: they need to meet
/// only each other, and the mover's sphere, riding just above the road, would
/// otherwise be tested against the road's triangles every step.
constexpr int kTrackerLayer = 2;

/// Sets the layer rules above on `world` (idempotent).
void applyRaceLayers(PhysicsWorld& world);

}  // namespace bl
