#include <gtest/gtest.h>

#include <algorithm>

#include "circuit_fixtures.h"
#include "platform/input/input.h"
#include "platform/vehiclekit/ai_driver.h"
#include "platform/vehiclekit/autopilot.h"
#include "platform/vehiclekit/lap_meter.h"
#include "platform/vehiclekit/waypoint_circuit.h"
#include "platform/vehiclekit/waypoint_progress_tracker.h"
#include "support/engine_fixture.h"
#include "test_car.h"

namespace bl {
namespace {

/// Records the driver's inputs; speed is set by the test.
class FakeDrive : public CarDrive {
 public:
  // In the units of CurrentSpeed(), not m/s: TestCar gets the same figure by scaling its m/s with
  // AiDriver::kSpeedFigurePerMetrePerSecond.
  float speedFigure = 0.0f;
  float steer = 0, accel = 0, foot = 0, hand = 0;
  // Lets a test prove that Move ran in a frame, since inputs left from an earlier frame could pass
  // the same checks.
  int moves = 0;
  // Keeps the arguments unclamped, unlike TestCar, so a test sees exactly what the driver passed.
  void Move(float s, float a, float f, float h) override {
    steer = s, accel = a, foot = f, hand = h;
    ++moves;
  }
  float CurrentSpeed() const override { return speedFigure; }
  float MaxSpeed() const override { return 200.0f; }
  float Revs() const override { return 0.0f; }
  float AccelInput() const override { return accel; }
};

class DrivingTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    Input::reset();
  }
  // Input is static state that outlives the engine; a tilt left by one test would steer the next.
  void TearDown() override {
    Input::reset();
    test::EngineTest::TearDown();
  }
  WaypointCircuit& makeCircuit(std::vector<glm::vec3> points) {
    return engine->createObject("Circuit").addComponent<WaypointCircuit>(std::move(points));
  }
  /// An AI car on `circuit` at distance `d`: car, tracker, driver, in that order.
  GameObject& aiCar(WaypointCircuit& circuit, float d, const std::string& name = "Enemy") {
    GameObject& car = engine->createObject(name);
    // The car starts on the line and faces along it, so the drivers have no starting error to
    // correct.
    WaypointCircuit::RoutePoint p = circuit.routePoint(d);
    car.transform().setPositionAndRotation(p.position, lookRotation(p.direction));
    car.addComponent<test::TestCar>();
    car.addComponent<WaypointProgressTracker>().circuit = &circuit;
    car.addComponent<AiDriver>();
    return car;
  }
};

// Moves the car along the route by hand at 0.5 m a frame, for 1.3 laps, so the tracker is tested
// without any driver.
TEST_F(DrivingTest, TrackerTargetLeadsTheCarAndWrapsPastTheLap) {
  WaypointCircuit& c = makeCircuit(test::stadium());
  GameObject& car = engine->createObject("Car");
  auto& tracker = car.addComponent<WaypointProgressTracker>();
  tracker.circuit = &c;
  float len = c.length();
  float d = 0.0f;
  for (int step = 0; d < 1.3f * len; ++step) {
    d += 25.0f * 0.02f;  // 25 m/s
    car.transform().setPosition(c.routePosition(d));
    engine->frame(0.02f);
    // The first five frames give the tracker time to set up its target.
    if (step < 5) continue;
    ASSERT_TRUE(tracker.target);
    glm::vec3 target = tracker.target->transform().position();
    float lead = c.closestDistance(target) - std::fmod(tracker.progressDistance(), len);
    // Both distances are within one lap, so the difference jumps at the seam. With the car 10 m
    // before the end and the target 5 m past the start, it is 15 - len; adding len gives the true
    // lead of 15 m.
    if (lead < -len / 2) lead += len;
    ASSERT_GT(lead, tracker.lookAheadForTargetOffset - 1.0f) << "step " << step;
    // The speed part of the lead is allowed for 30 m/s although the car does 25, which leaves some
    // slack.
    ASSERT_LT(lead, tracker.lookAheadForTargetOffset + tracker.lookAheadForTargetFactor * 30.0f);
  }
  EXPECT_GT(tracker.lapProgress(), 1.2f);
  // Past the lap the target is back near the start of the route, not off its end.
  glm::vec3 target = tracker.target->transform().position();
  // The car stops about 0.3 of a lap in, so a wrapped target lies a little beyond that, well short
  // of 0.45.
  EXPECT_LT(c.closestDistance(target), 0.45f * len);

  // Switched off, the tracker must leave its target alone although the car moves on 40 m; hence
  // the exact comparison.
  tracker.setEnabled(false);
  car.transform().setPosition(c.routePosition(d + 40.0f));
  engine->frame(0.02f);
  EXPECT_EQ(tracker.target->transform().position(), target);
}

