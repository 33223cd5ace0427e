// The vehicle controller's rules on a real car: handbrake, foot brake and
// reversing, the speed cap (never raising a speed), steering help on the ground
// and in the air, and one skid sound at a time.
#include <cmath>
#include <limits>

#include "car_fixture.h"
#include "cars/wheel_effects.h"
#include "platform/audio/audio_source.h"
#include "platform/core/transform.h"
#include "platform/physics/wheel_collider.h"

namespace bl {
namespace {

using test::CarTest;

// Each test gets a released car that has had 60 steps, 1.2 s, to settle on its wheels, so the
// ground contact the rules depend on is there.
class Controller : public CarTest {
 protected:
  void SetUp() override {
    CarTest::SetUp();
    flatGround();
    car = &releasedCar(0);
    physicsSteps(60);
    vc = car->getComponent<VehicleController>();
    body = car->getComponent<Rigidbody>();
  }
  // Wheels 2 and 3 are the rear pair that the handbrake locks; the foot brake and reverse torque
  // are checked on 0 and 1.
  WheelCollider& wheel(int i) { return *vc->m_WheelColliders[i]; }
  GameObject* car = nullptr;
  VehicleController* vc = nullptr;
  Rigidbody* body = nullptr;
};

TEST_F(Controller, BrakeButtonInputLocksTheRearAndReversesGentlyAtRest) {
  // These are the values the brake button sends.
  vc->Move(-0.1f, -0.1f, -0.1f, 9000000.0f);
  // Must be exactly the largest float and not infinity, however large the handbrake input is.
  EXPECT_EQ(wheel(2).brakeTorque, std::numeric_limits<float>::max());
  EXPECT_EQ(wheel(3).brakeTorque, std::numeric_limits<float>::max());
  EXPECT_FLOAT_EQ(vc->CurrentSteerAngle(), -0.1f * vc->m_MaximumSteerAngle);
  // A negative accelerator counts as none, while a negative foot value of -0.1 becomes a brake
  // input of +0.1.
  EXPECT_FLOAT_EQ(vc->AccelInput(), 0.0f);
  EXPECT_FLOAT_EQ(vc->BrakeInput(), 0.1f);
  // Standing still, the foot brake reverses with a tenth of the reverse torque.
  for (int i = 0; i < 2; ++i) {
    EXPECT_FLOAT_EQ(wheel(i).motorTorque, -0.1f * vc->m_ReverseTorque);
    // Reversing needs the front brakes off, or they would work against the motor torque.
    EXPECT_EQ(wheel(i).brakeTorque, 0.0f);
  }
  // Releasing the handbrake frees the rear wheels in the same call.
  vc->Move(0.0f, 1.0f, 0.0f, 0.0f);
  EXPECT_EQ(wheel(2).brakeTorque, 0.0f);
  EXPECT_EQ(wheel(3).brakeTorque, 0.0f);
}

TEST_F(Controller, FootBrakeBrakesRollingForwardAndReversesOtherwise) {
  // The braking cases come first on purpose: they leave brake torque on the wheels, so the later
  // reversing cases also show that it is cleared.
  struct Case {
    const char* what;
    glm::vec3 velocity;
    bool brakes;
  } cases[] = {
      {"rolling forward", {0, 0, 10}, true},
      {"rolling at 40 degrees", {6.4f, 0, 7.7f}, true},
      {"rolling backwards", {0, 0, -10}, false},
      {"creeping below the threshold", {0, 0, 0.2f}, false},
  };
  for (const Case& c : cases) {
    // Set right before Move with no physics step between, so the controller sees exactly this
    // velocity.
    body->setVelocity(c.velocity);
    vc->Move(0.0f, 0.0f, -1.0f, 0.0f);
    for (int i = 0; i < 2; ++i) {
      if (c.brakes) {
        EXPECT_FLOAT_EQ(wheel(i).brakeTorque, vc->m_BrakeTorque) << c.what;
      } else {
        EXPECT_EQ(wheel(i).brakeTorque, 0.0f) << c.what;
        // Full pedal gives the full reverse torque, against a tenth of it for the brake button's
        // -0.1.
        EXPECT_FLOAT_EQ(wheel(i).motorTorque, -vc->m_ReverseTorque) << c.what;
      }
    }
  }
}

TEST_F(Controller, SpeedCapNeverRaisesTheSpeed) {
  struct Case {
    SpeedType unit;
    // Speeds in and out are in m/s, while top is in the controller's chosen unit.
    float top, speedIn, speedOut;
  } cases[] = {
      {SpeedType::MPH, 200.0f, 30.0f, 30.0f},
      {SpeedType::MPH, 200.0f, 33.0f, 200.0f / 6.236936f},  // 32.07, not 89.4
      {SpeedType::MPH, 200.0f, 80.0f, 200.0f / 6.236936f},
      {SpeedType::KPH, 200.0f, 20.0f, 20.0f},
      {SpeedType::KPH, 200.0f, 25.0f, 200.0f / 9.6f},
  };
  // A slanted direction shows that the cap shortens the whole velocity and does not clip one axis,
  // which would turn it.
  const glm::vec3 dir = glm::normalize(glm::vec3(0.3f, 0.0f, 1.0f));
  for (const Case& c : cases) {
    vc->m_SpeedType = c.unit;
    vc->m_Topspeed = c.top;
    body->setVelocity(dir * c.speedIn);
    vc->Move(0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(glm::length(body->velocity()), c.speedOut, 0.01f) << c.speedIn;
    EXPECT_GT(glm::dot(glm::normalize(body->velocity()), dir), 0.999f);
    // The small margin allows for rounding when the velocity is rescaled.
    EXPECT_LE(glm::length(body->velocity()), c.speedIn + 1e-4f);
  }
}

TEST_F(Controller, SteeringHelpTurnsTheVelocityOnTheGroundOnly) {
  vc->m_SteerHelper = 0.5f;
  vc->Move(0, 0, 0, 0);  // remembers the heading
  const float heading = car->transform().eulerAngles().y;
  body->setVelocity({0, 0, 10});
  // The car turns 6 degrees while its velocity still points along +Z. With a help of 0.5 the
  // velocity should follow by half, 3 degrees.
  car->transform().setRotation(quatFromEuler({0, heading + 6.0f, 0}));
  vc->Move(0, 0, 0, 0);
  const glm::vec3 turned = body->velocity();
  EXPECT_NEAR(glm::degrees(std::atan2(turned.x, turned.z)), 3.0f, 0.05f);
  // The full new heading is remembered, not the half that was applied, so the next call measures
  // only fresh turning.
  EXPECT_NEAR(vc->OldRotation(), heading + 6.0f, 1e-3f);

  // Lifted clear of the ground: no wheel touches, nothing changes.
  car->transform().setPosition(car->transform().position() + glm::vec3(0, 20, 0));
  // The step refreshes the wheels' ground contact; without it they would still report the contact
  // from before the lift.
  physicsSteps(1);
  ASSERT_FALSE(wheel(0).isGrounded());
  const float remembered = vc->OldRotation();
  body->setVelocity({0, 0, 10});
  // Another 6 degrees past the remembered heading. If the help still worked in the air, x would
  // become about 10 x sin(3 degrees) = 0.52.
  car->transform().setRotation(quatFromEuler({0, heading + 12.0f, 0}));
  vc->Move(0, 0, 0, 0);
  EXPECT_EQ(vc->OldRotation(), remembered);
  EXPECT_NEAR(body->velocity().x, 0.0f, 1e-4f);
}

TEST_F(Controller, OnlyOneWheelSkidsAtATimeAudibleOrNot) {
  // With the audio source disabled nothing can be heard, yet a skidding wheel must still count as
  // the one playing, or a second would start beside it.
  for (bool audible : {true, false}) {
    for (int i = 0; i < 4; ++i) {
      // Clears the skid left by the previous round so that both rounds start with no wheel
      // playing.
      vc->m_WheelEffects[i]->StopAudio();
      vc->m_WheelEffects[i]->gameObject().getComponent<AudioSource>()->setEnabled(audible);
    }
    // Lock the rear wheels at speed: both slide at once.
    body->setVelocity(car->transform().forward() * 15.0f);
    int playing = 0;
    bool rearSliding = false;
    for (int step = 0; step < 10; ++step) {
      // The handbrake is sent again before each step because Move with a zero value would free the
      // rear wheels.
      vc->Move(0, 0, 0, 1.0f);
      physicsSteps(1);
      WheelHit a, b;
      wheel(2).getGroundHit(a);
      wheel(3).getGroundHit(b);
      // Remembers whether both rear wheels slid in the same step at least once. Without that, a
      // limit of one skid would hold for want of a second candidate.
      rearSliding = rearSliding ||
                    (std::abs(a.forwardSlip) >= vc->m_SlipLimit && std::abs(b.forwardSlip) >= vc->m_SlipLimit);
      playing = 0;
      for (int i = 0; i < 4; ++i) playing += vc->m_WheelEffects[i]->PlayingAudio() ? 1 : 0;
      // Checked in each step, so a brief overlap fails even if it ends before the loop does.
      EXPECT_LE(playing, 1);
    }
    ASSERT_TRUE(rearSliding);
    EXPECT_EQ(playing, 1) << "audible " << audible;
    for (int i = 0; i < 4; ++i) {
      auto* src = vc->m_WheelEffects[i]->gameObject().getComponent<AudioSource>();
      // The source really plays only when it is enabled and its wheel holds the skid.
      EXPECT_EQ(src->isPlaying(), audible && vc->m_WheelEffects[i]->PlayingAudio());
    }
  }
}

// The visible wheels sit where their physics wheels are, steered and rolled,
// on a turned car and when the visual body carries a scale of its own.
TEST_F(Controller, VisibleWheelsFollowTheirPhysicsWheels) {
  // With the car turned, a mesh placed in the wrong frame no longer lands on its wheel by luck.
  car->transform().setRotation(quatFromEuler({0, 35.0f, 0}));
  body->setVelocity(car->transform().forward() * 8.0f);
  GameObject* visual = vc->m_WheelMeshes[0]->parent();
  ASSERT_NE(visual, nullptr);
  // The second scale is uneven, so the local position must be divided by it axis by axis to reach
  // the same world point.
  for (glm::vec3 scale : {glm::vec3(1.0f), glm::vec3(1.0f, 1.3f, 0.8f)}) {
    visual->transform().setLocalScale(scale);
    for (int step = 0; step < 5; ++step) {
      vc->Move(0.6f, 1.0f, 0.0f, 0.0f);
      physicsSteps(1);
    }
    // The last step moved the wheels after the last Move, so one more call is needed to bring the
    // meshes up to the current pose.
    vc->Move(0.6f, 1.0f, 0.0f, 0.0f);
    for (int i = 0; i < 4; ++i) {
      glm::vec3 p;
      glm::quat q;
      wheel(i).getWorldPose(p, q);
      const Transform& mesh = vc->m_WheelMeshes[i]->transform();
      EXPECT_LT(glm::length(mesh.position() - p), 1e-4f) << "wheel " << i << " scale " << scale.y;
      // The absolute value is used because a quaternion and its negative describe the same turn.
      EXPECT_GT(std::abs(glm::dot(mesh.rotation(), q)), 1.0f - 1e-5f) << "wheel " << i << " scale " << scale.y;
    }
  }
}

// The visible wheels are placed in the car's own frame; whatever shape the
// chains above the meshes and hubs take, they must land on the physics pose.
TEST_F(Controller, VisibleWheelsMatchTheWorldPoseForEveryChainShape) {
  // Each case changes one or both chains: the one from the car to the wheel meshes and the one
  // from the car to the wheel colliders.
  struct Case {
    const char* what;
    glm::vec3 bodyShift, bodyTurn, bodyScale;  // visual body, local (degrees for the turn)
    glm::vec3 hubsShift, hubsTurn, hubsScale;  // the hubs' holder, local
    bool teleport;  // the car's object turned just before Move, ahead of the simulation
  } cases[] = {
      {"as built", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, false},
      {"visual body turned and shifted",
       {0.1f, 0.3f, -0.2f},
       {10, 25, -5},
       {1, 1, 1},
       {0, 0, 0},
       {0, 0, 0},
       {1, 1, 1},
       false},
      {"hub holder turned and shifted",
       {0, 0, 0},
       {0, 0, 0},
       {1, 1, 1},
       {0.05f, 0.02f, 0.1f},
       {0, 4, 2},
       {1, 1, 1},
       false},
      {"both turned, car teleported",
       {0.1f, 0.3f, -0.2f},
       {10, 25, -5},
       {1, 1, 1},
       {0.05f, 0.02f, 0.1f},
       {0, 4, 2},
       {1, 1, 1},
       true},
      {"scaled visual body", {0.1f, 0, 0}, {0, 15, 0}, {1, 1.3f, 0.8f}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, false},
      {"scaled hub holder", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {1.05f, 1, 1.05f}, false},
  };
  // Each case uses a fresh car 20 m further along x, clear of the fixture's car at the origin and
  // of those left by earlier cases.
  float x = 20.0f;
  for (const Case& c : cases) {
    GameObject& other = releasedCar(0, {x, 0.05f, 0});
    x += 20.0f;
    auto* ctl = other.getComponent<VehicleController>();
    Transform& visual = ctl->m_WheelMeshes[0]->transform().parent()->gameObject().transform();
    Transform& hubs = *ctl->m_WheelColliders[0]->transform().parent();
    // The shift is added to keep the offset the car was built with, while the turn and scale below
    // replace the built values.
    visual.setLocalPosition(visual.localPosition() + c.bodyShift);
    visual.setLocalRotation(quatFromEuler(c.bodyTurn));
    visual.setLocalScale(c.bodyScale);
    hubs.setLocalPosition(hubs.localPosition() + c.hubsShift);
    hubs.setLocalRotation(quatFromEuler(c.hubsTurn));
    hubs.setLocalScale(c.hubsScale);
    other.transform().setRotation(quatFromEuler({0, 35.0f, 0}));
    other.getComponent<Rigidbody>()->setVelocity(other.transform().forward() * 8.0f);
    // Twenty steps of steering and throttle give the wheels steer, roll and suspension travel, so
    // the poses compared are not the resting ones.
    for (int step = 0; step < 20; ++step) {
      ctl->Move(0.6f, 1.0f, 0.0f, 0.0f);
      physicsSteps(1);
    }
    // No physics step follows, so the object is at 80 degrees while the simulation still has the
    // old heading. The meshes must match the wheel pose even then.
    if (c.teleport) other.transform().setRotation(quatFromEuler({0, 80.0f, 0}));
    ctl->Move(0.6f, 1.0f, 0.0f, 0.0f);
    for (int i = 0; i < 4; ++i) {
      glm::vec3 p;
      glm::quat q;
      ctl->m_WheelColliders[i]->getWorldPose(p, q);
      const Transform& mesh = ctl->m_WheelMeshes[i]->transform();
      EXPECT_LT(glm::length(mesh.position() - p), 1e-5f) << c.what << ", wheel " << i;
      glm::quat r = mesh.rotation();
      if (glm::dot(r, q) < 0.0f) r = -r;  // q and -q are the same turn
      // Compares each component, which is stricter than the dot product and needs the sign made
      // equal first.
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(r[k], q[k], 1e-5f) << c.what << ", wheel " << i;
    }
  }
}

TEST_F(Controller, MoveBeforeTheReleaseDoesNothing) {
  // Built from the template and not with releasedCar, so this car has not been released.
  GameObject& parked = buildCarTemplate(2);
  parked.transform().setPosition({10, 0.05f, 0});
  physicsSteps(30);
  auto* held = parked.getComponent<VehicleController>();
  // Full throttle for 50 steps, one second, enough for a car that responds to pass 0.1 m/s.
  for (int i = 0; i < 50; ++i) {
    held->Move(0.0f, 1.0f, 0.0f, 0.0f);
    physicsSteps(1);
  }
  EXPECT_LT(speedOf(parked), 0.1f);
  // Zero motor torque shows that Move is ignored altogether, not that the car is pulling against
  // something that holds it.
  EXPECT_EQ(held->m_WheelColliders[0]->motorTorque, 0.0f);
}

}  // namespace
}  // namespace bl
