// The camera button's cycle, the heading follower, the chase rig and the sky.
#include <cmath>

#include "car_fixture.h"
#include "cars/camera_car_behavior.h"
#include "cars/car_camera_rig.h"
#include "cars/sky_rotate_script.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/render/sky_dome.h"
#include "scenes/cars/camera_rigs.h"

namespace bl {
namespace {

using test::CarTest;

class Cameras : public CarTest {
 protected:
  void SetUp() override {
    CarTest::SetUp();
    rigs = buildCameraRigs(*engine, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  }
  std::array<bool, 4> on() const {
    return {rigs.normal->activeSelf(), rigs.far->activeSelf(), rigs.firstPerson->activeSelf(),
            rigs.close->activeSelf()};
  }
  CameraRigs rigs;
};

TEST_F(Cameras, FourSpacedPressesCycleBackToTheNormalRigAlone) {
  using On = std::array<bool, 4>;
  const On after[] = {{false, true, false, false},
                      {false, false, true, false},
                      {false, false, false, true},
                      {true, false, false, false}};
  frames(1);
  for (const On& expected : after) {
    rigs.modeControl->clickOnVideoCam();
    runFor(0.15);
    EXPECT_EQ(on(), expected);
  }
  EXPECT_EQ(rigs.modeControl->CamMode, 0);
  EXPECT_EQ(rigs.modeControl->CurrentCamera.get(), rigs.normal);
}

TEST_F(Cameras, TwoQuickPressesSkipTheMiddleSwitch) {
  frames(1);
  rigs.modeControl->clickOnVideoCam();
  frames(2);
  rigs.modeControl->clickOnVideoCam();
  runFor(0.3);
  EXPECT_EQ(on(), (std::array<bool, 4>{true, false, true, false}));
  EXPECT_EQ(rigs.modeControl->CurrentCamera.get(), rigs.firstPerson);
}

TEST_F(Cameras, ViewModeButtonPressesTheCameraButton) {
  frames(1);
  Input::setButtonOverride("viewMode", true);
  Input::beginFrame(1.0f / 60.0f);
  frames(1);
  Input::beginFrame(1.0f / 60.0f);
  frames(1);  // held, not pressed again
  EXPECT_EQ(rigs.modeControl->CamMode, 1);
}

TEST_F(Cameras, HeadingFollowerStaysUprightUnderAnUpsideDownCar) {
  GameObject& car = engine->createObject("Car");
  car.transform().setRotation(quatFromEuler({20, 135, 180}));
  auto& follower = engine->createObject("Follower").addComponent<cameraCarBehavior>();
  follower.car = car;
  frames(2);
  EXPECT_GT(follower.transform().up().y, 0.9999f);
  const glm::vec3 f = follower.transform().forward();
  const glm::vec3 cf = car.transform().forward();
  EXPECT_GT(glm::dot(glm::normalize(glm::vec2(f.x, f.z)), glm::normalize(glm::vec2(cf.x, cf.z))), 0.9999f);
}

TEST_F(Cameras, ChaseRigFollowsSmoothlyBehindAndNeverInsideTheCar) {
  GameObject& car = engine->createObject("MyCar");
  car.setTag("MyCarTag");
  frames(2);
  GameObject& rig = *rigs.normal;
  float minGap = 1e9f, maxGap = 0.0f, worstStep = 0.0f;
  glm::vec3 last = rig.transform().position();
  for (int i = 0; i < 600; ++i) {
    // 30 m/s in 50 Hz steps under a 60 Hz frame, with a gentle weave.
    const float t = static_cast<float>(i) / 60.0f;
    car.transform().setPositionAndRotation({3.0f * std::sin(t), 0, 30.0f * t},
                                           quatFromEuler({0, 10.0f * std::cos(t), 0}));
    frames(1);
    const glm::vec3 p = rig.transform().position();
    const float gap = glm::length(p - car.transform().position());
    if (i > 120) {
      minGap = std::min(minGap, gap);
      maxGap = std::max(maxGap, gap);
      worstStep = std::max(worstStep, glm::length(p - last));
    }
    last = p;
    EXPECT_LT(p.z, car.transform().position().z) << "in front of the car at frame " << i;
  }
  EXPECT_GT(minGap, 4.0f);
  EXPECT_LT(maxGap - minGap, 2.5f);
  EXPECT_LT(worstStep, 30.0f / 60.0f * 1.5f);  // no jumps between frames

  // A teleport (stuck recovery, a new race) snaps the rig at once.
  car.transform().setPositionAndRotation({500, 0, 0}, glm::quat(1, 0, 0, 0));
  frames(1);
  EXPECT_LT(glm::length(rig.transform().position() -
                        (glm::vec3(500, 0, 0) + rig.getComponent<CarCameraRig>()->offset)),
            0.5f);
}

// A car in the next lane, from a length ahead of mine to level with the
// camera, stays a part of the default view, not a wall across half of it.
TEST_F(Cameras, CarAlongsideCoversLittleOfTheDefaultView) {
  GameObject& car = engine->createObject("MyCar");
  car.setTag("MyCarTag");
  frames(2);
  car.transform().setPositionAndRotation({200, 0, 0}, glm::quat(1, 0, 0, 0));  // snaps the rig
  frames(1);
  Camera& cam = *rigs.normal->getComponent<Camera>();
  glm::mat4 toWorld = glm::inverse(cam.projectionMatrix(16.0f / 9.0f) * cam.viewMatrix());
  glm::vec3 eye = cam.transform().position();
  // The share of a 64 x 36 grid of view rays that hit a minibus-sized box
  // (2.1 m wide, 2.2 m high, 4.6 m long) whose centre is `side` metres
  // across and `along` metres ahead of my car.
  auto share = [&](float side, float along) {
    glm::vec3 lo(200 + side - 1.05f, 0.0f, along - 2.3f), hi(200 + side + 1.05f, 2.2f, along + 2.3f);
    int hits = 0;
    for (int y = 0; y < 36; ++y)
      for (int x = 0; x < 64; ++x) {
        glm::vec4 far = toWorld * glm::vec4((x + 0.5f) / 32.0f - 1.0f, (y + 0.5f) / 18.0f - 1.0f, 1.0f, 1.0f);
        glm::vec3 dir = glm::normalize(glm::vec3(far) / far.w - eye);
        glm::vec3 t0 = (lo - eye) / dir, t1 = (hi - eye) / dir;
        glm::vec3 tmin = glm::min(t0, t1), tmax = glm::max(t0, t1);
        float enter = std::max(std::max(tmin.x, tmin.y), std::max(tmin.z, cam.nearClip));
        float leave = std::min(tmax.x, std::min(tmax.y, tmax.z));
        hits += enter < leave;
      }
    return static_cast<float>(hits) / (64.0f * 36.0f);
  };
  float worst = 0.0f;
  for (float side : {-2.3f, 2.3f, 3.2f})
    for (float along = 3.0f; along >= -4.0f; along -= 0.5f) worst = std::max(worst, share(side, along));
  // The low rig this replaced let a minibus beside the camera cover 23 %.
  EXPECT_LT(worst, 0.18f) << "a car alongside fills " << worst * 100 << " % of the view";
}

bool isWithin(const GameObject* o, const GameObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// Whether `p` lies in a solid box of `object`'s tree, grown by `margin` metres.
bool insideBoxes(const GameObject& object, glm::vec3 p, float margin) {
  if (auto* box = object.getComponent<BoxCollider>(); box && !box->isTrigger()) {
    glm::vec3 local = object.transform().inverseTransformPoint(p) - box->center();
    glm::vec3 half = box->size() * 0.5f * object.transform().lossyScale() + margin;
    if (std::fabs(local.x) < half.x && std::fabs(local.y) < half.y && std::fabs(local.z) < half.z) return true;
  }
  for (const GameObject* child : object.children())
    if (insideBoxes(*child, p, margin)) return true;
  return false;
}

// Backed up to a wall, or with a car parked where the view wants to be, the
// chase rig stops short of it instead of looking out from inside it.
class ChaseRigClearance : public Cameras {
 protected:
  void expectClear(GameObject& rig, const GameObject& obstacle) {
    GameObject& mine = releasedCar(0);
    mine.getComponent<VehicleController>()->setEnabled(false);
    rigs.normal->setActive(&rig == rigs.normal);
    rig.setActive(true);
    float nearestToMyCar = 1e9f;
    for (int i = 0; i < 90; ++i) {
      frames(1);
      const glm::vec3 eye = rig.transform().position();
      ASSERT_FALSE(insideBoxes(obstacle, eye, 0.3f)) << "the view is inside at frame " << i << ", z " << eye.z;
      ASSERT_FALSE(insideBoxes(mine, eye, 0.0f)) << "the view is inside my car at frame " << i;
      // Nor on the far side of it: nothing stands between the view and my car.
      const glm::vec3 roof = mine.transform().position() + glm::vec3(0, 1.2f, 0);
      RaycastHit hit;
      const bool blocked =
          Physics::raycast(eye, roof - eye, glm::length(roof - eye), hit) && isWithin(hit.object, &obstacle);
      ASSERT_FALSE(blocked) << "the view is behind it at frame " << i << ", z " << eye.z;
      nearestToMyCar = std::min(nearestToMyCar, glm::length(eye - mine.transform().position()));
    }
    EXPECT_GT(nearestToMyCar, 1.5f) << "pulled in so far it sits on the car";
  }
};

TEST_F(ChaseRigClearance, AWallACarLengthBehind) {
  flatGround();
  GameObject& wall = engine->createObject("Wall");
  wall.transform().setPosition({0, 2, -4.0f});
  wall.addComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(30, 8, 1));
  expectClear(*rigs.normal, wall);
}

TEST_F(ChaseRigClearance, AMinibusParkedWhereTheCloseViewSits) {
  flatGround();
  GameObject& minibus = buildCarTemplate(3, CarRole::Enemy);
  minibus.transform().setPosition({0, 0.05f, -4.6f});
  expectClear(*rigs.close, minibus);
}

TEST_F(Cameras, ChaseRigTakesUpNewSharpnessAtOnce) {
  GameObject& car = engine->createObject("MyCar");
  car.setTag("MyCarTag");
  frames(2);
  GameObject& rig = *rigs.normal;
  auto* follow = rig.getComponent<CarCameraRig>();
  ASSERT_NE(follow, nullptr);
  frames(5);
  // Frozen: a zero sharpness keeps the rig where it is although the car moves on.
  follow->positionSharpness = follow->rotationSharpness = follow->headingSharpness = 0.0f;
  const glm::vec3 held = rig.transform().position();
  const glm::quat heldTurn = rig.transform().rotation();
  car.transform().setPosition({0, 0, 5});
  frames(1);
  EXPECT_EQ(rig.transform().position(), held);
  // Turned back from its look direction each frame: the same turn to float rounding.
  EXPECT_GT(std::fabs(glm::dot(rig.transform().rotation(), heldTurn)), 1.0f - 1e-6f);
  // Very sharp: it lands on its resting place behind the car within a frame.
  follow->positionSharpness = 1e4f;
  frames(1);
  EXPECT_LT(glm::length(rig.transform().position() - (glm::vec3(0, 0, 5) + follow->offset)), 1e-3f);
}

TEST_F(Cameras, SkyTurnsHalfADegreeASecondOfEngineTime) {
  RenderSettings::skybox = SkyDome::makeMaterial({0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1});
  runFor(4.0);
  EXPECT_NEAR(RenderSettings::skybox->getFloat(SkyDome::kRotation), 0.5f * engine->time(), 0.02f);
  RenderSettings::reset();
}

}  // namespace
}  // namespace bl
