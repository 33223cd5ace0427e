#pragma once
/// The combat copies' templates: the bullet, the homing rocket, the side
/// rocket, the two hit effects and the muzzle flashes, all built in code.
///
/// Bullet: tagged "WeaponBullet" on layer 8, a body without gravity and a
///   trigger box stretched back along its flight by one physics step of travel
///   (so a fast bullet sweeps its path); no mesh: it draws as a tracer in the
///   shared effect pools. BulletExplodeScript.
/// Homing rocket: "WeaponBullet", layer 8, a light body without gravity and a
///   capsule collider; child 0 the body mesh, child 1 the glowing tail; its
///   explosion sound; RocketScript with the two hit effects.
/// Side rocket: the same look, smaller; a kinematic body with a trigger capsule,
///   so it flies through scenery on its way to its target; RightRocketScript.
#include "combat/object_template.h"
#include "platform/render/particle_system.h"

namespace bl {

ObjectTemplate bulletTemplate();
ObjectTemplate rocketTemplate();
ObjectTemplate sideRocketTemplate();
/// A flash of fire on a hit car and the sparks thrown off it.
ObjectTemplate hitMuzzleTemplate();
ObjectTemplate hitParticleTemplate();
/// A muzzle flash on `parent` at `local` (bursts only; never emits by itself).
ParticleSystem& addMuzzleFlash(GameObject& parent, glm::vec3 local, float size = 0.45f);

}  // namespace bl
