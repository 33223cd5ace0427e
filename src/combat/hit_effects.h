#pragma once
/// The marks of a rocket hit on a car: a copy of the rocket's HitMuzzle and of
/// its HitParticle at the hit car, riding on it, each played; the rocket's
/// explosion removes them. A burst of fire, sparks and smoke goes into the
/// shared pools as well, so the blast is seen after the copies are gone.
#include "combat/object_template.h"
#include "platform/core/handle.h"

namespace bl {

/// Makes the two copies on `car` (either template may be empty).
void spawnHitEffects(const ObjectTemplate& hitMuzzle, const ObjectTemplate& hitParticle, GameObject& car,
                     Ref<GameObject>& muzzleCopy, Ref<GameObject>& particleCopy);
/// Removes both copies; false when there were none.
bool removeHitEffects(Ref<GameObject>& muzzleCopy, Ref<GameObject>& particleCopy);
/// The blast of an exploding rocket at `position` in the shared pools.
void explosionBurst(glm::vec3 position);

}  // namespace bl
