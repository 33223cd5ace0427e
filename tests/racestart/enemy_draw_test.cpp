// The enemy models of a race and the staggered appearance of their start places.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "cars/car_catalogue.h"
#include "cars/create_random_num_script.h"
#include "shared/store_keys.h"
#include "platform/core/random.h"
#include "platform/store/prefs.h"
#include "support/engine_fixture.h"

namespace bl {
namespace {

using test::EngineTest;
class EnemyDraw : public EngineTest {};

// The enemies come from the car catalogue and from nowhere else: over many
// races they cover exactly the catalogue without my car, three distinct a race.
TEST_F(EnemyDraw, ThreeDistinctModelsOfTheCatalogueNeverMine) {
  // Every model as mine, and two stored values that name no car, so that every
  // model may race against me.
  std::vector<int> selections{-1, kCarModelCount};
  for (int m = 0; m < kCarModelCount; ++m) selections.push_back(m);
  for (int selected : selections) {
    SCOPED_TRACE(selected);
    std::set<int> allowed;
    for (int m = 0; m < kCarModelCount; ++m)
      if (m != selected) allowed.insert(m);
    std::set<int> seen;
    Random random(99);
    for (int draw = 0; draw < 300; ++draw) {
      auto models = CreateRandomNumScript::drawEnemyModels(random, selected);
      std::set<int> distinct(models.begin(), models.end());
      ASSERT_EQ(distinct.size(), 3u);
      for (int m : models) {
        ASSERT_TRUE(allowed.count(m)) << m;
        seen.insert(m);
      }
    }
    EXPECT_EQ(seen, allowed);
  }
}

TEST_F(EnemyDraw, PlacesAppearStaggeredOnceEnabled) {
  Prefs::setInt(keys::SelectedCar, 3);
  GameObject* places[3];
  for (int i = 0; i < 3; ++i) {
    places[i] = &engine->createObject("Enemy" + std::to_string(i + 1) + "CarsPlaceObject");
    places[i]->setActive(false);
  }
  auto& script = engine->createObject("SceneGameObjects").addComponent<CreateRandomNumScript>();
  script.setEnabled(false);
  script.carEnemyPlace1 = places[0];
  script.carEnemyPlace2 = places[1];
  script.carEnemyPlace3 = places[2];
  CreateRandomNumScript::num1 = CreateRandomNumScript::num2 = CreateRandomNumScript::num3 = 3;

  // Placed disabled: nothing is drawn or shown until my car's builder enables it.
  runFor(2.0);
  EXPECT_FALSE(places[0]->activeSelf());
  EXPECT_EQ(CreateRandomNumScript::num1, 3);

  script.setEnabled(true);
  double enabledAt = engine->time();
  double shownAt[3] = {-1, -1, -1};
  while (engine->time() < enabledAt + 1.5) {
    frames(1);
    for (int i = 0; i < 3; ++i)
      if (shownAt[i] < 0 && places[i]->activeSelf()) shownAt[i] = engine->time() - enabledAt;
  }
  const double expected[3] = {0.7, 0.9, 1.1};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(shownAt[i], expected[i], 2.0 / 60.0 + 1e-6) << i;

  std::set<int> models{CreateRandomNumScript::num1, CreateRandomNumScript::num2, CreateRandomNumScript::num3};
  EXPECT_EQ(models.size(), 3u);
  EXPECT_FALSE(models.count(3));
}

}  // namespace
}  // namespace bl
