// Each car is worth its price: on a flat run at full throttle from rest, a
// dearer car reaches a higher top speed and covers 500 m sooner. (Whole races,
// where the cars meet, are measured by bench/car_pace.py.)
#include "cars/car_catalogue.h"
#include "cars/car_fixture.h"

namespace bl::test {
namespace {

class PricePace : public CarTest {};

TEST_F(PricePace, DearerCarsAreFasterOnTheFlat) {
  flatGround();
  float lastTime = 1e9f, lastTop = 0.0f;  // seconds to 500 m, m/s
  int lastPrice = -1;
  for (int m = 0; m < kCarModelCount; ++m) {
    SCOPED_TRACE(carModel(m).name);
    EXPECT_GT(carModel(m).price, lastPrice);
    GameObject& car = releasedCar(m, {20.0f * static_cast<float>(m), 0.05f, 0.0f});
    auto* controller = car.getComponent<VehicleController>();
    float top = 0.0f, time = 0.0f;
    for (int step = 0; step < 2500 && car.transform().position().z < 500.0f; ++step) {  // 50 s at most
      controller->Move(0.0f, 1.0f, 0.0f, 0.0f);
      physicsSteps(1);
      time += 0.02f;
      top = std::max(top, speedOf(car));
    }
    EXPECT_GT(top, lastTop);
    EXPECT_LT(time, lastTime);
    lastTop = top;
    lastTime = time;
    lastPrice = carModel(m).price;
    engine->destroy(car);
    physicsSteps(1);
  }
}

}  // namespace
}  // namespace bl::test
