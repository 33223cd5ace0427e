/*
 * Places effect copies on a hit car and fires bursts into the shared particle pools.
 * spawnHitEffects() hands the copies back through the caller's two references, which
 * removeHitEffects() later takes to destroy them.
 */
#include "combat/hit_effects.h"

#include <cmath>

#include "combat/combat_fx.h"
#include "platform/core/engine.h"
#include "platform/core/math_constants.h"
#include "platform/core/transform.h"
#include "platform/render/particle_system.h"

namespace bl {

GameObject* instantiate(const ObjectTemplate& t, glm::vec3 position, glm::quat rotation) {
  if (!t) return nullptr;
  GameObject& o = t();
  o.transform().setPositionAndRotation(position, rotation);
  return &o;
}

namespace {
// The rotation that carries the world's up axis onto the car's position vector.
glm::quat upOntoPosition(glm::vec3 p) {
  // A position near the origin has no direction to normalize, so no rotation is made. For p = (10,
  // 0, 0) the axis is (0, 0, -1) and the angle 90 degrees, which turns up onto +x.
  if (glm::dot(p, p) < 1e-8f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 up(0, 1, 0), n = glm::normalize(p);
  const glm::vec3 axis = glm::cross(up, n);
  // Rounding can carry the dot product just past 1, where acos gives NaN.
  const float c = glm::clamp(glm::dot(up, n), -1.0f, 1.0f);
  // Straight up or down leaves no cross product to use as an axis: up needs no turn, down a half
  // turn about x.
  if (glm::dot(axis, axis) < 1e-12f)
    return c > 0 ? glm::quat(1, 0, 0, 0) : glm::angleAxis(kPi, glm::vec3(1, 0, 0));
  return glm::angleAxis(std::acos(c), glm::normalize(axis));
}

GameObject* copyOn(const ObjectTemplate& t, GameObject& car) {
  glm::vec3 p = car.transform().position();
  GameObject* o = instantiate(t, p, upOntoPosition(p));
  if (!o) return nullptr;
  o->setParent(&car, true);
  for (ParticleSystem* ps : o->getComponentsInChildren<ParticleSystem>()) ps->play();
  return o;
}
}  // namespace

void spawnHitEffects(const ObjectTemplate& hitMuzzle, const ObjectTemplate& hitParticle, GameObject& car,
                     Ref<GameObject>& muzzleCopy, Ref<GameObject>& particleCopy) {
  muzzleCopy = copyOn(hitMuzzle, car);
  particleCopy = copyOn(hitParticle, car);
  explosionBurst(car.transform().position() + glm::vec3(0, 1.0f, 0));
}

bool removeHitEffects(Ref<GameObject>& muzzleCopy, Ref<GameObject>& particleCopy) {
  bool any = false;
  // Both references are cleared even if a copy is already gone, so a second call returns false.
  for (Ref<GameObject>* r : {&muzzleCopy, &particleCopy}) {
    if (GameObject* o = r->get()) {
      destroy(*o);
      any = true;
    }
    *r = Ref<GameObject>();
  }
  return any;
}

void explosionBurst(glm::vec3 position) {
  CombatFx::emit(Fx::Fire, position, 10);
  CombatFx::emit(Fx::Spark, position, 14);
  CombatFx::emit(Fx::Smoke, position, 6);
}

}  // namespace bl
