#pragma once
/// A fresh engine with the real physics world, a flat ground box and the
/// race statics the car code reads reset to their start values.
#include <gtest/gtest.h>

#include "cars/brake_touch.h"
#include "cars/car_global.h"
#include "cars/vehicle_controller.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "race/countdown.h"
#include "cars/create_random_num_script.h"
#include "scenes/cars/car_templates.h"
#include "support/engine_fixture.h"

namespace bl::test {

class CarTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PhysicsWorld::install(*engine);
    Input::reset();
    Countdown::isSoundOn = true;
    BrakeTouch::down = false;
    CarGlobal::CarType = 0;
    CreateRandomNumScript::num1 = CreateRandomNumScript::num2 = CreateRandomNumScript::num3 = 0;
  }
  void TearDown() override {
    Input::reset();
    PhysicsWorld::uninstall(*engine);
    EngineTest::TearDown();
  }

  /// A static ground box whose top face is y = 0, 3 km square.
  GameObject& flatGround() {
    GameObject& g = engine->createObject("Ground");
    g.addComponent<BoxCollider>(glm::vec3(0, -0.5f, 0), glm::vec3(3000, 1, 3000));
    return g;
  }

  /// Runs frames until `n` more physics steps have run.
  void physicsSteps(int n) {
    const uint64_t end = engine->physicsStepCount() + static_cast<uint64_t>(n);
    while (engine->physicsStepCount() < end) engine->frame(0.02f);
  }

  /// A car of `model` at `pos`, its controller switched on and its creation step run.
  GameObject& releasedCar(int model, glm::vec3 pos = {0, 0.05f, 0}, CarRole role = CarRole::MyCar) {
    GameObject& car = buildCarTemplate(model, role);
    car.transform().setPosition(pos);
    car.getComponent<VehicleController>()->setEnabled(true);
    physicsSteps(1);
    return car;
  }

  static float speedOf(GameObject& car) { return glm::length(car.getComponent<Rigidbody>()->velocity()); }
};

}  // namespace bl::test
