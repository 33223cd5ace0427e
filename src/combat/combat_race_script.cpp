/*
 * Assigns the static members of four weapon scripts directly and touches no instance, so it needs
 * no weapon to exist in the scene.
 */
#include "combat/combat_race_script.h"

#include "combat/bullet_create_script.h"
#include "combat/right_rocket_create_script.h"
#include "combat/rocket_create_script.h"

namespace bl {

void CombatRaceScript::resetRaceStatics() {
  LockTargetScript::target = Ref<GameObject>();
  RightRocketCreateScript::target = Ref<GameObject>();
  BulletCreateScript::shooterCarIsMy = false;
  RocketCreateScript::shooterCarIsMy = false;
  RightRocketCreateScript::shooterCarIsMy = false;
}

}  // namespace bl
