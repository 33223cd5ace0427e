#include "combat/combat_steering.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/combat_common.h"
#include "combat/hit_sphere_script.h"
#include "combat/picked_random_award_script.h"
#include "combat/re_activate_award_objects_script.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/vehiclekit/ai_driver.h"
#include "platform/vehiclekit/autopilot.h"

namespace bl {

namespace {

/// Every award box of the race with its place, found once: boxes never move
/// (a caught one is only hidden until its group shows again), and a box
/// stands deep in the scene tree, so its world position costs a walk up the
/// tree that four cars would pay every step.
struct RaceBoxes {
  const Engine* engine = nullptr;
  std::vector<Ref<GameObject>> boxes;
  std::vector<glm::vec3> positions;
};

const RaceBoxes& raceBoxes() {
  static RaceBoxes list;
  const Engine& engine = Engine::current();
  bool fresh = list.engine == &engine;
  for (const Ref<GameObject>& box : list.boxes) fresh = fresh && box.alive();
  if (fresh) return list;
  list.engine = &engine;
  list.boxes.clear();
  list.positions.clear();
  for (GameObject* o : engine.allObjects())
    if (auto* group = o->getComponent<ReActivateAwardObjectsScript>())
      for (const Ref<GameObject>& box : {group->award1, group->award2, group->award3, group->award4})
        if (GameObject* b = box.get()) {
          list.boxes.push_back(box);
          list.positions.push_back(b->transform().position());
        }
  return list;
}

}  // namespace

void CombatSteering::fixedUpdate() {
  // A driver's line moves over metres in a second: a fresh look ten times a
  // second is plenty, and a look over every box of the race is not free.
  const double now = Time::time();
  if (now < nextLook_) return;
  nextLook_ = now + kLookInterval;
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
  const RaceBoxes& race = raceBoxes();
  boxesSeen_.resize(race.positions.size());
  transform().inverseTransformPoints(race.positions.data(), boxesSeen_.data(), race.positions.size());
  const bool wants = wantsAward();
  float side = 0.0f, least = kBoxSide;
  for (size_t i = 0; i < boxesSeen_.size(); ++i) {
    const glm::vec3& local = boxesSeen_[i];
    if (local.z < kBoxLookNear || local.z > kBoxLookAhead || std::fabs(local.x) >= least) continue;
    // Wanting an award: a box still standing; armed already: the gap one left.
    const GameObject* box = race.boxes[i].get();
    if (!box || box->activeInHierarchy() != wants) continue;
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
