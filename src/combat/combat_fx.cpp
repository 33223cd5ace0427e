/*
 * Keeps the registered CombatFx in one static handle; emit() looks it up, moves that kind's shared
 * particle system to the spot and emits there, so successive calls reuse one transform.
 */
#include "combat/combat_fx.h"

#include "platform/core/application.h"
#include "platform/core/transform.h"

namespace bl {

namespace {
Ref<CombatFx>& live() {
  static Ref<CombatFx> r;
  return r;
}
}  // namespace

CombatFx* CombatFx::current() { return live().get(); }

void CombatFx::onEnable() { live() = this; }

void CombatFx::onDisable() {
  // Only the registered instance clears the handle, because another one may have registered since.
  if (live().get() == this) live() = Ref<CombatFx>();
}

void CombatFx::emit(Fx kind, glm::vec3 position, int count, glm::vec3 direction) {
  CombatFx* fx = current();
  if (!fx || count <= 0 || Application::headless()) return;  // nothing draws them
  ParticleSystem* pool = fx->pools[static_cast<size_t>(kind)].get();
  if (!pool) return;
  Transform& t = pool->transform();
  t.setPosition(position);
  // A near-zero direction cannot be normalized, so the pool keeps its previous rotation.
  if (glm::dot(direction, direction) > 1e-8f) t.setRotation(lookRotation(glm::normalize(direction)));
  pool->emit(count);
}

void flashMuzzle(ParticleSystem* flash, int particles) {
  if (flash) flash->emit(particles);
}

}  // namespace bl
