// Stuck detection: the schedule starting when checking starts, the stuck and
// tip-over boundaries, and the restart of an enemy's AI driver.
#include <cmath>

#include "car_fixture.h"
#include "cars/check_if_car_is_moving_script.h"
#include "platform/core/transform.h"
#include "platform/vehiclekit/ai_driver.h"

namespace bl {
namespace {

using test::CarTest;

// The car is a bare object: the check moves poses directly and needs no physics.
class StuckCheck : public CarTest {
 protected:
  checkIfCarIsMovingScript& carWithCheck(const char* tag = "MyCarTag") {
    GameObject& car = engine->createObject("Car");
    car.setTag(tag);
    auto& check = car.addComponent<checkIfCarIsMovingScript>();
    check.setEnabled(false);
    return check;
  }
  // Runs the check inside a physics step, as the schedule does (t = 0.02 s).
  struct CheckNow : Behaviour {
    checkIfCarIsMovingScript* target = nullptr;
    bool pending = false;
    void fixedUpdate() override {
      if (pending && target) target->CheckPositionOfCar();
      pending = false;
    }
  };
  void checkInStep(checkIfCarIsMovingScript& c) {
    if (!runner) runner = &engine->createObject("Runner").addComponent<CheckNow>();
    runner->target = &c;
    runner->pending = true;
    physicsSteps(1);
  }
  static float heading(const checkIfCarIsMovingScript& c) { return c.transform().eulerAngles().y; }
  CheckNow* runner = nullptr;
};

TEST_F(StuckCheck, LateRaceChecksOncePerPeriodFromWhenCheckingStarts) {
  runFor(300.0, 0.1f);  // a race reached through the menus starts late
  auto& check = carWithCheck();
  check.setEnabled(true);
  runFor(14.0 + 0.1);
  ASSERT_TRUE(check.ifIActiveDAndEnabled);
  EXPECT_NEAR(check.nextActionTime, engine->time() + 6.0 - 0.1, 0.05);
  EXPECT_NEAR(heading(check), 0.0f, 1e-3f);  // no burst of checks
  runFor(6.0);
  EXPECT_NEAR(heading(check), 16.0f, 1e-2f);  // one check: 800 x 0.02 degrees
  check.transform().setPosition({0, 0, 0});   // it slid back into its corner
  runFor(6.0);
  EXPECT_NEAR(heading(check), 32.0f, 1e-2f);
}

TEST_F(StuckCheck, StuckBoundaryIsStrictlyBelowASquaredTenth) {
  struct Case {
    const char* what;
    float dx;
    bool moved;
  };
  float exact = std::sqrt(0.1f);
  while (exact * exact < 0.1f) exact = std::nextafter(exact, 1.0f);
  while (exact * exact > 0.1f) exact = std::nextafter(exact, 0.0f);
  ASSERT_EQ(exact * exact, 0.1f);
  const Case cases[] = {{"standing still", 0.0f, true},
                        {"just under", std::nextafter(exact, 0.0f), true},
                        {"exactly a squared tenth", exact, false},
                        {"a metre", 1.0f, false}};
  for (const Case& c : cases) {
    auto& check = carWithCheck();
    check.prevPos = {0, 0, 0};
    check.transform().setPosition({c.dx, 0, 0});
    checkInStep(check);
    EXPECT_EQ(std::abs(heading(check)) > 1.0f, c.moved) << c.what;
    EXPECT_EQ(check.prevPos, glm::vec3(c.dx, 0, 0)) << c.what << ": prevPos is the pose before any move";
  }
}

TEST_F(StuckCheck, OnlyATiltPastTheSideIsRighted) {
  struct Case {
    float roll;
    bool righted;
  } cases[] = {{0.0f, false}, {45.0f, false}, {90.0f, false}, {90.5f, true}, {180.0f, true}};
  for (const Case& c : cases) {
    auto& check = carWithCheck();
    check.prevPos = {-5, 0, 0};  // moving: no recovery move
    // Exactly on its side the up direction must be horizontal to the last bit.
    check.transform().setRotation(quatFromEuler({0, 0, c.roll}));
    if (c.roll == 90.0f) {
      // Rounding may leave the up a hair below the horizon; nudge it to exactly level.
      float z = 0.70710677f;
      for (int i = 0; i < 16 && glm::dot(check.transform().up(), glm::vec3(0, -1, 0)) > 0.0f; ++i) {
        z = std::nextafter(z, 0.0f);
        check.transform().setRotation(glm::quat(0.70710677f, 0, 0, z));
      }
      ASSERT_LE(glm::dot(check.transform().up(), glm::vec3(0, -1, 0)), 0.0f);
      ASSERT_LT(std::abs(check.transform().up().y), 1e-6f);
    }
    const float y0 = check.transform().position().y;
    checkInStep(check);
    const float roll = check.transform().eulerAngles().z;
    EXPECT_EQ(std::abs(roll) < 1e-3f || std::abs(roll - 360.0f) < 1e-3f, c.righted || c.roll == 0.0f) << c.roll;
    EXPECT_EQ(check.transform().position().y > y0 + 1.0f, c.righted) << c.roll;
  }
}

TEST_F(StuckCheck, StuckOnItsBackIsTurnedPushedBackLiftedAndRightedInOneCheck) {
  auto& check = carWithCheck();
  check.transform().setPositionAndRotation({0, 1, 0}, quatFromEuler({0, 0, 180}));
  check.prevPos = {0, 1, 0};
  checkInStep(check);
  const glm::vec3 p = check.transform().position();
  EXPECT_GT(p.y, 1.0f + 1.6f + 2.4f - 0.01f);                  // both lifts go up, never into the road
  EXPECT_GT(check.transform().up().y, 0.99f);                  // righted
  EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), 1.6f, 0.01f);  // pushed back 80 x 0.02
}

TEST_F(StuckCheck, AStuckEnemyGetsItsDriverGoingAgainAndAMovingOneIsLeftAlone) {
  for (bool stuck : {true, false}) {
    auto& check = carWithCheck("Player");
    GameObject& car = check.gameObject();
    car.addComponent<Rigidbody>();
    auto& vc = car.addComponent<VehicleController>();
    vc.setEnabled(false);
    auto& ai = car.addComponent<AiDriver>();
    ai.setEnabled(false);
    ai.m_Driving = false;
    check.setEnabled(true);
    physicsSteps(1);  // creation step: an enemy
    ASSERT_TRUE(check.isEnemy);
    check.prevPos = stuck ? car.transform().position() : glm::vec3(50, 0, 0);
    checkInStep(check);
    EXPECT_EQ(ai.m_Driving, stuck);
    EXPECT_EQ(vc.enabled(), stuck);
    EXPECT_FALSE(ai.enabled());  // the driver's own switch stays as it was
  }
}

}  // namespace
}  // namespace bl
