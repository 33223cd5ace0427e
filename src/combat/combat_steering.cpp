#include "combat/combat_steering.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/combat_common.h"
#include "combat/hit_sphere_script.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/vehiclekit/ai_driver.h"
#include "platform/vehiclekit/autopilot.h"

namespace bl {

namespace {
constexpr std::string_view kAwardBoxTag = "Award";

/// Where the standing award boxes are, worked out once a physics step for
/// every car: a box stands deep in the scene tree, so its world position costs
/// a walk up the tree, and four cars asked for it each step. Boxes are shown and
/// hidden only by timed sequences and trigger hooks, never in the physics-step
/// calls, so one step's list holds for all of its cars.
struct StandingBoxes {
  const Engine* engine = nullptr;
  uint64_t step = ~0ull;
  std::vector<Ref<GameObject>> boxes;  // a box removed since ends the list's use
  std::vector<glm::vec3> positions;
};

const std::vector<glm::vec3>& standingBoxPositions() {
  static StandingBoxes list;
  const Engine& engine = Engine::current();
  bool fresh = list.engine == &engine && list.step == engine.physicsStepCount();
  for (const Ref<GameObject>& box : list.boxes) fresh = fresh && box.alive();
  if (fresh) return list.positions;
  list.engine = &engine;
  list.step = engine.physicsStepCount();
  list.boxes.clear();
  list.positions.clear();
  for (GameObject* box : findAllWithTag(kAwardBoxTag)) {
    list.boxes.emplace_back(box);
    list.positions.push_back(box->transform().position());
  }
  return list.positions;
}
}  // namespace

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

float CombatSteering::boxOffset() const {
  const std::vector<glm::vec3>& boxes = standingBoxPositions();
  boxesSeen_.resize(boxes.size());
  transform().inverseTransformPoints(boxes.data(), boxesSeen_.data(), boxes.size());
  float side = 0.0f, least = kBoxSide;
  for (const glm::vec3& local : boxesSeen_) {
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