struct BrakeCase {
  float speedFigure;
  float expectedFoot;  // foot brake at speed; none when nearly still (it would reverse)
};

TEST_F(DrivingTest, ClearedDrivingFlagBrakesTheCar) {
  WaypointCircuit& c = makeCircuit(test::stadium());
  GameObject& car = engine->createObject("Enemy");
  auto& drive = car.addComponent<FakeDrive>();
  car.addComponent<WaypointProgressTracker>().circuit = &c;
  auto& ai = car.addComponent<AiDriver>();
  ai.m_Driving = false;
  for (BrakeCase bc : {BrakeCase{300.0f, -1.0f}, BrakeCase{2.0f, 0.0f}}) {
    drive.speedFigure = bc.speedFigure;
    int before = drive.moves;
    engine->frame(0.02f);
    ASSERT_GT(drive.moves, before);
    EXPECT_EQ(drive.accel, 0.0f);
    EXPECT_EQ(drive.foot, bc.expectedFoot) << bc.speedFigure;
    EXPECT_EQ(drive.hand, 1.0f);
    EXPECT_EQ(drive.steer, 0.0f);
  }
  // Driving again from rest must release the handbrake as well as give throttle, or the car would
  // stay held.
  ai.m_Driving = true;
  drive.speedFigure = 0.0f;
  engine->frame(0.02f);
  EXPECT_GT(drive.accel, 0.0f);
  EXPECT_EQ(drive.hand, 0.0f);
}

// Asks steeringTowards() directly, without a frame. The car stands at the origin facing +z, so
// positive x is to its right and must give positive steering.
TEST_F(DrivingTest, SteersTowardsTheTargetSide) {
  GameObject& car = engine->createObject("Enemy");
  car.addComponent<FakeDrive>();
  auto& ai = car.addComponent<AiDriver>();
  GameObject& target = engine->createObject("Target");
  ai.m_Target = &target;
  // A random sideways offset would spoil the case straight ahead, which must give zero.
  ai.m_RandomizeLine = false;
  struct Case {
    glm::vec3 at;
    float sign;
  };
  for (Case k : {Case{{10, 0, 20}, 1.0f}, Case{{-10, 0, 20}, -1.0f}, Case{{0, 0, 20}, 0.0f}}) {
    float s = ai.steeringTowards(k.at);
    if (k.sign == 0.0f)
      EXPECT_NEAR(s, 0.0f, 1e-4f);
    else
      EXPECT_GT(s * k.sign, 0.3f);
  }
  // Behind to the right: full lock to the right, not a wrap to the left.
  EXPECT_EQ(ai.steeringTowards({1, 0, -20}), 1.0f);
}

// Nose against something (speed nil while it asks to go), the AI backs out for
// a moment, steering the other way round so its nose swings towards the
// target, then drives on; a car that moves, or one stopped by a stun, never does.
// Slow and facing away from its target (spun round), it backs round at once.
TEST_F(DrivingTest, ABlockedAiCarBacksOutAndDrivesOn) {
  GameObject& car = engine->createObject("Enemy");
  auto& drive = car.addComponent<FakeDrive>();
  auto& ai = car.addComponent<AiDriver>();
  GameObject& target = engine->createObject("Target");
  target.transform().setPosition({10, 0, 20});  // ahead to the right
  ai.m_Target = &target;
  ai.m_RandomizeLine = false;
  auto runFor = [&](float seconds) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.02f) engine->frame(0.02f);
  };
  struct Case {
    const char* what;
    float speedFigure;
    bool driving;
    bool backsOut;
  };
  for (Case k : {Case{"moving", 200.0f, true, false}, Case{"stunned", 0.0f, false, false},
                 Case{"blocked", 0.0f, true, true}}) {
    SCOPED_TRACE(k.what);
    drive.speedFigure = k.speedFigure;
    ai.m_Driving = k.driving;
    const int before = ai.reversals();
    runFor(ai.m_BlockedSeconds - 0.1f);
    EXPECT_FALSE(ai.reversing()) << "too soon";
    runFor(0.2f);
    EXPECT_EQ(ai.reversing(), k.backsOut);
    if (!k.backsOut) continue;
    EXPECT_EQ(ai.reversals(), before + 1);
    EXPECT_EQ(drive.accel, 0.0f);
    EXPECT_EQ(drive.foot, -1.0f);
    EXPECT_EQ(drive.steer, -1.0f) << "backing up, the wheels turn away from the target";
    runFor(ai.m_ReverseSeconds);
    EXPECT_FALSE(ai.reversing());
    EXPECT_GT(drive.accel, 0.0f) << "it drives on";
    EXPECT_GT(drive.steer, 0.0f);
  }
  // Facing away: the target behind to the right, the car rolling at 3 m/s.
  target.transform().setPosition({10, 0, -20});
  drive.speedFigure = 3.0f * AiDriver::kSpeedFigurePerMetrePerSecond;
  ai.m_Driving = true;
  runFor(0.04f);
  EXPECT_TRUE(ai.reversing()) << "facing the wrong way it backs round";
  EXPECT_EQ(drive.foot, -1.0f);
  EXPECT_EQ(drive.steer, -1.0f) << "the nose swings right, towards the target";
  // Turned round (the target ahead again), it stops backing at once.
  target.transform().setPosition({5, 0, 20});
  runFor(0.04f);
  EXPECT_FALSE(ai.reversing());
  EXPECT_GT(drive.accel, 0.0f);
}

