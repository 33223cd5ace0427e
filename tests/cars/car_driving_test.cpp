// The five cars on the real physics: they rest still, reach and hold their
// capped speed on the flat, stop, and hold a hard turn without rolling over.
#include <cmath>

#include "car_fixture.h"
#include "platform/core/transform.h"
#include "platform/physics/wheel_collider.h"
#include "cars/car_catalogue.h"

namespace bl {
namespace {

using test::CarTest;

class CarDriving : public CarTest, public ::testing::WithParamInterface<int> {
 protected:
  void drive(GameObject& car, int steps, float steer, float accel, float brake = 0.0f) {
    auto* vc = car.getComponent<VehicleController>();
    for (int i = 0; i < steps; ++i) {
      vc->Move(steer, accel, brake, 0.0f);
      physicsSteps(1);
    }
  }
};

TEST_P(CarDriving, RestsWithoutJitter) {
  flatGround();
  GameObject& car = releasedCar(GetParam());
  physicsSteps(150);  // settle on the springs
  const glm::vec3 settled = car.transform().position();
  float worst = 0.0f;
  for (int i = 0; i < 100; ++i) {
    physicsSteps(1);
    worst = std::max(worst, speedOf(car));
  }
  EXPECT_LT(worst, 0.05f);
  EXPECT_LT(glm::length(car.transform().position() - settled), 0.02f);
  EXPECT_GT(car.transform().up().y, 0.995f);
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(car.getComponent<VehicleController>()->m_WheelColliders[i]->isGrounded());
}

TEST_P(CarDriving, ReachesAndHoldsItsCappedSpeedThenStops) {
  flatGround();
  GameObject& car = releasedCar(GetParam());
  physicsSteps(50);
  const float cap = cappedSpeed(carTuning(GetParam()));
  drive(car, 750, 0.0f, 1.0f);  // 15 s flat out
  const float top = speedOf(car);
  EXPECT_GT(top, cap * 0.97f) << "top speed " << top;
  EXPECT_LE(top, cap + 0.3f);  // the cap acts in Move; one step of thrust may follow
  EXPECT_GT(car.transform().up().y, 0.98f);
  EXPECT_LT(std::abs(car.transform().position().x), 3.0f);  // ran straight

  int stopSteps = 0;
  auto* vc = car.getComponent<VehicleController>();
  while (speedOf(car) > 1.0f && stopSteps < 1000) {
    vc->Move(0.0f, 0.0f, -1.0f, 1.0f);
    physicsSteps(1);
    ++stopSteps;
  }
  EXPECT_LT(stopSteps * 0.02f, 6.0f) << "took " << stopSteps * 0.02f << " s to stop";
}

TEST_P(CarDriving, HoldsAFullLockTurnAtSpeedWithoutRollingOver) {
  flatGround();
  GameObject& car = releasedCar(GetParam());
  physicsSteps(50);
  drive(car, 400, 0.0f, 1.0f);
  float lowestUp = 1.0f;
  const float startHeading = car.transform().eulerAngles().y;
  auto* vc = car.getComponent<VehicleController>();
  for (int i = 0; i < 200; ++i) {
    vc->Move(1.0f, 1.0f, 0.0f, 0.0f);
    physicsSteps(1);
    lowestUp = std::min(lowestUp, car.transform().up().y);
  }
  EXPECT_GT(lowestUp, 0.85f);
  EXPECT_GT(speedOf(car), 5.0f);
  EXPECT_NE(car.transform().eulerAngles().y, startHeading);
}

INSTANTIATE_TEST_SUITE_P(AllModels, CarDriving, ::testing::Range(0, 5));

}  // namespace
}  // namespace bl
