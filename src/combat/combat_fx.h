#pragma once
/// CombatFx: the race's shared effect pools. Tracers, trails, sparks, fire and
/// smoke of every weapon go into five particle systems, so a fight costs five
/// draw calls however many bullets and rockets fly. Behaviours call
/// CombatFx::emit(); without pools in the scene (tests, a ground without them)
/// it does nothing.
#include <array>
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/render/particle_system.h"

namespace bl {

enum class Fx { Tracer, Trail, Spark, Fire, Smoke, Count };

class CombatFx : public Behaviour {
 public:
  /// One world-space particle system per Fx kind (set by the scene).
  std::array<Ref<ParticleSystem>, static_cast<size_t>(Fx::Count)> pools;

  /// Emits `count` particles of `kind` at `position`, flying along `direction`
  /// (the pool's own speed and spread).
  static void emit(Fx kind, glm::vec3 position, int count, glm::vec3 direction = {0, 1, 0});
  /// The pools of the scene running now, or nullptr.
  static CombatFx* current();

 protected:
  void onEnable() override;
  void onDisable() override;
};

/// Plays a short burst on a weapon's muzzle flash (nothing when unset).
void flashMuzzle(ParticleSystem* flash, int particles = 6);

}  // namespace bl
