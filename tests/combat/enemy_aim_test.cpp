// How the AI cars aim: the nearest car ahead in a cone, the lead on a moving
// target, an enemy's own rocket lock, its gun's bursts and its sphere rams.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "combat/aim.h"
#include "combat/bullet_explode_script.h"
#include "combat/combat_steering.h"
#include "combat/hit_sphere_script.h"
#include "combat/rocket_script.h"
#include "combat_fixture.h"
#include "platform/core/random.h"
#include "shared/difficulty.h"

namespace bl {
namespace {

TEST(SightCone, TheNearestPointAheadInTheConeIsChosen) {
  const SightCone cone{.range = 100.0f, .radius = 5.0f, .halfAngleDegrees = 10.0f};
  const glm::vec3 origin{0, 0, 0}, forward{0, 0, 1};
  struct Case {
    const char* what;
    std::vector<glm::vec3> points;
    int chosen;
  } cases[] = {
      {"the nearer of two ahead", {{0, 0, 60}, {1, 0, 30}}, 1},
      {"none behind", {{0, 0, -10}, {0, 0, -50}}, -1},
      {"beside the line beyond the radius and the angle", {{20, 0, 40}}, -1},
      {"close and off to the side, within the apex radius", {{4, 0, 3}}, 0},
      {"within the half-angle far off", {{15, 0, 95}}, 0},
      {"beyond the range", {{0, 0, 101}}, -1},
      {"a nearer one outside the cone does not hide a farther one inside", {{30, 0, 10}, {0, 0, 80}}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(nearestInSightCone(origin, forward, cone, c.points), c.chosen) << c.what;
}

TEST(LeadAim, AShotOnTheLeadMeetsATargetAtConstantVelocity) {
  struct Case {
    glm::vec3 target, velocity;
    float speed;
  } cases[] = {
      {{0, 0, 50}, {20, 0, 0}, 120.0f},    // crossing
      {{10, 2, 80}, {0, 0, 30}, 60.0f},    // running away, slower than the bullet
      {{-30, 0, 40}, {0, 0, -25}, 120.0f}, // coming towards the gun
      {{5, 0, 20}, {-15, 0, 28}, 60.0f},   // across and away
      {{0, 0, 40}, {0, 0, 0}, 60.0f},      // standing
  };
  for (const Case& c : cases) {
    const glm::vec3 from{0, 1, 0};
    auto direction = leadDirection(from, c.target, c.velocity, c.speed);
    ASSERT_TRUE(direction) << c.target.x;
    EXPECT_NEAR(glm::length(*direction), 1.0f, 1e-5f);
    // Fly both for 10 s in 1 ms steps: they come within a few centimetres.
    float closest = 1e9f;
    for (int i = 0; i < 10000; ++i) {
      const float t = static_cast<float>(i) * 0.001f;
      closest = std::min(closest, glm::length(from + *direction * c.speed * t - (c.target + c.velocity * t)));
    }
    EXPECT_LT(closest, 0.1f) << "target at " << c.target.x << "," << c.target.z;
  }
  EXPECT_FALSE(leadDirection({0, 0, 0}, {0, 0, 50}, {0, 0, 80}, 60.0f)) << "a faster car running away";
}

TEST(AimError, MissesSpreadByTheGivenMetres) {
  Random random(7u);
  EXPECT_EQ(aimErrorOffset(0.0f, random), glm::vec3(0.0f));
  double sum = 0, sumSquares = 0;
  constexpr int kDraws = 4000;
  for (int i = 0; i < kDraws; ++i) {
    const float x = aimErrorOffset(2.0f, random).x;
    EXPECT_LE(std::fabs(x), 6.0f + 1e-4f);
    sum += x;
    sumSquares += x * x;
  }
  EXPECT_NEAR(sum / kDraws, 0.0, 0.15);
  EXPECT_NEAR(std::sqrt(sumSquares / kDraws), 2.0, 0.15);
}

class EnemyAim : public test::CombatTest {
 protected:
  void TearDown() override {
    difficulty::clearOverride();
    CombatTest::TearDown();
  }
  /// An enemy's lock probe, `z` metres ahead of its root (behind when negative).
  LockTargetScript& ownLockOn(GameObject& c, RocketCreateScript& launcher, float z = 8.0f) {
    GameObject& probe = engine->createObject("LockProbe", &c);
    probe.transform().setLocalPosition({0, 0, z});
    auto& lock = probe.addComponent<LockTargetScript>();
    lock.rocketCreateScript = launcher.gameObject();
    lock.ownLockOnly = true;
    launcher.ownLock = lock;
    return lock;
  }
  /// Game times at which `car` fired a gun shot within the next `seconds`.
  std::vector<double> gunShotTimes(const std::string& car, double seconds) {
    std::vector<double> times;
    int last = shots(car, "gun");
    const double end = engine->time() + seconds;
    while (engine->time() < end - 1e-9) {
      Input::beginFrame(1.0f / 60.0f);
      engine->frame(1.0f / 60.0f);
      if (int n = shots(car, "gun"); n != last) {
        times.push_back(engine->time());
        last = n;
      }
    }
    return times;
  }
};

TEST_F(EnemyAim, AnEnemyLockHoldsTheNearestOtherCarAheadOnly) {
  GameObject& shooter = car("Shooter", false, {0, 0, 0});
  GameObject& far = car("Far", false, {0, 0, 90});
  GameObject& near = car("Near", false, {2, 0, 40});
  GameObject& me = car("Me", true, {0, 0, -30});
  auto& launcher = launcherOn(shooter);
  LockTargetScript& lock = ownLockOn(shooter, launcher);
  physicsSteps(2);
  lock.lockOn();
  EXPECT_EQ(lock.locked.get(), &near);
  EXPECT_FALSE(LockTargetScript::target) << "an enemy lock leaves my car's class-wide lock alone";
  EXPECT_TRUE(launcher.enabled()) << "and does not hold its launcher off";

  destroy(near);
  destroy(far);
  physicsSteps(1);
  lock.lockOn();
  EXPECT_FALSE(lock.locked) << "my car behind is not in the cone";

  // A probe behind its own car sees that car ahead: it is never its own target.
  GameObject& other = car("Other", false, {50, 0, 0});
  auto& otherLauncher = launcherOn(other);
  LockTargetScript& behind = ownLockOn(other, otherLauncher, -8.0f);
  physicsSteps(1);
  behind.lockOn();
  EXPECT_FALSE(behind.locked);
  (void)me;
}

TEST_F(EnemyAim, AWallBetweenHidesTheCarFromTheLock) {
  GameObject& shooter = car("Shooter", false, {0, 0, 0});
  car("Target", false, {0, 0, 60});
  GameObject& wall = engine->createObject("Wall");
  wall.transform().setPosition({0, 0, 30});
  wall.addComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(30, 10, 1));
  auto& launcher = launcherOn(shooter);
  LockTargetScript& lock = ownLockOn(shooter, launcher);
  physicsSteps(2);
  lock.lockOn();
  EXPECT_FALSE(lock.locked);
}

TEST_F(EnemyAim, AnEnemyRocketHomesOnItsOwnLockAndIsCreditedToItsShooter) {
  difficulty::setCurrent(Difficulty::hard);
  GameObject& shooter = car("Shooter", false, {0, 0, 0});
  GameObject& target = car("Target", false, {0, 0, 60}, 3);
  GameObject& me = car("Me", true, {30, 0, 120});
  LockTargetScript::target = me;  // my car's lock, which an enemy rocket must not follow
  runUntilTime(3.0);
  auto& launcher = launcherOn(shooter);
  ownLockOn(shooter, launcher);
  frames60(0.2);
  GameObject* rocket = engine->find("Rocket");
  ASSERT_NE(rocket, nullptr) << "an enemy with a car in its lock fires";
  auto* script = rocket->getComponent<RocketScript>();
  EXPECT_FALSE(script->isStraight);
  EXPECT_EQ(script->targetEnemy.get(), &target);
  script->aimOffset = glm::vec3(0.0f);  // the difficulty's miss is drawn; here the rocket steers true
  frames60(2.0);
  const nlohmann::json record = CombatRecord::toJson();
  int credited = 0;
  for (const auto& c : record["cars"])
    for (const auto& h : c["hits"])
      if (h["weapon"] == "rocket") {
        EXPECT_EQ(c["name"], "Shooter");
        EXPECT_EQ(h["car"], "Target");
        EXPECT_EQ(h["score"], 0) << "an enemy's hit adds nothing to my score";
        ++credited;
      }
  EXPECT_EQ(credited, 1);
  EXPECT_GT(velocity(target).y, 0.5f * pushSpeed(RocketScript::kPush)) << "thrown up";
  EXPECT_EQ(MyCarScoreScript::levelScore, 0);
}

TEST_F(EnemyAim, AnEnemyWithoutACarInItsLockHoldsItsRockets) {
  GameObject& shooter = car("Shooter", false, {0, 0, 0});
  car("Behind", false, {0, 0, -40});
  runUntilTime(3.0);
  auto& launcher = launcherOn(shooter);
  ownLockOn(shooter, launcher);
  frames60(5.0);
  EXPECT_EQ(shots("Shooter", "rocket"), 0);
}

TEST_F(EnemyAim, AnEnemyGunFiresBurstsOnlyAtACarInFront) {
  GameObject& shooter = car("Shooter", false, {0, 0, 0});
  GameObject& other = car("Other", false, {0, 0, -40});
  gunOn(shooter);
  EXPECT_TRUE(gunShotTimes("Shooter", 2.0).empty()) << "nothing in front, no shots";

  other.transform().setPosition({3, 0, 50});
  const double seen = engine->time();
  const std::vector<double> times = gunShotTimes("Shooter", 4.0);
  ASSERT_GE(times.size(), 8u);
  EXPECT_NEAR(times[0] - seen, difficulty::currentRow().reactionSeconds, 0.05) << "after the reaction time";
  int bursts = 1;
  for (size_t i = 1; i < times.size(); ++i) {
    const double gap = times[i] - times[i - 1];
    if (gap > 0.3) {
      ++bursts;
      EXPECT_GE(gap, BulletCreateScript::kBurstPause) << "a pause between bursts";
    } else {
      EXPECT_NEAR(gap, 0.2, 0.03);
    }
  }
  EXPECT_GE(bursts, 2);
}

TEST_F(EnemyAim, AnEnemyBurstLeadsACrossingCar) {
  difficulty::setCurrent(Difficulty::hard);
  GameObject& shooter = car("Shooter", false, {0, 0, 0});
  GameObject& crossing = car("Crossing", false, {-8, 0, 40});
  constexpr float kCrossingSpeed = 8.0f;
  crossing.getComponent<Rigidbody>()->setVelocity({kCrossingSpeed, 0, 0});
  gunOn(shooter);
  // Where each bullet crosses the car's lane, against where the car is then.
  std::set<GameObject*> seen;
  std::vector<float> misses;
  for (int f = 0; f < 120; ++f) {
    frames60(1.0 / 60.0);
    for (GameObject* o : engine->allObjects()) {
      auto* b = o->getComponent<BulletExplodeScript>();
      if (!b || !seen.insert(o).second) continue;
      const glm::vec3 p = o->transform().position(), v = b->velocity;
      const float t = (40.0f - p.z) / v.z;
      misses.push_back(p.x + v.x * t - (crossing.transform().position().x + kCrossingSpeed * t));
    }
  }
  ASSERT_GE(misses.size(), 10u);
  // The two bullets of a shot fly at 120 and 60 m/s: fired at where the car is
  // now they would fall 2.5 and 5 m behind it. Each led for its own speed,
  // they meet the lane together, off only by the shot's one aim error.
  float mean = 0.0f;
  for (size_t i = 0; i + 1 < misses.size(); i += 2) {
    EXPECT_NEAR(misses[i], misses[i + 1], 0.15f) << "shot " << i / 2;
    mean += misses[i] / static_cast<float>(misses.size() / 2);
  }
  EXPECT_LT(std::fabs(mean), 2.0f) << "a hard enemy's misses centre on the car";
}

TEST_F(EnemyAim, AnEnemySphereSteersIntoACarAlongside) {
  GameObject& rammer = car("Rammer", false, {0, 0, 0});
  while (rammer.childCount() < HitSphereScript::kSphereChild) engine->createObject("Part", &rammer);
  GameObject& sphere = engine->createObject("RamSphere", &rammer);
  sphere.setActive(false);
  rammer.addComponent<CombatSteering>();
  auto* ai = rammer.getComponent<AiDriver>();
  car("Alongside", true, {-5, 0, 1});
  physicsSteps(6);  // it looks ten times a second
  EXPECT_EQ(ai->m_SwerveOffset, 0.0f) << "without the sphere it keeps its line";
  sphere.setActive(true);
  physicsSteps(6);  // it looks ten times a second
  EXPECT_LT(ai->m_SwerveOffset, -3.0f) << "towards the car on its left";
  sphere.setActive(false);
  physicsSteps(6);  // it looks ten times a second
  EXPECT_EQ(ai->m_SwerveOffset, 0.0f);
}

}  // namespace
}  // namespace bl