TEST_F(DrivingTest, PlansToBeSlowAtAHairpinAndFastOnTheStraight) {
  WaypointCircuit& c = makeCircuit(test::hairpinLoop(300.0f, 24.0f));
  GameObject& car = engine->createObject("Enemy");
  auto& ai = car.addComponent<AiDriver>();
  // The far half circle has radius 12 and its centre at z = 300, so its top is at (12, 0, 312).
  float apex = c.closestDistance({12, 0, 312});
  float onStraight = ai.desiredSpeed(c, 40.0f, 30.0f);
  float beforeHairpin = ai.desiredSpeed(c, apex - 30.0f, 30.0f);
  float atHairpin = ai.desiredSpeed(c, apex - 2.0f, 15.0f);
  EXPECT_GT(onStraight, 30.0f);
  // Sideways acceleration is v * v / r, so the grip allows sqrt(grip * 12) on a 12 m radius; the
  // 1.3 leaves room for the route's curvature not being exactly that of the circle.
  EXPECT_LT(atHairpin, std::sqrt(ai.m_CornerGrip * 12.0f) * 1.3f);
  EXPECT_LT(atHairpin, beforeHairpin);
  EXPECT_LT(beforeHairpin, onStraight);
}

// The AI laps a circuit with two hairpins on the test car: it stays on a 16 m
// road, slows for the hairpins and keeps within its grip. On a line from the
// middle of the drawn range, set here so that no draw decides the test (at the
// top of the range, pace 0.985 and more, the test car still slides).
TEST_F(DrivingTest, AiLapsAHairpinCircuitCleanly) {
  WaypointCircuit& c = makeCircuit(test::hairpinLoop(300.0f, 30.0f));
  GameObject& car = aiCar(c, 5.0f);
  auto& driver = *car.getComponent<AiDriver>();
  driver.m_RandomizeLine = false;
  driver.m_PaceFactor = 0.965f;
  driver.m_LateralOffset = -1.0f;
  auto& body = *car.getComponent<test::TestCar>();
  LapMeter meter(c);
  float worstOffLine = 0.0f, topSpeed = 0.0f, hairpinSpeed = 1e9f;
  float apex = c.closestDistance({15, 0, 315});
  for (int step = 0; step < 120 * 50 && meter.lapCompletionTimes().size() < 2; ++step) {
    engine->frame(0.02f);
    glm::vec3 p = car.transform().position();
    meter.sample(p, engine->time());
    float d = c.closestDistance(p);
    worstOffLine = std::max(worstOffLine, glm::length(c.routePosition(d) - p));
    topSpeed = std::max(topSpeed, body.speed);
    if (std::fabs(d - apex) < 3.0f) hairpinSpeed = std::min(hairpinSpeed, body.speed);
  }
  ASSERT_EQ(meter.lapCompletionTimes().size(), 2u) << "laps " << meter.laps();
  EXPECT_LT(worstOffLine, 6.0f);
  EXPECT_LT(hairpinSpeed, 0.6f * topSpeed);
  EXPECT_LT(body.slideSteps, 50) << "hairpin " << hairpinSpeed << " top " << topSpeed << " lap "
                                 << meter.lapDuration(1);
}

