#include "combat/combat_steering.h"

#include <algorithm>
#include <cmath>

#include "combat/combat_common.h"
#include "combat/hit_sphere_script.h"
#include "combat/picked_random_award_script.h"
#include "combat/re_activate_award_objects_script.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/vehiclekit/ai_driver.h"
#include "platform/vehiclekit/autopilot.h"

namespace bl {

void CombatSteering::fixedUpdate() {
  float side = isEnemyCar(&gameObject()) ? ramOffset() : 0.0f;
  if (side == 0.0f) side = boxOffset();
  ask(std::clamp(side, -kMaxSwerve, kMaxSwerve));
}

float CombatSteering::ramOffset() const {
  const GameObject& self = gameObject();
  const GameObject* ball = self.child(HitSphereScript::kSphereChild);
  if (!ball || !ball->activeInHierarchy()) return 0.0f;
  const Transform& me = transform();
  float side = 0.0f, nearest = kAlongsideSide;
  for (GameObject* other : raceCars()) {
    if (other == &self) continue;
    const glm::vec3 local = me.inverseTransformPoint(other->transform().position());
    if (std::fabs(local.z) > kAlongsideAhead || std::fabs(local.x) >= nearest) continue;
    nearest = std::fabs(local.x);
    side = local.x;
  }
  return side;
}

bool CombatSteering::wantsAward() const {
  const auto* award = gameObject().getComponent<PickedRandomAwardScript>();
  if (!award || award->shownAward() < 0) return true;
  const float left = award->secondsLeft();
  return left >= 0.0f && left < kAwardNearlyOver;
}

float CombatSteering::boxOffset() const {
  if (!boxesFound_) {
    // The boxes stay for the race (caught ones are only hidden): look them up once.
    for (GameObject* o : gameObject().engine().allObjects())
      if (auto* group = o->getComponent<ReActivateAwardObjectsScript>())
        for (const Ref<GameObject>& box : {group->award1, group->award2, group->award3, group->award4})
          if (box) boxes_.push_back(box);
    boxesFound_ = true;
  }
  const bool wants = wantsAward();
  const Transform& me = transform();
  float side = 0.0f, least = kBoxSide;
  for (const Ref<GameObject>& ref : boxes_) {
    GameObject* box = ref.get();
    // Wanting an award: a box still standing; armed already: the gap one left.
    if (!box || box->activeInHierarchy() != wants) continue;
    const glm::vec3 local = me.inverseTransformPoint(box->transform().position());
    if (local.z < kBoxLookNear || local.z > kBoxLookAhead || std::fabs(local.x) >= least) continue;
    least = std::fabs(local.x);
    side = local.x;
  }
  return side;
}

void CombatSteering::ask(float metres) {
  if (metres == swerve_) return;
  swerve_ = metres;
  if (auto* ai = gameObject().getComponent<AiDriver>()) ai->m_SwerveOffset = metres;
  if (auto* pilot = gameObject().getComponent<Autopilot>()) pilot->swerveOffset = metres;
}

}  // namespace bl
