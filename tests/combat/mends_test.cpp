// Each mended rule with the case that showed the fault: hits credited by the
// projectile's own shooter, stuns that always end, nitro that carries a car
// past its cap, pushes on the car that is hit; and a second race that starts
// with nothing left of the first.
#include <gtest/gtest.h>

#include "cars/nitro_boost.h"
#include "combat/bullet_explode_script.h"
#include "combat/car_stun.h"
#include "combat/right_rocket_script.h"
#include "combat/rocket_script.h"
#include "combat_fixture.h"
#include "scenes/cars/car_templates.h"

namespace bl {
namespace {

// Sets up shooters, victims and the shared combat statics so that a rule tied to the wrong car or
// the wrong flag would give a different score, push or stun. Some tests let guns and launchers
// fire; others place a projectile themselves and fill in its shooter, which leaves the flight as
// the only thing under test. Cars float without gravity, so a velocity read after a hit comes from
// the pushes alone; the nitro test turns gravity back on.
class Mends : public test::CombatTest {
 protected:
  /// A projectile template's copy flying from `from` towards `to`.
  GameObject& bulletAt(glm::vec3 from, glm::vec3 to, const std::string& shooter, bool mine) {
    GameObject& b = bulletTemplate()();
    // `from` and `to` must differ, as a zero vector has no direction to normalise.
    b.transform().setPositionAndRotation(from, lookRotation(glm::normalize(to - from)));
    auto* script = b.getComponent<BulletExplodeScript>();
    script->carShooterName = shooter;
    script->shooterIsMyCar = mine;
    script->velocity = glm::normalize(to - from) * 120.0f;
    return b;
  }
};

// The flag shared by all guns and the shooter stored on a bullet disagree here on purpose: only a
// score taken from the bullet itself comes out right.
TEST_F(Mends, MyBulletCountsAsMineWhileAnEnemyGunSteppedLast) {
  GameObject& me = car("Me", true, {0, 0, 0});
  GameObject& victim = car("Victim", false, {0, 0, 30});
  GameObject& other = car("OtherEnemy", false, {60, 0, 0});
  gunOn(me);
  gunOn(other);  // made after mine: it writes the gun shooter flag last every step
  frames60(0.1);
  Input::setButtonOverride("Fire1", true);
  // The button is down for one frame, which gives one shot of two bullets.
  frames60(1.0 / 60.0);
  Input::setButtonOverride("Fire1", std::nullopt);
  frames60(0.7);
  EXPECT_FALSE(BulletCreateScript::shooterCarIsMy) << "the flag holds the enemy's write";
  EXPECT_EQ(MyCarScoreScript::levelScore, 2) << "my two bullets scored for me";
  // The victim stands at +z and is pushed towards -z; with nothing to slow it, the two pushes
  // simply add up.
  EXPECT_NEAR(velocity(victim).z, -2 * pushSpeed(BulletExplodeScript::kMyBulletPush), 1e-4f)
      << "my bullets' push";
}

// The reverse case: the shared flag says the shooter is mine while an enemy's bullets do the
// hitting. My car stands 60 m to the side, out of the line of fire.
TEST_F(Mends, AnEnemyBulletOnAnotherEnemyIsNotScoredForMe) {
  GameObject& me = car("Me", true, {60, 0, 0});
  GameObject& shooter = car("Shooter", false, {0, 0, 0});
  GameObject& victim = car("Victim", false, {0, 0, 15}, 3);
  victim.child(0)->transform().setLocalPosition({0, 0.7f, 0});  // the body stands on its wheels, as in a race
  gunOn(me);  // my gun writes the flag true every step
  gunOn(shooter);
  frames60(2.0);  // the enemy opens fire after its reaction time, in bursts
  EXPECT_EQ(MyCarScoreScript::levelScore, 0);
  int hits = 0;
  const nlohmann::json record = CombatRecord::toJson();
  for (const auto& c : record["cars"])
    if (c["name"] == "Shooter")
      for (const auto& h : c["hits"]) {
        EXPECT_EQ(h["car"], "Victim");
        EXPECT_EQ(h["push"].get<float>(), BulletExplodeScript::kEnemyBulletPush) << "an enemy bullet's push";
        EXPECT_EQ(h["score"], 0);
        ++hits;
      }
  EXPECT_GE(hits, 1);
  // Half of one push is enough here, since the number of bullets that hit is not fixed.
  EXPECT_LT(velocity(victim).z, -0.5f * pushSpeed(BulletExplodeScript::kEnemyBulletPush));
}

// The enemy launcher gets no lock of its own, so its rocket has to fly straight even though my
// lock and the homing flag are both set.
TEST_F(Mends, AnEnemyRocketDoesNotHomeOnMyLockTarget) {
  GameObject& me = car("Me", true, {0, 0, 0});
  GameObject& target = car("Target", false, {0, 0, 80});
  GameObject& shooter = car("Shooter", false, {40, 0, 0});
  launcherOn(me);
  LockTargetScript::target = target;
  runUntilTime(2.5);  // my launcher has set the homing flag
  ASSERT_TRUE(RocketCreateScript::shooterCarIsMy);
  launcherOn(shooter);
  physicsSteps(2);
  GameObject* rocket = nullptr;
  // Picked by the shooter's name, because my own launcher may have a rocket in the air as well.
  for (GameObject* o : engine->allObjects())
    if (auto* r = o->getComponent<RocketScript>(); r && r->carShooterName == "Shooter") rocket = o;
  ASSERT_NE(rocket, nullptr);
  EXPECT_TRUE(rocket->getComponent<RocketScript>()->isStraight);
  EXPECT_FALSE(rocket->getComponent<RocketScript>()->targetEnemy);
}

// The wagon's front is at z = 37, so a bullet from z = 10 at 120 m/s passes the victim at z = 20
// and bursts after about 0.23 s. The stun has to end without the bullet that began it.
TEST_F(Mends, AStunEndsOnTimeWhenTheBulletBurstsOnATrain) {
  GameObject& victim = car("Victim", false, {0, 0, 20});
  GameObject& train = engine->createObject("Wagon");
  train.setTag("Train");
  train.transform().setPosition({0, 0, 40});
  train.addComponent<Rigidbody>().setKinematic(true);
  train.addComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(3, 3, 6));
  physicsSteps(1);
  bulletAt({0, 0, 10}, {0, 0, 40}, "Me", true);
  double hitAt = -1, burstAt = -1, drivingAgainAt = -1;
  while (engine->time() < 3.0) {
    // One step at a time, so each moment is known to 0.02 s; -1 means it has not happened yet.
    physicsSteps(1);
    if (hitAt < 0 && !driving(victim)) hitAt = engine->time();
    if (burstAt < 0 && countWith(*engine, "WeaponBullet") == 0) burstAt = engine->time();
    if (hitAt >= 0 && drivingAgainAt < 0 && driving(victim)) drivingAgainAt = engine->time();
  }
  ASSERT_GE(hitAt, 0.0);
  ASSERT_GE(burstAt, 0.0);
  EXPECT_LT(burstAt, hitAt + 0.8) << "the bullet was gone before the stun's end";
  // The tolerance is just over one physics step.
  EXPECT_NEAR(drivingAgainAt - hitAt, BulletExplodeScript::kAiStun, 0.021);
}

TEST_F(Mends, OverlappingStunsEachEndOnTheirOwn) {
  GameObject& victim = car("Victim", false, {0, 0, 0});
  physicsSteps(1);
  const double t0 = engine->time();
  ASSERT_TRUE(CarStun::stun(victim, true, 0.8f));
  runUntilTime(t0 + 0.5);
  ASSERT_TRUE(CarStun::stun(victim, true, 0.8f));
  runUntilTime(t0 + 0.76);
  EXPECT_FALSE(driving(victim));
  runUntilTime(t0 + 0.84);
  EXPECT_TRUE(driving(victim)) << "the first stun to end gives the control back";
}

// The rocket starts at z = 5 and is aimed at the car at z = 60, but the car at z = 25 is in its
// path. Push, stun and score must go with the contact, not with the target.
TEST_F(Mends, ASideRocketPushesTheCarItTouches) {
  GameObject& aimedAt = car("AimedAt", false, {0, 0, 60});
  GameObject& inTheWay = car("InTheWay", false, {0, 0, 25});
  physicsSteps(1);
  RightRocketCreateScript::target = aimedAt;
  GameObject& rocket = sideRocketTemplate()();
  rocket.transform().setPosition({0, 0, 5});
  auto* script = rocket.getComponent<RightRocketScript>();
  script->carShooterName = "Me";
  script->shooterIsMyCar = true;
  frames60(0.6);
  EXPECT_GT(velocity(inTheWay).y, 0.9f * pushSpeed(RightRocketScript::kPush));
  EXPECT_NEAR(glm::length(velocity(aimedAt)), 0.0f, 1e-4f);
  EXPECT_FALSE(driving(inTheWay)) << "the car touched is stunned";
  EXPECT_EQ(MyCarScoreScript::levelScore, 50);
}

// The same rule for the rocket that follows my lock: the car at z = 30 shields the locked one at z
// = 70.
TEST_F(Mends, AHomingRocketPushesTheCarItHits) {
  GameObject& me = car("Me", true, {0, 0, 0});
  GameObject& aimedAt = car("AimedAt", false, {0, 0, 70});
  GameObject& inTheWay = car("InTheWay", false, {0, 0, 30});
  physicsSteps(1);
  LockTargetScript::target = aimedAt;
  GameObject& rocket = rocketTemplate()();
  rocket.transform().setPosition({0, 0, 4});
  auto* script = rocket.getComponent<RocketScript>();
  script->carShooterName = me.name();
  script->shooterCarIsMy = true;
  frames60(0.6);
  EXPECT_FALSE(script->isStraight);
  EXPECT_GT(velocity(inTheWay).y, 0.5f * pushSpeed(RocketScript::kPush));
  EXPECT_LT(std::abs(velocity(aimedAt).y), 0.01f);
  EXPECT_EQ(MyCarScoreScript::levelScore, 90);
}

// Drives the same car over the same road twice, without and then with the boost, and compares the
// distance covered in the 2 s after it reached its cap.
TEST_F(Mends, ANitroBoostCarriesACarAtItsCapFurther) {
  PhysicsWorld::current()->setGravity({0, -9.81f, 0});
  GameObject& ground = engine->createObject("Ground");
  // The top face lies at y = 0 and the road runs from z = -3000 to 3000, which leaves 5800 m ahead
  // of the start at z = -2800.
  ground.addComponent<BoxCollider>(glm::vec3(0, -0.5f, 0), glm::vec3(40, 1, 6000));
  auto drive = [&](GameObject& c, int steps) {
    for (int i = 0; i < steps; ++i) {
      c.getComponent<VehicleController>()->Move(0, 1, 0, 0);
      physicsSteps(1);
    }
  };
  float gained[2];
  // `boosted` is both the switch and the index: gained[0] is the plain run, gained[1] the boosted
  // one.
  for (int boosted = 0; boosted < 2; ++boosted) {
    GameObject& c = buildCarTemplate(0, CarRole::MyCar);
    c.transform().setPosition({0, 0.05f, -2800.0f});
    c.getComponent<VehicleController>()->setEnabled(true);
    physicsSteps(1);
    drive(c, 1500);  // 30 s: long at its cap
    const float capSpeed = glm::length(velocity(c));
    const glm::vec3 p0 = c.transform().position();
    if (boosted) {
      ASSERT_TRUE(applyNitroBoost(c));
    }
    drive(c, 100);
    gained[boosted] = glm::length(c.transform().position() - p0);
    // 100 + 10 steps make 2.2 s since the boost, just past the time the cap needs to settle.
    drive(c, 10);  // the raised cap settles back over 2 s
    EXPECT_NEAR(glm::length(velocity(c)), capSpeed, 0.6f) << "settled back to the cap";
    // The step after it lets the destruction take effect before the next car is built on the same
    // spot.
    destroy(c);
    physicsSteps(1);
  }
  // As first written the cap took the boost back: about 0.3 m gained.
  EXPECT_GT(gained[1] - gained[0], 4.0f) << "unboosted " << gained[0] << " m, boosted " << gained[1] << " m";
}

// Dirties the statics as an earlier race could leave them, then starts a race. `someone` stays
// alive throughout, so the targets can only be empty because they were reset.
TEST_F(Mends, ASecondRaceStartsWithEveryCombatStaticReset) {
  GameObject& someone = car("Someone", false, {0, 0, 0});
  LockTargetScript::target = someone;
  RightRocketCreateScript::target = someone;
  BulletCreateScript::shooterCarIsMy = RocketCreateScript::shooterCarIsMy =
      RightRocketCreateScript::shooterCarIsMy = true;
  engine->createObject("CombatRace").addComponent<CombatRaceScript>();
  physicsSteps(1);
  EXPECT_FALSE(LockTargetScript::target);
  EXPECT_FALSE(RightRocketCreateScript::target);
  EXPECT_FALSE(BulletCreateScript::shooterCarIsMy);
  EXPECT_FALSE(RocketCreateScript::shooterCarIsMy);
  EXPECT_FALSE(RightRocketCreateScript::shooterCarIsMy);
}

}  // namespace
}  // namespace bl
