#pragma once
// Plain-object fixtures for the race behaviours: cars and cubes as bare scene
// objects whose trigger hooks are called directly, race statics reset per test.
#include <gtest/gtest.h>

#include <string>

#include "frontend/scene_index.h"
#include "scenes/scene_registry.h"
#include "ads/get_admin_flag_server_script.h"
#include "platform/adsdk/ads_sdk.h"
#include "platform/core/application.h"
#include "platform/core/run_report.h"
#include "platform/core/scenes.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"
#include "platform/vehiclekit/car_drive.h"
#include "race/add_num_car_go_script.h"
#include "race/add_num_my_car_go_script.h"
#include "race/best_lap.h"
#include "race/calculate_ranking_script.h"
#include "race/countdown.h"
#include "race/race_state.h"
#include "race/lap_complete.h"
#include "race/lap_rules.h"
#include "race/lap_time_manager.h"
#include "race/my_car_score_script.h"
#include "race/race_record.h"
#include "race/ranking_new_script.h"
#include "support/engine_fixture.h"

namespace bl::test {

/// A vehicle controller that only remembers it exists.
class StubDrive : public CarDrive {
 public:
  void Move(float, float, float, float) override {}
  float CurrentSpeed() const override { return 0; }
  float MaxSpeed() const override { return 100; }
  float Revs() const override { return 0; }
  float AccelInput() const override { return 0; }
};

class RaceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    resetRaceState();
    Countdown::isSoundOn = true;
    GetAdminFlagServerScript::FlagToShowAd = true;
    AdsSdk::install(nullptr);
    RaceRecord::reset();
    RunReport::reset();
    Application::resetQuit();
    finishScreenBuilds = 0;
    nameGameScenes();
    sceneTable().setBuilder(scene::Finish, [this](Engine&) { ++finishScreenBuilds; });
  }
  void TearDown() override {
    sceneTable().setBuilder(scene::Finish, {});
    AdsSdk::install(nullptr);
    Application::resetQuit();
    EngineTest::TearDown();
  }

  GameObject& cube(const std::string& name) {
    GameObject& c = engine->createObject(name);
    c.setTag(std::string(kCheckpointTag));
    c.addComponent<AddNumMyCarGoScript>();
    return c;
  }

  /// A car body: lap counter, vehicle controller stub and rigid body.
  GameObject& car(const std::string& name, std::string_view tag) {
    GameObject& c = engine->createObject(name);
    c.setTag(std::string(tag));
    c.addComponent<AddNumCarGoScript>();
    c.addComponent<StubDrive>();
    c.addComponent<Rigidbody>();
    return c;
  }

  /// The car enters the cube: both sides hear it, as physics would tell them.
  void enter(GameObject& theCar, GameObject& theCube) {
    if (auto* counter = theCar.getComponent<AddNumCarGoScript>())
      counter->onTriggerEnter(TriggerContact{&theCube, nullptr, nullptr});
    for (auto* b : theCube.getComponents<Behaviour>())
      b->onTriggerEnter(TriggerContact{&theCar, nullptr, &theCar});
  }

  /// Drives `theCar` through `count` fresh checkpoints and the finish cube.
  void driveLap(GameObject& theCar, GameObject& finish, int count = 10) {
    for (int i = 0; i < count; ++i) enter(theCar, checkpoint(i));
    enter(theCar, finish);
  }

  GameObject& checkpoint(int i) {
    std::string name = "pointLap" + std::to_string(i);
    if (GameObject* c = engine->find(name)) return *c;
    return cube(name);
  }

  Text& label(const std::string& name) { return engine->createObject(name).addComponent<Text>(); }

  static int laps(GameObject& c) { return c.getComponent<AddNumCarGoScript>()->numLap; }
  static bool driving(GameObject& c) { return c.getComponent<CarDrive>()->enabled(); }

  int finishScreenBuilds = 0;
};

}  // namespace bl::test