TEST_F(DrivingTest, EachAiCarDrawsItsOwnLineAndPace) {
  WaypointCircuit& c = makeCircuit(test::stadium());
  std::vector<AiDriver*> drivers;
  for (int i = 0; i < 3; ++i) drivers.push_back(aiCar(c, 5.0f + 10.0f * float(i)).getComponent<AiDriver>());
  // The lines and paces are checked after one frame, once the drivers have run.
  engine->frame(0.02f);
  for (AiDriver* a : drivers) {
    EXPECT_GE(a->m_PaceFactor, 0.95f);
    EXPECT_LE(a->m_PaceFactor, 1.0f);
    EXPECT_LE(std::fabs(a->m_LateralOffset), 2.0f);
  }
  EXPECT_NE(drivers[0]->m_LateralOffset, drivers[1]->m_LateralOffset);
  EXPECT_NE(drivers[1]->m_LateralOffset, drivers[2]->m_LateralOffset);
}

// There is no AiDriver here: Autopilot sets the tilt, and TiltDriver passes it to the car as
// steering with the throttle held at 1 and no foot brake.
TEST_F(DrivingTest, AutopilotDrivesThroughTheTiltReadingOnly) {
  WaypointCircuit& c = makeCircuit(test::hairpinLoop(300.0f, 30.0f));
  GameObject& car = engine->createObject("MyCar");
  WaypointCircuit::RoutePoint p = c.routePoint(5.0f);
  car.transform().setPositionAndRotation(p.position, lookRotation(p.direction));
  car.addComponent<test::TestCar>();
  auto& pilot = car.addComponent<Autopilot>();  // finds the circuit itself
  car.addComponent<test::TiltDriver>();
  LapMeter meter(c);
  float worstOffLine = 0.0f;
  for (int step = 0; step < 60 * 50 && meter.lapCompletionTimes().empty(); ++step) {
    engine->frame(0.02f);
    glm::vec3 pos = car.transform().position();
    meter.sample(pos, engine->time());
    worstOffLine = std::max(worstOffLine, glm::length(c.routePosition(c.closestDistance(pos)) - pos));
    // Checked after each frame: the reading the car steers by must be exactly the one the pilot
    // last gave.
    ASSERT_EQ(Input::acceleration().x, pilot.lastTilt());
  }
  EXPECT_EQ(meter.lapCompletionTimes().size(), 1u);
  EXPECT_LT(worstOffLine, 8.0f) << "slides " << car.getComponent<test::TestCar>()->slideSteps << " lap "
                                << meter.lapDuration(0);
  pilot.setEnabled(false);
  // Switching the pilot off must clear its tilt, or the car would go on turning with nobody
  // steering.
  EXPECT_EQ(Input::acceleration().x, 0.0f);
}

// Pressed against a wall after it got going, the autopilot holds the back
// button, as a player would, with the tilt turned round, then lets go and
// drives on: it never just sits waiting for the game to move the car.
TEST_F(DrivingTest, ABlockedAutopilotHoldsTheBackButtonThenDrivesOn) {
  WaypointCircuit& c = makeCircuit(test::stadium());
  GameObject& car = engine->createObject("MyCar");
  WaypointCircuit::RoutePoint p = c.routePoint(5.0f);
  car.transform().setPositionAndRotation(p.position, lookRotation(p.direction));
  car.addComponent<test::TestCar>();
  auto& pilot = car.addComponent<Autopilot>();
  car.addComponent<test::TiltDriver>();
  auto reverseHeld = [] {
    Input::beginFrame(0.02f);
    return Input::getButton("Reverse");
  };
  for (int step = 0; step < 5 * 50; ++step) engine->frame(0.02f);
  ASSERT_GT(pilot.progressDistance(), 30.0f) << "it got going";
  EXPECT_FALSE(reverseHeld());
  // A wall: the car stands where it is from now on.
  car.getComponent<test::TiltDriver>()->setEnabled(false);
  car.getComponent<test::TestCar>()->speed = 0.0f;
  const glm::vec3 pinned = car.transform().position();
  float heldFor = 0.0f, firstHeldAt = -1.0f;
  for (int step = 0; step < 3 * 50; ++step) {
    car.transform().setPosition(pinned);
    engine->frame(0.02f);
    if (reverseHeld()) {
      if (firstHeldAt < 0.0f) firstHeldAt = float(step) * 0.02f;
      heldFor += 0.02f;
    }
  }
  EXPECT_GT(firstHeldAt, 0.5f);
  EXPECT_LT(firstHeldAt, 1.5f) << "it backs out soon";
  EXPECT_NEAR(heldFor, pilot.reverseSeconds, 0.1f) << "for a moment, then drives on";
  EXPECT_EQ(pilot.reversals(), 1);
  pilot.setEnabled(false);
  EXPECT_FALSE(reverseHeld()) << "the button goes back to the devices";
}

}  // namespace
}  // namespace bl
