// A benchmark's bigger field (--cars): the enemies past the usual three start
// on rows of their own behind the grid and are released with the others.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "race/lap_rules.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "winter_race_fixture.h"

namespace bl {
namespace {

class BenchmarkField : public test::WinterRace {
 protected:
  int extraEnemyCars() const override { return 12; }
};

TEST_F(BenchmarkField, EveryCarStartsOnItsOwnPlaceAndDrivesOff) {
  std::map<const GameObject*, glm::vec3> start;
  ASSERT_TRUE(runUntil([&] { return engine->findAllWithTag(kEnemyCarTag).size() == 15u; }, 2.0));
  std::vector<GameObject*> cars = engine->findAllWithTag(kEnemyCarTag);
  cars.push_back(engine->findWithTag(kMyCarTag));
  ASSERT_NE(cars.back(), nullptr);
  runUntil([] { return false; }, 4.0);  // still before the release at 4.5 s
  for (GameObject* car : cars) start[car] = car->transform().position();
  for (auto a = start.begin(); a != start.end(); ++a)
    for (auto b = std::next(a); b != start.end(); ++b)
      EXPECT_GT(glm::length(a->second - b->second), 2.5f) << a->first->name() << " on " << b->first->name();

  runUntil([] { return false; }, 16.0);
  for (GameObject* car : cars) {
    SCOPED_TRACE(car->name());
    EXPECT_GT(glm::length(car->transform().position() - start[car]), 60.0f) << "not released";
  }
}

}  // namespace
}  // namespace bl
