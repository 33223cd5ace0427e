// The release of the cars: what CarControlActive switches on, when, and how it
// silences cars in a race with sound off. Uses the real car templates, which
// start with all their driving parts switched off.
#include <gtest/gtest.h>

#include <array>

#include "cars/cars_bodies_change_script.h"
#include "cars/check_if_car_is_moving_script.h"
#include "cars/enemy_cars_bodies_script.h"
#include "cars/user_input_driver.h"
#include "cars/vehicle_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/vehiclekit/ai_driver.h"
#include "platform/vehiclekit/engine_sound.h"
#include "platform/vehiclekit/waypoint_progress_tracker.h"
#include "race/car_control_active.h"
#include "race/countdown.h"
#include "scenes/cars/car_templates.h"
#include "support/engine_fixture.h"

namespace bl {
namespace {

class CarRelease : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PhysicsWorld::install(*engine);
    AudioSystem::install(*engine, true);
  }
  void TearDown() override {
    AudioSystem::uninstall(*engine);
    PhysicsWorld::uninstall(*engine);
    EngineTest::TearDown();
  }

  /// Four cars on a row (enemy 3 may be missing: its place built no body), the
  /// body builders that hold them, the rank marker and the inactive release.
  void build(bool withEnemy3 = true) {
    GameObject& myBuilderObject = engine->createObject("CarsBodiesChangeObject");
    myBuilderObject.setActive(false);  // its own creation step must not build a car
    auto& myBuilder = myBuilderObject.addComponent<CarsBodiesChangeScript>();
    cars[0] = &buildCarTemplate(0, CarRole::MyCar);
    myBuilder.myCar = cars[0];

    for (int i = 0; i < 3; ++i) {
      GameObject& place = engine->createObject("Enemy" + std::to_string(i + 1) + "CarsPlaceObject");
      place.setActive(false);
      auto& builder = place.addComponent<EnemyCarsBodiesScript>();
      if (i < 2 || withEnemy3) {
        cars[i + 1] = &buildCarTemplate(i + 1, CarRole::Enemy);
        builder.enemyCar = cars[i + 1];
      }
      places[i] = &place;
    }
    for (int i = 0; i < 4; ++i)
      if (cars[i]) cars[i]->transform().setPosition({i * 6.0f, 0.6f, 0.0f});

    marker = &engine->createObject("TheMarkerToCalculateRank");
    marker->setActive(false);
    release = &engine->createObject("CarActiveManager");
    release->setActive(false);
    auto& activation = release->addComponent<CarControlActive>();
    activation.CarsBodiesChangeObject = &myBuilderObject;
    activation.CarsBodiesEnemyPlaceObject_1 = places[0];
    activation.CarsBodiesEnemyPlaceObject_2 = places[1];
    activation.CarsBodiesEnemyPlaceObject_3 = places[2];
    activation.TheMarkerToCalculateRank = marker;
  }

  template <class T>
  bool on(int car) const {
    auto* c = cars[car]->getComponent<T>();
    return c && c->enabled();
  }

  /// Every audio source of the car's wheel hubs (child 1).
  std::vector<AudioSource*> hubSources(int car) const {
    std::vector<AudioSource*> out;
    for (GameObject* hub : cars[car]->child(1)->children())
      for (AudioSource* a : hub->getComponents<AudioSource>()) out.push_back(a);
    return out;
  }

  std::array<GameObject*, 4> cars{};
  GameObject* places[3] = {};
  GameObject* marker = nullptr;
  GameObject* release = nullptr;
};

TEST_F(CarRelease, SwitchesOnDrivingAtOnceAndStuckDetectionFiveSecondsLater) {
  Countdown::isSoundOn = true;
  build();
  runFor(1.0);
  // Before the release nothing drives, tracks or sounds.
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(on<VehicleController>(i)) << i;
    EXPECT_FALSE(on<EngineSound>(i)) << i;
    EXPECT_FALSE(on<checkIfCarIsMovingScript>(i)) << i;
  }
  EXPECT_FALSE(on<UserInputDriver>(0));

  release->setActive(true);
  double releasedAt = engine->time();
  frames(1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(on<VehicleController>(i)) << i;
    EXPECT_TRUE(on<EngineSound>(i)) << i;
  }
  EXPECT_TRUE(on<UserInputDriver>(0));
  for (int i = 1; i < 4; ++i) {
    EXPECT_TRUE(on<AiDriver>(i)) << i;
    EXPECT_TRUE(on<WaypointProgressTracker>(i)) << i;
  }
  EXPECT_TRUE(marker->activeSelf());

  double stuckOnAt = -1;
  while (engine->time() < releasedAt + 6.0) {
    frames(1);
    bool all = true;
    for (int i = 0; i < 4; ++i) all = all && on<checkIfCarIsMovingScript>(i);
    if (all && stuckOnAt < 0) stuckOnAt = engine->time() - releasedAt;
  }
  EXPECT_NEAR(stuckOnAt, 5.0, 2.0 / 60.0 + 1e-6);
}

TEST_F(CarRelease, SoundOffSilencesEngineAndWheelHubsOfEveryCar) {
  Countdown::isSoundOn = false;
  build();
  release->setActive(true);
  frames(2);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(on<EngineSound>(i)) << i;
    auto hubs = hubSources(i);
    ASSERT_FALSE(hubs.empty());
    for (AudioSource* a : hubs) EXPECT_FALSE(a->enabled()) << i;
  }
  // Driving does not depend on sound.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(on<VehicleController>(i)) << i;
}

// A hub without audio stops silencing that car only, with a log line; the
// other cars are silenced as usual and the race starts.
TEST_F(CarRelease, FaultWhileSilencingOneCarSparesTheOthers) {
  Countdown::isSoundOn = false;
  build();
  GameObject* firstHub = cars[1]->child(1)->child(0);
  for (AudioSource* a : firstHub->getComponents<AudioSource>()) firstHub->destroyComponent(*a);
  frames(1);
  auto before = Log::counts()[static_cast<int>(LogLevel::Diagnostic)];
  release->setActive(true);
  frames(2);
  EXPECT_GT(Log::counts()[static_cast<int>(LogLevel::Diagnostic)], before);
  for (int i : {0, 2, 3})
    for (AudioSource* a : hubSources(i)) EXPECT_FALSE(a->enabled()) << i;
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(on<VehicleController>(i)) << i;
}

TEST_F(CarRelease, MissingEnemyBodyIsSkipped) {
  Countdown::isSoundOn = true;
  build(/*withEnemy3=*/false);
  release->setActive(true);
  runFor(6.0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(on<VehicleController>(i)) << i;
    EXPECT_TRUE(on<checkIfCarIsMovingScript>(i)) << i;
  }
  EXPECT_TRUE(marker->activeSelf());
}

}  // namespace
}  // namespace bl
