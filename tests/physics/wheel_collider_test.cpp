#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics_test_support.h"
#include "platform/core/math_constants.h"
#include "platform/physics/physics.h"
#include "test_car.h"

namespace bl::test {
namespace {

class WheelTest : public PhysicsTest {
 protected:
  // A wheel reaches 0.2 + 0.35 = 0.55 m below its mount, so from 0.6 m the car first drops 5 cm.
  // Tests must step before they rely on ground contact.
  void SetUp() override {
    PhysicsTest::SetUp();
    makeGround(*engine);
    car = makeTestCar(*engine, {0, 0.6f, 0});
  }
  /// Holds the car near `target` m/s with a simple throttle.
  void cruise(float target, int n) {
    for (int i = 0; i < n; ++i) {
      float err = target - car.forwardSpeed();
      // One m/s too slow gives 200 per wheel, 3 m/s or more gives the full 600. Above the target
      // the torque is zero, never braking, and the last value stays set on return.
      car.setMotor(std::clamp(err * 200.0f, 0.0f, 600.0f));
      steps(1);
    }
  }
  // A failed ASSERT leaves only this helper; the calling test carries on.
  void expectFinite() {
    glm::vec3 p = car.root->transform().position();
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    ASSERT_TRUE(std::isfinite(car.speed()));
  }
  TestCar car;
};

TEST_F(WheelTest, RestsOnItsSpringsWithoutJitterOrSinking) {
  steps(150);
  glm::vec3 settled = car.root->transform().position();
  float maxVy = 0.0f;
  for (int i = 0; i < 100; ++i) {
    steps(1);
    // Sampling the peak at each step catches a bounce that happens to end where it began, which
    // the position check alone would miss.
    maxVy = std::max(maxVy, std::fabs(car.body->velocity().y));
  }
  EXPECT_LT(maxVy, 0.01f);
  EXPECT_LT(glm::length(car.root->transform().position() - settled), 0.005f);
  // Rests at the target: radius 0.35 + half the 0.2 m travel under the mounts.
  EXPECT_NEAR(car.root->transform().position().y, 0.45f, 0.02f);
  for (auto* w : car.wheels) {
    WheelHit hit;
    ASSERT_TRUE(w->getGroundHit(hit));
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // The mounts are symmetric about the centre of mass, so each wheel carries a quarter of the
    // weight, about 3,679 N.
    EXPECT_NEAR(hit.force, 1500.0f * 9.81f / 4.0f, 150.0f);
    EXPECT_NEAR(std::fabs(hit.forwardSlip) + std::fabs(hit.sidewaysSlip), 0.0f, 0.01f);
    glm::vec3 pos;
    glm::quat rot;
    w->getWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, 0.35f, 0.02f) << "wheel centre one radius above the ground";
  }
}

TEST_F(WheelTest, AcceleratesUnderMotorTorqueAndStopsUnderBrakes) {
  steps(50);
  car.setMotor(400.0f);
  steps(150);
  float speed = car.forwardSpeed();
  EXPECT_GT(speed, 6.0f);
  EXPECT_NEAR(car.root->transform().position().x, 0.0f, 0.05f) << "drives straight";
  EXPECT_GT(car.wheels[2]->rpm(), 100.0f);
  // Rolling: the wheel surface keeps up with the car.
  EXPECT_NEAR(car.wheels[2]->rpm() * kTwoPi / 60.0f * 0.35f, speed, 0.5f);

  car.setMotor(0.0f);
  car.setBrake(1500.0f);
  float z0 = car.root->transform().position().z;
  steps(250);
  EXPECT_LT(car.speed(), 0.05f);
  float stopZ = car.root->transform().position().z;
  EXPECT_GT(stopZ - z0, 2.0f);
  steps(100);
  EXPECT_NEAR(car.root->transform().position().z, stopZ, 0.01f) << "no creeping or reversing";
}

TEST_F(WheelTest, HugeHandbrakeLocksTheRearWheelsWithoutBlowingUp) {
  steps(50);
  cruise(15.0f, 300);
  ASSERT_GT(car.forwardSpeed(), 13.0f);
  WheelHit before;
  car.wheels[2]->getGroundHit(before);
  car.setMotor(0.0f);
  // The largest finite float overflows to infinity in almost any product, so the wheel must lock
  // without letting that reach the body's state.
  const float huge = std::numeric_limits<float>::max();
  car.wheels[2]->brakeTorque = huge;
  car.wheels[3]->brakeTorque = huge;
  steps(5);
  for (int i : {2, 3}) {
    WheelHit hit;
    ASSERT_TRUE(car.wheels[i]->getGroundHit(hit));
    EXPECT_EQ(car.wheels[i]->rpm(), 0.0f);
    EXPECT_LT(hit.forwardSlip, -0.5f) << "a locked wheel slides";
    EXPECT_GT(std::fabs(hit.forwardSlip), std::fabs(before.forwardSlip) + 0.5f);
  }
  float speed = car.forwardSpeed();
  EXPECT_LT(speed, 15.0f);
  // Five steps are 0.1 s: falling from 13 to 10 m/s would take 30 m/s², far more than a tyre's
  // grip gives.
  EXPECT_GT(speed, 10.0f) << "a sliding tyre still has a limit";
  steps(300);
  expectFinite();
  EXPECT_LT(car.speed(), 0.1f);
  EXPECT_GT(car.root->transform().up().y, 0.95f);
}

TEST_F(WheelTest, TurnsOnTheCircleItsSteerAngleImplies) {
  steps(50);
  const float steer = 20.0f;
  car.setSteer(steer);
  cruise(4.0f, 200);
  // Follow the middle of the rear axle round more than a full lap.
  std::vector<glm::vec2> path;
  for (int i = 0; i < 400; ++i) {
    cruise(4.0f, 1);
    glm::vec3 p = car.root->transform().transformPoint({0, 0, -1.3f});
    path.emplace_back(p.x, p.z);
  }
  // Least-squares circle through the path: x² + z² + D·x + E·z + F = 0.
  glm::dmat3 m(0.0);
  glm::dvec3 rhs(0.0);
  for (auto& p : path) {
    glm::dvec3 row(p.x, p.y, 1.0);
    // Each point gives row · (D, E, F) = -(x² + z²), with z held in p.y; summing builds the normal
    // equations. A circle of radius 7 about (7, 0) gives D = -14, E = F = 0, hence centre (7, 0)
    // and radius 7.
    m += glm::outerProduct(row, row);
    rhs -= row * double(p.x * p.x + p.y * p.y);
  }
  glm::dvec3 def = glm::inverse(m) * rhs;
  glm::vec2 centre(float(-def.x / 2), float(-def.y / 2));
  float mean = float(std::sqrt(def.x * def.x / 4 + def.y * def.y / 4 - def.z));
  float spread = 0.0f;
  for (auto& p : path) spread = std::max(spread, std::fabs(glm::length(p - centre) - mean));
  // With only the front wheels steered, the turning centre lies on the rear axle's line: 2.6 / tan
  // 20° is about 7.14 m.
  float expected = TestCar::kWheelbase / std::tan(glm::radians(steer));
  EXPECT_NEAR(mean, expected, expected * 0.15f);
  EXPECT_LT(spread, 0.5f) << "a steady circle";
  // Positive steer turns towards +X: the circle's centre is on the car's right at the start.
  EXPECT_GT(centre.x, 0.0f);
}

TEST_F(WheelTest, ReportsNoGroundContactWhenLifted) {
  steps(50);
  car.root->transform().setPosition({0, 5, 0});
  steps(1);
  for (auto* w : car.wheels) {
    WheelHit hit;
    // A junk value beforehand proves that a miss clears the result rather than leaving it
    // untouched.
    hit.normal = glm::vec3(1.0f);
    EXPECT_FALSE(w->getGroundHit(hit));
    EXPECT_EQ(hit.normal, glm::vec3(0.0f));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_FALSE(w->isGrounded());
    glm::vec3 pos;
    glm::quat rot;
    w->getWorldPose(pos, rot);
    EXPECT_NEAR(car.root->transform().position().y - pos.y, 0.2f, 0.01f) << "fully extended";
  }
  steps(150);
  EXPECT_TRUE(car.wheels[0]->isGrounded()) << "lands again";
}

TEST_F(WheelTest, WheelsIgnoreTheirOwnCarAndTriggers) {
  // A trigger volume covering the ground and a collider of the car below its mounts.
  GameObject& zone = engine->createObject("Zone");
  zone.addComponent<BoxCollider>(glm::vec3(0, 0.3f, 0), glm::vec3(20, 0.6f, 20)).setTrigger(true);
  GameObject& skid = engine->createObject("SkidPlate", car.root);
  // The plate spans both front wheels' rays and rides about 0.25 m above the ground at rest, so a
  // wheel that hit it would fail the height check below.
  skid.addComponent<BoxCollider>(glm::vec3(0, -0.2f, 1.3f), glm::vec3(2.0f, 0.05f, 0.5f));
  steps(150);
  WheelHit hit;
  ASSERT_TRUE(car.wheels[0]->getGroundHit(hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
  EXPECT_NEAR(hit.point.y, 0.0f, 0.05f);
}

TEST_F(WheelTest, AGroundRemovedUnderTheWheelsIsNotReportedAfterwards) {
  // A plank the car rests on, removed between two steps (as a rocket on the
  // road is): what the wheels stood on must read as gone, not as freed memory.
  GameObject& plank = engine->createObject("Plank");
  plank.addComponent<BoxCollider>(glm::vec3(0, 0.1f, 0), glm::vec3(6, 0.2f, 6));
  steps(100);
  WheelHit hit;
  ASSERT_TRUE(car.wheels[0]->getGroundHit(hit));
  ASSERT_EQ(hit.collider->gameObject().name(), "Plank");
  engine->destroy(plank);
  engine->frame(0.0f);  // the removal happens at the end of the frame, before the next step
  ASSERT_TRUE(car.wheels[0]->getGroundHit(hit)) << "still the last step's contact";
  EXPECT_EQ(hit.collider, nullptr);
  steps(100);
  ASSERT_TRUE(car.wheels[0]->getGroundHit(hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
}

// Kept apart from WheelTest, whose set-up would add flat ground and a second car.
class SlopeTest : public PhysicsTest {};

TEST_F(SlopeTest, HoldsThirtyMetresASecondRoundABankedCurve) {
  const float rInner = 60.0f, radius = 80.0f, bank = 25.0f;
  makeBankedRing(*engine, rInner, 100.0f, bank);
  // At (radius, 0, 0) heading +Z the centre is on the left; the road tilts towards it.
  float h = (radius - rInner) * std::tan(glm::radians(bank));
  glm::vec3 normal(-std::sin(glm::radians(bank)), std::cos(glm::radians(bank)), 0);
  TestCar car = makeTestCar(*engine, glm::vec3(radius, h, 0) + normal * 0.5f);
  car.root->transform().setRotation(lookRotation({0, 0, 1}, normal));
  steps(50);
  // At 30 m/s and 80 m the turn needs 11.25 m/s² inwards; the bank supplies about 4.6, and the
  // tyres must hold the rest.
  car.body->setVelocity(car.root->transform().forward() * 30.0f);
  float worstUp = 1.0f, minR = 1e9f, maxR = 0.0f;
  for (int i = 0; i < 500; ++i) {
    glm::vec3 p = car.root->transform().position();
    float r = glm::length(glm::vec2(p.x, p.z));
    minR = std::min(minR, r);
    maxR = std::max(maxR, r);
    // Bicycle-model steer for the circle, plus a nudge back to the racing line.
    float steer = -glm::degrees(std::atan(TestCar::kWheelbase / radius)) - 1.5f * (r - radius);
    // On the line this is about -1.9°, to the left; one metre too far out makes it about -3.4°.
    car.setSteer(std::clamp(steer, -10.0f, 10.0f));
    float err = 30.0f - car.forwardSpeed();
    car.setMotor(std::clamp(err * 400.0f, 0.0f, 800.0f));
    steps(1);
    glm::vec3 up = car.root->transform().up();
    glm::vec3 q = car.root->transform().position();
    glm::vec3 n(-q.x, 0, -q.z);
    // Rebuilds the road's unit normal where the car is now, since the inward direction turns with
    // it round the ring.
    n = glm::normalize(n) * std::sin(glm::radians(bank)) + glm::vec3(0, std::cos(glm::radians(bank)), 0);
    worstUp = std::min(worstUp, glm::dot(up, n));
  }
  EXPECT_GT(worstUp, 0.97f) << "stays flat on the road";
  EXPECT_GT(minR, radius - 5.0f);
  EXPECT_LT(maxR, radius + 5.0f);
  EXPECT_NEAR(car.forwardSpeed(), 30.0f, 2.0f);
  for (auto* w : car.wheels) EXPECT_TRUE(w->isGrounded());
}

TEST_F(SlopeTest, BrakedCarRestsWithoutCreepingOnTenDegrees) {
  const float pitch = 10.0f;  // nose down the slope
  makeGround(*engine, pitch);
  glm::vec3 up = quatFromEuler({pitch, 0, 0}) * glm::vec3(0, 1, 0);
  // The ground's top face passes through the origin, so this offset puts the car 0.5 m off the
  // slope, pitched to match, with its wheels already in reach.
  TestCar car = makeTestCar(*engine, up * 0.5f, 0.0f, pitch);
  car.setBrake(2000.0f);
  steps(150);
  glm::vec3 settled = car.root->transform().position();
  steps(250);
  EXPECT_LT(glm::length(car.root->transform().position() - settled), 0.01f);
  EXPECT_LT(car.speed(), 0.01f);
  // Brakes off: it rolls downhill (+Z is downhill for a positive pitch).
  car.setBrake(0.0f);
  steps(100);
  // Free rolling gains g · sin 10°, about 1.7 m/s², so two seconds could give 3.4 m/s.
  EXPECT_GT(car.forwardSpeed(), 1.0f);
}

}  // namespace
}  // namespace bl::test
