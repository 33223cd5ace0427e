// The enemy models of a race and the staggered appearance of their start places.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/core/random.h"
#include "frontend/store_keys.h"
#include "platform/store/prefs.h"
#include "cars/create_random_num_script.h"
#include "support/engine_fixture.h"

namespace bl {
namespace {

using test::EngineTest;
class EnemyDraw : public EngineTest {};

TEST_F(EnemyDraw, ThreeDistinctModelsNeverMine) {
  struct Case {
    int selected;
    std::set<int> allowed;
  };
  const Case cases[] = {
      {2, {0, 1, 3, 4}},
      {0, {1, 2, 3, 4}},
      {4, {0, 1, 2, 3}},
      // No car of mine is in range: every model may race against me.
      {-1, {0, 1, 2, 3, 4}},
      {7, {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    std::set<int> seen;
    Random random(99);
    for (int draw = 0; draw < 300; ++draw) {
      auto models = CreateRandomNumScript::drawEnemyModels(random, c.selected);
      std::set<int> distinct(models.begin(), models.end());
      ASSERT_EQ(distinct.size(), 3u);
      for (int m : models) {
        ASSERT_TRUE(c.allowed.count(m)) << m;
        seen.insert(m);
      }
    }
    // Over many races every allowed model shows up.
    EXPECT_EQ(seen, c.allowed);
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
