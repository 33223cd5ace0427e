// The weapons' rules: fire rates, the lock, the once-only hits, the sphere.
#include <gtest/gtest.h>

#include "combat/bullet_explode_script.h"
#include "combat/car_stun.h"
#include "combat/hit_sphere_script.h"
#include "combat/right_rocket_script.h"
#include "combat/rocket_script.h"
#include "combat_fixture.h"
#include "platform/core/log.h"

namespace bl {
namespace {

// Each test places its cars by hand, steps time, then reads the outcome back from shot counts,
// velocities, the static level score or the scene itself. The helpers here add the fire button,
// something solid to aim at and a car that carries the ram sphere.
class Weapons : public test::CombatTest {
 protected:
  // Letting go passes nullopt and not false, so the override is lifted instead of being pinned to
  // "released".
  void holdFire(bool on) { Input::setButtonOverride("Fire1", on ? std::optional<bool>(true) : std::nullopt); }
  GameObject& wall(glm::vec3 pos) {
    GameObject& w = engine->createObject("Wall");
    w.transform().setPosition(pos);
    w.addComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(30, 10, 1));
    return w;
  }
  /// The sphere as child 6 of a car (children 1..5 are stand-ins).
  GameObject& sphereOn(GameObject& c) {
    while (c.childCount() < HitSphereScript::kSphereChild) engine->createObject("Part", &c);
    // The sphere's index is the child count at this moment. A car with at most kSphereChild
    // children is padded first, so the sphere lands at exactly child(kSphereChild); a car with
    // more children would get no padding and a sphere at a later index.
    GameObject& s = engine->createObject("RamSphere", &c);
    s.addComponent<SphereCollider>(glm::vec3(0.0f), 3.0f).setTrigger(true);
    s.addComponent<RamSphereContact>();
    c.addComponent<HitSphereScript>();
    return s;
  }
};

TEST_F(Weapons, MyGunHeldForOneSecondFiresFiveShotsOfTwoBullets) {
  GameObject& me = car("Me", true, {0, 0, 0});
  gunOn(me);
  holdFire(true);
  frames60(1.0);
  EXPECT_EQ(shots("Me", "gun"), 5);
  // Five shots of two bullets make ten, and nothing stands in their way, so all ten are still in
  // the scene to be counted.
  EXPECT_EQ(countWith(*engine, "WeaponBullet"), 10);
  holdFire(false);
  frames60(1.0);
  // The shot count is cumulative, so an unchanged 5 means no shot left during the second without
  // the button.
  EXPECT_EQ(shots("Me", "gun"), 5) << "never without the button";
}

// The cars stand in line at z 20 and z 35, so a bullet that lived on after its first hit would fly
// on into the second car. The button is down for one frame only, which gives a single shot.
TEST_F(Weapons, OneBulletThroughTwoCarsStunsOnlyTheFirst) {
  GameObject& me = car("Me", true, {0, 0, 0});
  GameObject& first = car("First", false, {0, 0, 20});
  GameObject& second = car("Second", false, {0, 0, 35});
  gunOn(me);
  frames60(0.1);
  holdFire(true);
  frames60(1.0 / 60.0);
  holdFire(false);
  bool secondStunned = false, firstStunned = false;
  for (int i = 0; i < 60; ++i) {
    frames60(1.0 / 60.0);
    // A stun wears off, so each frame is sampled and latched with |=; one look after the loop
    // could miss it.
    firstStunned |= !driving(first);
    secondStunned |= !driving(second);
  }
  EXPECT_TRUE(firstStunned);
  EXPECT_FALSE(secondStunned);
  EXPECT_EQ(MyCarScoreScript::levelScore, 2) << "both bullets of the shot hit the first car";
  // The two bullets fly along +Z and each pushes the car back by one kMyBulletPush, so the pushes
  // add up to twice that along -Z.
  EXPECT_NEAR(velocity(first).z, -2 * pushSpeed(BulletExplodeScript::kMyBulletPush), 1e-4f)
      << "against the flight";
  EXPECT_NEAR(glm::length(velocity(second)), 0.0f, 1e-6f);
}

TEST_F(Weapons, MyRocketsNeverComeFasterThanEveryTwoSeconds) {
  GameObject& me = car("Me", true, {0, 0, 0});
  launcherOn(me);
  runUntilTime(2.5);
  holdFire(true);
  // Checked at about 0.05, 1.95, 2.1 and 6.1 s after the button goes down. With rockets at roughly
  // 0, 2, 4 and 6 s that reads 1, 1, 2 and 4.
  frames60(0.05);
  EXPECT_EQ(shots("Me", "rocket"), 1);
  frames60(1.9);
  EXPECT_EQ(shots("Me", "rocket"), 1);
  frames60(0.15);
  EXPECT_EQ(shots("Me", "rocket"), 2);
  frames60(4.0);
  EXPECT_EQ(shots("Me", "rocket"), 4);
}

TEST_F(Weapons, AnEnemyRocketLeavesAtOnceThenEveryTwoToFourSeconds) {
  GameObject& enemy = car("Enemy", false, {0, 0, 0});
  runUntilTime(3.0);
  launcherOn(enemy);
  const double shown = engine->time();
  std::vector<double> times;
  int last = 0;
  while (engine->time() < shown + 30.0) {
    // Stepping one physics step at a time dates each rocket to within a step, which is why the
    // gaps below need a tolerance.
    physicsSteps(1);
    if (int n = shots("Enemy", "rocket"); n != last) {
      times.push_back(engine->time());
      last = n;
    }
  }
  // Even if every gap were the longest, 4 s, rockets would leave at about 0, 4, 8 and so on up to
  // 28 s, which is eight within the 30 s watched.
  ASSERT_GE(times.size(), 8u);
  EXPECT_LE(times[0] - shown, 0.041);
  for (size_t i = 1; i < times.size(); ++i) {
    const double gap = times[i] - times[i - 1];
    // The gap must sit close to a whole second, and the limits are tested on the rounded value. A
    // gap measured as 1.98 s rounds to 2 and passes, while 2.5 s fails the closeness check.
    const double whole = std::round(gap);
    EXPECT_NEAR(gap, whole, 0.025) << i;
    EXPECT_GE(whole, 2.0);
    EXPECT_LE(whole, 4.0);
  }
}

TEST_F(Weapons, ASideRocketAwardFiresOneVolleyOfFivePointEightSeconds) {
  for (bool mine : {false, true}) {
    SCOPED_TRACE(mine ? "my car" : "an enemy");
    // Both rounds run in the same engine: first an enemy, which needs no button, then my car,
    // which fires on the button. The three other cars stand at x -40, 0 and 40, one target for
    // each rocket of the volley.
    GameObject& shooter = car(mine ? "Me" : "Shooter", mine, {0, 0, 0});
    for (int i = 0; i < 3; ++i)
      car("Other" + std::to_string(i), false, {40.0f * static_cast<float>(i) - 40.0f, 0, -300});
    auto& logic = awardLogic(shooter, 0);
    // Cleared by hand so that finding it true at the end can only mean the volley handed it back.
    logic.readyToGetNewAward = false;
    auto& launcher = sideLauncherOn(shooter);
    std::vector<double> times;
    int last = 0;
    const double start = engine->time();
    double hidden = -1;
    while (engine->time() < start + 14.0) {
      if (mine) holdFire(engine->time() < start + 0.1);  // releasing does not stop the volley
      Input::beginFrame(0.02f);
      physicsSteps(1);
      if (int n = shots(shooter.name(), "sideRocket"); n != last) {
        times.push_back(engine->time());
        last = n;
      }
      // Keeps only the first moment the launcher's parent is seen inactive. If that never happens,
      // hidden stays -1 and the 5.8 s check fails.
      if (hidden < 0 && !launcher.gameObject().parent()->activeSelf()) hidden = engine->time();
    }
    ASSERT_EQ(times.size(), 3u) << "one rocket at each other car, one volley";
    EXPECT_NEAR(times[1] - times[0], 1.6, 0.03);
    EXPECT_NEAR(times[2] - times[0], 3.2, 0.03);
    EXPECT_NEAR(hidden - times[0], 5.8, 0.04);
    EXPECT_TRUE(logic.readyToGetNewAward);
    // The next round must start with an empty scene and record, or the cars left over would be
    // extra targets and break the count of three.
    for (GameObject* o : engine->allObjects()) destroy(*o);
    physicsSteps(1);
    CombatRecord::reset();
  }
}

TEST_F(Weapons, TheLockOnAWallGivesAStraightRocketAtFiveHundred) {
  GameObject& me = car("Me", true, {0, 0, 0});
  auto& launcher = launcherOn(me);
  wall({0, 0, 120});
  GameObject& probe = engine->createObject("LockProbe", &me);
  probe.transform().setLocalPosition({0, 0, 8});
  // The probe is told which launcher it serves; the target it finds is static, so the test can
  // read it without the probe.
  probe.addComponent<LockTargetScript>().rocketCreateScript = launcher.gameObject();
  runUntilTime(2.5);
  ASSERT_TRUE(LockTargetScript::target);
  EXPECT_EQ(LockTargetScript::target->name(), "Wall");
  EXPECT_TRUE(launcher.enabled());
  holdFire(true);
  frames60(0.1);
  GameObject* rocket = engine->find("Rocket");
  ASSERT_NE(rocket, nullptr);
  // A wall is no car to follow, so the rocket flies straight; the next test locks on a car and
  // gets the homing kind.
  EXPECT_TRUE(rocket->getComponent<RocketScript>()->isStraight);
  EXPECT_NEAR(glm::length(velocity(*rocket)), 500.0f, 1.0f);
}

TEST_F(Weapons, TheLockOnAnEnemyGivesAHomingRocketWorthNinety) {
  GameObject& me = car("Me", true, {0, 0, 0});
  GameObject& enemy = car("Enemy", false, {0, 0, 60});
  auto& launcher = launcherOn(me);
  GameObject& probe = engine->createObject("LockProbe", &me);
  probe.transform().setLocalPosition({0, 0, 8});
  probe.addComponent<LockTargetScript>().rocketCreateScript = launcher.gameObject();
  runUntilTime(2.5);
  ASSERT_TRUE(LockTargetScript::target);
  // Compared by address, so the lock must hold this very car and not just one of the same name.
  EXPECT_EQ(LockTargetScript::target.get(), &enemy);
  holdFire(true);
  frames60(0.05);
  holdFire(false);
  GameObject* rocket = engine->find("Rocket");
  ASSERT_NE(rocket, nullptr);
  EXPECT_FALSE(rocket->getComponent<RocketScript>()->isStraight);
  frames60(1.0);
  EXPECT_EQ(MyCarScoreScript::levelScore, 90);
  // Half the push is enough, because the car's upward speed may have changed between the hit and
  // this reading at the end of the second.
  EXPECT_GT(velocity(enemy).y, 0.5f * pushSpeed(RocketScript::kPush)) << "thrown up";
}

TEST_F(Weapons, MySphereRamsTwiceButScoresSeventyOnce) {
  GameObject& me = car("Me", true, {0, 0, 0});
  GameObject& enemy = car("Enemy", false, {20, 0, 0});
  sphereOn(me);
  physicsSteps(2);
  for (int ram = 0; ram < 2; ++ram) {
    enemy.getComponent<Rigidbody>()->setVelocity({0, 0, 0});
    // From x 20, clear of the sphere, the car is put at 3.5, where its body reaches into the
    // radius of 3. Its velocity was zeroed first, so the reading after two steps holds this ram's
    // push alone.
    enemy.transform().setPosition({3.5f, 0, 0});
    physicsSteps(1);
    physicsSteps(1);
    EXPECT_NEAR(velocity(enemy).y, pushSpeed(HitSphereScript::kPush), 0.05f) << "ram " << ram;
    EXPECT_FALSE(driving(enemy)) << "stunned for 0.2 s";
    runUntilTime(engine->time() + 0.25);
    EXPECT_TRUE(driving(enemy));
    enemy.transform().setPosition({20, 0, 0});
    runUntilTime(engine->time() + 0.6);
  }
  // Two full pushes but one award: a score per ram would make 140.
  EXPECT_EQ(MyCarScoreScript::levelScore, 70);
}

TEST_F(Weapons, AnEnemySphereThrowsMyCarUpWithoutStunOrScore) {
  GameObject& me = car("Me", true, {20, 0, 0});
  GameObject& enemy = car("Enemy", false, {0, 0, 0});
  sphereOn(enemy);
  physicsSteps(2);
  me.transform().setPosition({3.5f, 0, 0});
  physicsSteps(2);
  EXPECT_NEAR(velocity(me).y, pushSpeed(HitSphereScript::kPush), 0.05f);
  // The controller of my car must stay enabled, whereas an enemy rammed by my sphere loses its
  // drive for a while.
  EXPECT_TRUE(me.getComponent<VehicleController>()->enabled());
  EXPECT_EQ(MyCarScoreScript::levelScore, 0);
}

TEST_F(Weapons, MySphereDestroysEnemyBulletsButNotMine) {
  GameObject& me = car("Me", true, {0, 0, 0});
  sphereOn(me);
  physicsSteps(2);
  for (const char* shooter : {"Enemy", "Me"}) {
    GameObject& b = bulletTemplate()();
    b.transform().setPosition({-20, 0, 0});
    auto* script = b.getComponent<BulletExplodeScript>();
    script->carShooterName = shooter;
    script->shooterIsMyCar = std::string(shooter) == "Me";
    script->velocity = {120, 0, 0};
    // At 120 units per second, ten steps of 0.02 s cover 24 units, from x -20 to 4, beyond the
    // sphere's far side at 3. A bullet that is let through has therefore crossed the whole sphere.
    physicsSteps(10);
    const bool mine = std::string(shooter) == "Me";
    // Marked for removal or inactive both count as gone; only my own bullet may still be live
    // here.
    EXPECT_EQ(b.destroyPending() || !b.activeInHierarchy() ? false : true, mine) << shooter;
    EXPECT_NEAR(glm::length(velocity(me)), 0.0f, 1e-6f) << "the sphere took the enemy bullet";
    if (mine) destroy(b);
  }
}

// An enemy's rocket flying into my car's sphere is gone in the step it meets
// the sphere: it pushes my car no more than a bullet would, records no hit and
// starts nothing on its way out (the sphere's hook and the rocket's own hooks
// run in the same step, in either order).
TEST_F(Weapons, ARocketMySphereTakesPushesNothing) {
  struct Case {
    const char* what;
    ObjectTemplate make;
  };
  for (const Case& k : {Case{"side rocket", sideRocketTemplate()}, Case{"homing rocket", rocketTemplate()}}) {
    SCOPED_TRACE(k.what);
    GameObject& me = car("Me", true, {0, 0, 0});
    sphereOn(me);
    physicsSteps(2);
    // The target is static and is set before the rocket exists, so the side rocket has my car to
    // aim at.
    RightRocketCreateScript::target = me;
    GameObject& rocket = k.make();
    rocket.transform().setPosition({0, 0, -20});  // flying +Z, straight at my car
    // Each template carries one of the two scripts and getComponent gives null for the other, so
    // one loop body serves both kinds of rocket.
    if (auto* side = rocket.getComponent<RightRocketScript>()) side->carShooterName = "Enemy";
    if (auto* homing = rocket.getComponent<RocketScript>()) homing->carShooterName = "Enemy";
    // Zeroed after the setup, so the warning count below covers the flight and the rocket's end
    // only.
    Log::resetCounts();
    frames60(1.0);
    EXPECT_TRUE(rocket.destroyPending() || !rocket.activeInHierarchy()) << "the sphere took it";
    EXPECT_NEAR(glm::length(velocity(me)), 0.0f, 1e-4f) << "it pushed my car";
    EXPECT_EQ(CombatRecord::toJson()["cars"].size(), 0u) << CombatRecord::toJson().dump();
    EXPECT_EQ(Log::counts()[size_t(LogLevel::Warning)], 0) << "a warning on its way out";
    destroy(me);
    frames60(0.1);
  }
}

}  // namespace
}  // namespace bl
