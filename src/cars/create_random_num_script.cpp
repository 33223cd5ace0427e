/*
 * Draws three enemy models, stores them in static members, then switches on the enemy places one
 * after another. The numbers are set before the sequence starts because a place's body builder
 * reads its own when it is activated.
 */
#include "cars/create_random_num_script.h"

#include <algorithm>

#include "cars/car_catalogue.h"
#include "cars/selected_car.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace bl {

namespace {
// The three enemy models of a race.
constexpr std::string_view kEnemyModelsPurpose = "enemy-models";
}  // namespace

static_assert(kCarModelCount >= 4, "three enemies of models other than mine need four models");

std::array<int, 3> CreateRandomNumScript::drawEnemyModels(Random& random, int selectedCar) {
  // Rejection sampling ends: at most one of the models is excluded.
  std::array<int, 3> drawn{};
  int count = 0;
  while (count < 3) {
    int model = random.range(0, kCarModelCount - 1);
    // Only the first `count` entries are searched: the unfilled ones hold 0 and would wrongly
    // reject model 0. With model 2 selected, draws of 2, 0, 0, 4, 1 give 0, 4, 1.
    if (model == selectedCar || std::find(drawn.begin(), drawn.begin() + count, model) != drawn.begin() + count)
      continue;
    drawn[count++] = model;
  }
  return drawn;
}

void CreateRandomNumScript::start() {
  Random random(kEnemyModelsPurpose);
  auto models = drawEnemyModels(random, selectedCarModel());
  num1 = models[0];
  num2 = models[1];
  num3 = models[2];
  logDiag("enemy models ", num1, " ", num2, " ", num3);
  startSequence(ActiveEnemyPlacesObject());
}

Sequence CreateRandomNumScript::ActiveEnemyPlacesObject() {
  co_await waitSeconds(0.7f);
  if (carEnemyPlace1) carEnemyPlace1->setActive(true);
  co_await waitSeconds(0.2f);
  if (carEnemyPlace2) carEnemyPlace2->setActive(true);
  co_await waitSeconds(0.2f);
  if (carEnemyPlace3) carEnemyPlace3->setActive(true);
}

}  // namespace bl
