#pragma once
/// Small combat worlds: a physics world without gravity, box cars that float
/// where they are put (so a push shows as a clean change of velocity), award
/// objects as plain children, and every combat static reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cars/vehicle_controller.h"
#include "combat/combat_common.h"
#include "combat/bullet_create_script.h"
#include "combat/combat_race_script.h"
#include "combat/right_rocket_create_script.h"
#include "combat/rocket_create_script.h"
#include "scenes/combat/combat_templates.h"
#include "combat/combat_record.h"
#include "combat/picked_random_award_script.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehiclekit/ai_driver.h"
#include "race/countdown.h"
#include "race/my_car_score_script.h"
#include "support/engine_fixture.h"

namespace bl::test {

class CombatTest : public EngineTest {
 protected:
  static constexpr float kCarMass = 1000.0f;

  void SetUp() override {
    EngineTest::SetUp();
    PhysicsWorld::install(*engine);
    PhysicsWorld::current()->setGravity({0, 0, 0});
    Input::reset();
    Countdown::isSoundOn = false;
    MyCarScoreScript::levelScore = 0;
    CombatRaceScript::resetRaceStatics();
    CombatRecord::reset();
  }
  void TearDown() override {
    Input::reset();
    PhysicsWorld::uninstall(*engine);
    EngineTest::TearDown();
  }

  /// A floating box car: root tagged "MyCarTag" or "Player" with a body, a
  /// vehicle controller (my car) or an AI driver (enemy), and `boxes` solid
  /// boxes two levels below the root (root -> "Colliders" -> "BoxN").
  GameObject& car(const std::string& name, bool mine, glm::vec3 pos, int boxes = 1) {
    GameObject& c = engine->createObject(name);
    c.setTag(mine ? "MyCarTag" : "Player");
    c.transform().setPosition(pos);
    auto& body = c.addComponent<Rigidbody>();
    body.setMass(kCarMass);
    body.setUseGravity(false);
    GameObject& colliders = engine->createObject("Colliders", &c);
    for (int i = 0; i < boxes; ++i) {
      GameObject& b = engine->createObject("Box" + std::to_string(i), &colliders);
      b.transform().setLocalPosition(
          {0, 0, 1.2f * static_cast<float>(i) - 0.6f * static_cast<float>(boxes - 1)});
      b.addComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(2.0f, 1.4f, 1.2f));
    }
    if (mine) {
      c.addComponent<VehicleController>();
    } else {
      c.addComponent<AiDriver>().setEnabled(false);
    }
    return c;
  }

  /// Gives `c` an award logic with `count` award objects (children "AwardN",
  /// inactive), disabled until a box wakes it.
  PickedRandomAwardScript& awardLogic(GameObject& c, int count) {
    auto& logic = c.addComponent<PickedRandomAwardScript>();
    logic.setEnabled(false);
    for (int i = 0; i < count; ++i) {
      GameObject& a = engine->createObject("Award" + std::to_string(i), &c);
      a.setActive(false);
      logic.awards.emplace_back(a);
    }
    return logic;
  }

  /// Car -> award -> mount -> gun, at the car's nose, facing forward.
  BulletCreateScript& gunOn(GameObject& c) {
    GameObject& award = engine->createObject("GunAward", &c);
    GameObject& mount = engine->createObject("GunMount", &award);
    GameObject& gun = engine->createObject("Gun", &mount);
    gun.transform().setLocalPosition({0, 0, 3.0f});
    auto& g = gun.addComponent<BulletCreateScript>();
    g.bulletRigidBody = bulletTemplate();
    return g;
  }
  /// Car -> award -> launcher, ahead of the car.
  RocketCreateScript& launcherOn(GameObject& c) {
    GameObject& award = engine->createObject("RocketAward", &c);
    GameObject& l = engine->createObject("Launcher", &award);
    l.transform().setLocalPosition({0, 0, 3.0f});
    auto& r = l.addComponent<RocketCreateScript>();
    r.bulletRigidBody = rocketTemplate();
    return r;
  }
  RightRocketCreateScript& sideLauncherOn(GameObject& c) {
    GameObject& award = engine->createObject("SideAward", &c);
    GameObject& l = engine->createObject("SideLauncher", &award);
    l.transform().setLocalPosition({1.5f, 0, 0});
    auto& r = l.addComponent<RightRocketCreateScript>();
    r.rightRocketRigidBody = sideRocketTemplate();
    return r;
  }
  static int shots(const std::string& car, const char* weapon) {
    const nlohmann::json record = CombatRecord::toJson();
    for (const auto& c : record["cars"])
      if (c["name"] == car) return c["shots"][weapon].get<int>();
    return 0;
  }

  /// Whole 60 Hz frames with input read each one, until `seconds` have passed.
  void frames60(double seconds) {
    const double end = engine->time() + seconds - 1e-9;
    while (engine->time() < end) {
      Input::beginFrame(1.0f / 60.0f);
      engine->frame(1.0f / 60.0f);
    }
  }
  void physicsSteps(int n) {
    const uint64_t end = engine->physicsStepCount() + static_cast<uint64_t>(n);
    while (engine->physicsStepCount() < end) engine->frame(0.02f);
  }
  /// Frames of 0.02 s (one physics step each) until game time passes `t`.
  void runUntilTime(double t) {
    while (engine->time() < t - 1e-9) engine->frame(0.02f);
  }

  static glm::vec3 velocity(GameObject& c) { return c.getComponent<Rigidbody>()->velocity(); }
  /// The velocity change a push of `force` N for one step gives a test car.
  static float pushSpeed(float force) { return force * 0.02f / kCarMass; }
  static bool driving(GameObject& c) { return c.getComponent<AiDriver>()->m_Driving; }
  static int countWith(Engine& e, const std::string& prefix) {
    int n = 0;
    for (GameObject* o : e.allObjects())
      if (!o->destroyPending() && o->name().rfind(prefix, 0) == 0) ++n;
    return n;
  }
};

}  // namespace bl::test
