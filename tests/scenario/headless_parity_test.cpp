// The same race, bit for bit: a headless run leaves out only what draws or
// sounds (the same Winter race run headless and as for a window, without one,
// puts every car in the same place and shows the same labels), and a new
// behaviour that draws random numbers changes no draw of the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "combat/combat_record.h"
#include "platform/core/random.h"
#include "platform/ui/text.h"
#include "winter_race_fixture.h"

namespace bl {
namespace {

/// A behaviour the game does not have, drawing from generators of its own from
/// the first frame on, and one more made mid-race: of a new purpose, and of a
/// purpose the game uses but for an owner no car is.
class NewDrawingBehaviour : public Behaviour {
 protected:
  void start() override {
    first_ = std::make_unique<Random>("a-new-behaviour");
    stranger_ = std::make_unique<Random>("award-draw", 9u);
  }
  void fixedUpdate() override {
    first_->range(0, 100);
    stranger_->value();
    if (!later_ && Time::time() > 10.0) later_ = std::make_unique<Random>("a-new-behaviour", 1u);
  }

 private:
  std::unique_ptr<Random> first_, stranger_, later_;
};

struct CarPose {
  std::string name;
  glm::vec3 position;
  glm::quat rotation;
};

struct RaceEnd {
  std::vector<CarPose> poses;
  std::string clock;
  nlohmann::json combat;
};

/// 40 s of the Winter race with my car on autopilot: every car's pose at the
/// end, the race clock shown and the combat record.
RaceEnd raceFor40Seconds(bool headless, bool newDrawingBehaviour = false) {
  CombatRecord::reset();
  test::RaceInProcess race(test::kRaceSeed, scene::Winter, headless);
  Engine* engine = race.engine.get();
  if (newDrawingBehaviour) engine->createObject("NewDrawer").addComponent<NewDrawingBehaviour>();
  while (engine->time() < 40.0) engine->frame(1.0f / 60.0f);
  RaceEnd end;
  std::vector<GameObject*> cars = engine->findAllWithTag("MyCarTag");
  for (GameObject* e : engine->findAllWithTag("Player")) cars.push_back(e);
  for (GameObject* car : cars)
    end.poses.push_back({car->name(), car->transform().position(), car->transform().rotation()});
  std::sort(end.poses.begin(), end.poses.end(), [](const CarPose& a, const CarPose& b) { return a.name < b.name; });
  if (GameObject* seconds = engine->find("secondBox"))
    if (auto* label = seconds->getComponent<Text>()) end.clock = label->text();
  end.combat = CombatRecord::toJson();
  return end;
}

void expectSameRace(const RaceEnd& a, const RaceEnd& b) {
  ASSERT_EQ(a.poses.size(), 4u);
  ASSERT_EQ(b.poses.size(), a.poses.size());
  for (size_t i = 0; i < a.poses.size(); ++i) {
    SCOPED_TRACE(a.poses[i].name);
    EXPECT_EQ(b.poses[i].name, a.poses[i].name);
    EXPECT_EQ(std::memcmp(&b.poses[i].position, &a.poses[i].position, sizeof(glm::vec3)), 0);
    EXPECT_EQ(std::memcmp(&b.poses[i].rotation, &a.poses[i].rotation, sizeof(glm::quat)), 0);
  }
  EXPECT_FALSE(a.clock.empty());
  EXPECT_EQ(b.clock, a.clock);
  EXPECT_EQ(b.combat, a.combat);
}

TEST(HeadlessParity, TheRaceIsTheSameHeadlessAndForAWindow) {
  expectSameRace(raceFor40Seconds(true), raceFor40Seconds(false));
}

TEST(SeededRace, ANewDrawingBehaviourLeavesTheRaceAsItWas) {
  const RaceEnd plain = raceFor40Seconds(true);
  // Awards were drawn in those 40 s, so the award streams were put to the test.
  size_t awards = 0;
  for (const auto& car : plain.combat["cars"]) awards += car["awards"].size();
  EXPECT_GE(awards, 4u) << plain.combat.dump();
  expectSameRace(plain, raceFor40Seconds(true, true));
}

}  // namespace
}  // namespace bl
