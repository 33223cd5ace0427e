// The report's combat section: what it keeps of a long run.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "combat/combat_record.h"
#include "platform/core/engine.h"
#include "support/engine_fixture.h"

namespace bl {
namespace {

class CombatRecordTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    CombatRecord::reset();
  }
  void TearDown() override {
    CombatRecord::reset();
    EngineTest::TearDown();
  }
};

TEST_F(CombatRecordTest, ALongRunKeepsTheLastRacesAndSumsMyLastRace) {
  CombatRecord::HitId first;
  std::vector<std::unique_ptr<Engine>> engines;  // kept: each its own address
  for (int race = 0; race < 40; ++race) {
    engines.push_back(std::make_unique<Engine>());  // a new engine is a new race, as a scene change is
    Engine* e = engines.back().get();
    GameObject& me = e->createObject("MyCar");
    me.setTag("MyCarTag");
    GameObject& enemy = e->createObject("Enemy");
    enemy.setTag("Player");
    CombatRecord::recordCar(me);
    CombatRecord::HitId id = CombatRecord::recordHit("MyCar", true, Weapon::Rocket, enemy, 400000.0f, 90);
    if (race == 0) first = id;
    CombatRecord::recordHit("Enemy", false, Weapon::Gun, me, 300.0f, 0);
  }
  CombatRecord::recordStunEnd(first, 1.0);  // its race is gone: nothing to fill in
  const nlohmann::json j = CombatRecord::toJson();
  while (!engines.empty()) engines.pop_back();  // newest first, as engines nest
  EXPECT_EQ(j["racesDropped"].get<int>(), 8);
  EXPECT_EQ(j["cars"].size(), 2u * 32u);
  EXPECT_EQ(j["cars"][0]["race"].get<int>(), 9);
  EXPECT_EQ(j["myFightScore"].get<int>(), 90) << "my car's additions in the last race only";
}

}  // namespace
}  // namespace bl
