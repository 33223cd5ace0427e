/*
 * Builds the enemy car for one start place: the place's name gives an enemy number, the number
 * selects the drawn model, and the matching template makes the body. setAttachment then gives the
 * car its circuit, pace and random stream number before dressing it. The model numbers must be
 * drawn before the place is activated, since start() reads them once.
 */
#include "cars/enemy_cars_bodies_script.h"

#include "cars/car_dressing.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/vehiclekit/ai_driver.h"
#include "platform/vehiclekit/waypoint_progress_tracker.h"
#include "shared/difficulty.h"
#include "cars/create_random_num_script.h"

namespace bl {

namespace {
// The random dressing of each enemy car, one stream per enemy number.
constexpr std::string_view kDressingPurpose = "enemy-dressing";
}  // namespace

int EnemyCarsBodiesScript::placeNumber(std::string_view placeName) {
  for (size_t i = 0; i < kPlaceNames.size(); ++i)
    if (placeName == kPlaceNames[i]) return static_cast<int>(i) + 1;
  return 0;
}

void EnemyCarsBodiesScript::start() {
  const std::string& name = gameObject().name();
  switch (placeNumber(name)) {
    case 1: body_rnd = CreateRandomNumScript::num1; break;
    case 2: body_rnd = CreateRandomNumScript::num2; break;
    case 3: body_rnd = CreateRandomNumScript::num3; break;
    // Any other name keeps the body_rnd already set, 0 unless changed.
    default: break;
  }

  const glm::vec3 pos = transform().position();
  const glm::quat rot = transform().rotation();
  logDiag("enemy place ", name, " at height ", pos.y, " takes model ", body_rnd);

  const CarTemplate* make = templateOf(enemyCarTemplates, body_rnd);
  if (!make) {
    logDiag("no enemy car for model ", body_rnd);
    return;
  }
  GameObject& body = (*make)();
  body.transform().setPositionAndRotation(pos, rot);
  body.setParent(&gameObject(), true);
  setAttachment(body);
}

void EnemyCarsBodiesScript::setAttachment(GameObject& body) {
  enemyCar = body;
  const int enemyNumber = placeNumber(gameObject().name());
  // The enemy number is part of the seed, so the three cars do not share one sequence of draws.
  Random random(kDressingPurpose, static_cast<uint32_t>(enemyNumber));
  if (auto* tracker = body.getComponent<WaypointProgressTracker>()) tracker->circuit = WayProgressObject;
  if (auto* ai = body.getComponent<AiDriver>()) {
    ai->m_PaceScale = aiPace * difficulty::currentRow().pace;
    ai->randomOwner = static_cast<uint32_t>(enemyNumber);
  }
  CarDressing d;
  // Light and bullbar draws can give 0 for none, so a light of 8 keeps variant 7; tire has no such
  // value. All four draws come from one stream, so their order affects the result.
  d.light = random.range(0, 8);
  d.tire = random.range(0, 5);
  d.bullbar = random.range(0, 5);
  d.others = random.range(0, 1);
  dressCarBody(body, d);
  logDiag("enemy ", body.name(), " has ", body.getComponents<AudioSource>().size(), " audio sources");
  startSequence(checkDisableAudios(Ref<GameObject>(body)));
}

}  // namespace bl
