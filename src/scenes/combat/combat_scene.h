#pragma once
/// Combat in a ground scene: what a race needs beyond the cars' own award
/// objects. Called by the ground scene builder after the ground and the HUD.
///
/// - CombatRaceScript (resets the combat statics at the race start);
/// - the five shared effect pools (CombatFx);
/// - the award boxes from the ground's groups under `awardsParent`;
/// - the player's side on the HUD `controls`: the fire button (bottom right,
///   touch size, feeding "Fire1"), the award indicator under the clock, the aim
///   mark "ShootPoint" (centre), and "CameraCubes" with its shake;
/// - the layer rules: award boxes meet only cars; the drivable ground's
///   colliders go to the not-shootable layer 8 so the lock-on probe looks past them.
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "scenes/ground/ground_layout.h"

namespace bl {

struct CombatScene {
  Ref<GameObject> fireButton;
  Ref<GameObject> indicator;
  Ref<GameObject> shootPoint;
  Ref<GameObject> cameraCubes;
  Ref<GameObject> effects;
  int boxes = 0;
};

/// The five shared effect pools (tracers, rocket trails, sparks, fire, smoke)
/// under one "CombatEffects" object with its CombatFx; addCombat makes them.
GameObject& buildEffectPools(Engine& engine);

/// `ground` is the ground's root ("Ground"; its "Road" and "Terrain" tiles go to
/// layer 8); `groups` the ground's award-box groups.
CombatScene addCombat(Engine& engine, GameObject* ground, GameObject& awardsParent,
                      const std::vector<PlacedAwardBoxGroup>& groups, GameObject& controls);

}  // namespace bl
