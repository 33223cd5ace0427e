// The report's combat section: what it keeps of a long run.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "combat/combat_record.h"
#include "platform/core/engine.h"
#include "support/engine_fixture.h"

namespace bl {
namespace {

// Fills the combat record by hand, with no physics or weapons running, and checks the JSON it
// reports. The record is static and outlives any one engine, so it is reset on both sides of a
// test: counts left by one would add to the next one's sums.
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
  // Keeps the handle of the very first race's hit, to be used once that race has been dropped.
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
  // 40 races are recorded and 32 kept, so the oldest 8 go, and with two cars a race 64 car entries
  // remain.
  EXPECT_EQ(j["racesDropped"].get<int>(), 8);
  EXPECT_EQ(j["cars"].size(), 2u * 32u);
  // Races are numbered from 1: with 1 to 8 dropped, the oldest one kept is 9.
  EXPECT_EQ(j["cars"][0]["race"].get<int>(), 9);
  // Summed over the 32 kept races this would be 2880.
  EXPECT_EQ(j["myFightScore"].get<int>(), 90) << "my car's additions in the last race only";
}

// Shots and hits are recorded separately, so the counts can be chosen freely and no bullet has to
// fly.
TEST_F(CombatRecordTest, HitRatesCountBulletsAndSeparateMyCarFromTheEnemies) {
  GameObject& me = engine->createObject("MyCar");
  me.setTag("MyCarTag");
  GameObject& a = engine->createObject("EnemyA");
  a.setTag("Player");
  GameObject& b = engine->createObject("EnemyB");
  b.setTag("Player");
  for (int i = 0; i < 5; ++i) CombatRecord::recordShot(a, Weapon::Gun);  // ten bullets
  for (int i = 0; i < 3; ++i) CombatRecord::recordShot(b, Weapon::Gun);  // six more
  for (int i = 0; i < 4; ++i) CombatRecord::recordShot(b, Weapon::Rocket);
  CombatRecord::recordShot(me, Weapon::Rocket);
  CombatRecord::recordHit("EnemyA", false, Weapon::Gun, me, 300.0f, 0);
  CombatRecord::recordHit("EnemyB", false, Weapon::Gun, a, 300.0f, 0);
  CombatRecord::recordHit("EnemyB", false, Weapon::Rocket, me, 400000.0f, 0);
  CombatRecord::recordHit("EnemyA", false, Weapon::Sphere, b, 500000.0f, 0);
  CombatRecord::recordHit("MyCar", true, Weapon::Rocket, b, 400000.0f, 90);
  const nlohmann::json rates = CombatRecord::toJson()["hitRates"];
  const nlohmann::json& enemies = rates["enemies"];
  // 5 + 3 = 8 enemy gun shots make 16 bullets; with one hit from each enemy the rate is 2 / 16 =
  // 0.125.
  EXPECT_EQ(enemies["gun"]["shots"], 16) << "bullets, two a shot";
  EXPECT_EQ(enemies["gun"]["hits"], 2);
  EXPECT_DOUBLE_EQ(enemies["gun"]["rate"].get<double>(), 2.0 / 16.0);
  EXPECT_EQ(enemies["rocket"]["shots"], 4);
  EXPECT_DOUBLE_EQ(enemies["rocket"]["rate"].get<double>(), 0.25);
  EXPECT_EQ(enemies["sideRocket"]["shots"], 0);
  EXPECT_DOUBLE_EQ(enemies["sideRocket"]["rate"].get<double>(), 0.0) << "no shots, no division by zero";
  // The sphere has a hit here although no shot was recorded for it.
  EXPECT_EQ(enemies["sphere"]["hits"], 1);
  EXPECT_EQ(rates["myCar"]["rocket"]["shots"], 1);
  EXPECT_DOUBLE_EQ(rates["myCar"]["rocket"]["rate"].get<double>(), 1.0);
  EXPECT_EQ(CombatRecord::toJson()["difficulty"], "normal");
}

}  // namespace
}  // namespace bl
