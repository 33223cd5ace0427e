// The brake and back buttons, the user-input driver they hold back, and the
// nitro panel's three boosts.
#include <vector>

#include "car_fixture.h"
#include "platform/store/prefs.h"
#include "shared/store_keys.h"
#include "cars/cars_bodies_change_script.h"
#include "cars/nitro_keys.h"
#include "cars/nitro_my_car_script.h"
#include "platform/input/input.h"
#include "cars/user_input_driver.h"
#include "platform/audio/audio_source.h"
#include "sounds/game_clips.h"
#include "platform/core/transform.h"
#include "platform/ui/text.h"

namespace bl {
namespace {

using test::CarTest;

// A controller that only records the moves it is given.
struct RecordingDrive : CarDrive {
  // Holds one Move with its arguments in the order Move receives them, so a test can check a whole
  // move and not just its last effect.
  struct Call {
    float steer, accel, foot, hand;
  };
  std::vector<Call> calls;
  // Appends instead of overwriting, because the tests depend on how many moves arrive in a step
  // and in what order, such as brake first and reverse second.
  void Move(float s, float a, float f, float h) override { calls.push_back({s, a, f, h}); }
  float CurrentSpeed() const override { return 0; }
  float MaxSpeed() const override { return 200; }
  float Revs() const override { return 0; }
  float AccelInput() const override { return 0; }
};

// Builds the buttons but no car. The car comes from makeMyCar, so a test can also press the
// buttons before there is one.
class BrakeButtons : public CarTest {
 protected:
  void SetUp() override {
    CarTest::SetUp();
    GameObject& holder = engine->createObject("CarBodiesChange");
    builder = &holder.addComponent<CarsBodiesChangeScript>();
    // Switched off because these tests need only its myCar field, which makeMyCar fills by hand.
    builder->setEnabled(false);
    touch = &engine->createObject("BrakeControls").addComponent<BrakeTouch>();
    touch->CarsBodiesChangeObject = holder;
    // The x tilt of 0.4 is the steer value that isReverse and isDrive look for.
    Input::setAccelerationOverride(glm::vec3(0.4f, 0, -1));
  }
  // Must run before step(), which uses drive without checking it for null.
  void makeMyCar() {
    GameObject& car = engine->createObject("MyCar");
    drive = &car.addComponent<RecordingDrive>();
    driver = &car.addComponent<UserInputDriver>();
    // The touch controls find the car through this field, so setting it last hands them a car that
    // already has both components.
    builder->myCar = car;
  }
  // Runs one physics step and returns the moves made in it.
  std::vector<RecordingDrive::Call> step() {
    // Drops moves recorded outside the step, such as the one a back press makes at once, so the
    // result holds this step alone.
    drive->calls.clear();
    physicsSteps(1);
    return drive->calls;
  }
  // The brake's steer is a fixed -0.1 whatever the tilt, which tells it apart from the other two
  // moves. Exact comparison means the values must arrive unaltered.
  static bool isBrake(const RecordingDrive::Call& c) {
    return c.steer == -0.1f && c.accel == -0.1f && c.foot == -0.1f && c.hand == 9000000.0f;
  }
  static bool isReverse(const RecordingDrive::Call& c) {
    return c.steer == 0.4f && c.accel == -1.0f && c.foot == -1.0f && c.hand == 0.0f;
  }
  static bool isDrive(const RecordingDrive::Call& c) {
    return c.steer == 0.4f && c.accel == 1.0f && c.foot == 0.0f && c.hand == 0.0f;
  }
  CarsBodiesChangeScript* builder = nullptr;
  BrakeTouch* touch = nullptr;
  RecordingDrive* drive = nullptr;
  UserInputDriver* driver = nullptr;
};

TEST_F(BrakeButtons, DriverSteersByTiltAtFullThrottleAndHandbrakeFromJump) {
  makeMyCar();
  // The moves of this first step are not checked; step() clears them before the counted one.
  physicsSteps(1);
  auto calls = step();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(isDrive(calls[0]));
  Input::setAxisOverride("Jump", 1.0f);
  calls = step();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].hand, 1.0f);
}

// The tilt response at its ends: level is straight ahead; a tilt turns the
// car in proportion, scaled by the sensitivity the driver read when it
// started; full tilt (1 g, the phone on its edge) and a shake beyond it are
// full lock at most, never more, at 50 % as at 200 %.
TEST_F(BrakeButtons, TiltSteersInProportionScaledBySensitivityUpToFullLock) {
  const struct Case {
    int sensitivity;
    float tilt, steer;
  } cases[] = {
      {100, 0.0f, 0.0f},  {100, 0.5f, 0.5f},   {100, 1.0f, 1.0f},  {100, 1.6f, 1.0f},  {100, -1.0f, -1.0f},
      {50, 0.0f, 0.0f},   {50, 0.5f, 0.25f},   {50, 1.0f, 0.5f},   {50, 1.6f, 0.8f},   {50, -2.5f, -1.0f},
      {200, 0.0f, 0.0f},  {200, 0.25f, 0.5f},  {200, 0.5f, 1.0f},  {200, 1.0f, 1.0f},  {200, -1.6f, -1.0f},
      {10, 1.0f, 0.5f},   {900, 0.75f, 1.0f},  // a stored value out of range reads as the nearest end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sensitivity << " % at tilt " << c.tilt);
    Prefs::setInt(keys::TiltSensitivity, c.sensitivity);
    makeMyCar();
    physicsSteps(1);  // the driver's creation step reads the setting
    Input::setAccelerationOverride(glm::vec3(c.tilt, 0, -1));
    auto calls = step();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FLOAT_EQ(calls[0].steer, c.steer);
    EXPECT_EQ(calls[0].accel, 1.0f) << "full throttle whatever the tilt";
    builder->myCar->setActive(false);
  }
}

TEST_F(BrakeButtons, HeldBrakeStopsTheDriverUntilReleasedEvenAcrossTheBackButton) {
  makeMyCar();
  physicsSteps(1);
  touch->BtnBrakeTouchClicked();
  for (int i = 0; i < 3; ++i) {
    auto calls = step();
    ASSERT_EQ(calls.size(), 1u);  // the driver sends nothing, the brake its move
    EXPECT_TRUE(isBrake(calls[0]));
  }
  // Back pressed while braking: immediate brake move, then brake + reverse each step.
  drive->calls.clear();
  touch->BtnBackTouchClicked();
  ASSERT_EQ(drive->calls.size(), 1u);
  EXPECT_TRUE(isBrake(drive->calls[0]));
  EXPECT_FALSE(driver->enabled());
  auto calls = step();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(isBrake(calls[0]));
  EXPECT_TRUE(isReverse(calls[1]));
  // Back released: the driver is on again but still held by the brake.
  touch->BtnBackTouchReleased();
  EXPECT_TRUE(driver->enabled());
  calls = step();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(isBrake(calls[0]));
  // Brake released: the car drives itself again.
  touch->brakeBtnRelease();
  EXPECT_FALSE(BrakeTouch::down);
  calls = step();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(isDrive(calls[0]));
}

TEST_F(BrakeButtons, BackAloneReversesByTiltThenHandsBackToTheDriver) {
  makeMyCar();
  physicsSteps(1);
  touch->BtnBackTouchClicked();
  EXPECT_TRUE(touch->reverse);
  for (int i = 0; i < 2; ++i) {
    auto calls = step();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(isReverse(calls[0]));
  }
  touch->BtnBackTouchReleased();
  auto calls = step();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(isDrive(calls[0]));
}

TEST_F(BrakeButtons, ButtonsBeforeMyCarExistsAreHarmlessAndItIsPickedUpLater) {
  touch->BtnBrakeTouchClicked();
  touch->BtnBackTouchClicked();
  // Both buttons stay held through these steps with no car to act on, and the presses must not be
  // lost.
  physicsSteps(3);
  makeMyCar();
  auto calls = step();
  // Two moves, not three: the new driver is enabled but already held back by the brake pressed
  // earlier.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(isBrake(calls[0]));
  EXPECT_TRUE(isReverse(calls[1]));
  EXPECT_EQ(touch->myCar.get(), &drive->gameObject());
}

class Nitro : public CarTest {
 protected:
  void SetUp() override {
    CarTest::SetUp();
    car = &engine->createObject("MyCar");
    // With the car facing +x, a forward push can be read straight from velocity().x.
    car->transform().setRotation(quatFromEuler({0, 90, 0}));  // facing +x
    body = &car->addComponent<Rigidbody>();
    body->setMass(1500.0f);
    // There is no ground in this fixture, so gravity would make the car fall while the boosts are
    // measured.
    body->setUseGravity(false);
    nitroObject = &engine->createObject("NitroObject");
    sound = &nitroObject->addComponent<AudioSource>(clip(ClipId::Nitro));
    nitro = &nitroObject->addComponent<NitroMyCarScript>();
    panel = &engine->createObject("NitroNumPanel", nitroObject);
    text = &panel->addComponent<Text>();
    nitro->nitroNumPanel = panel;
    nitro->nitroNumText = *text;
    panel->setActive(false);
    nitroObject->setActive(false);
  }
  // The object is activated before the panel is shown, since setup leaves both inactive. The frame
  // afterwards lets the panel's text catch up with the count.
  void grant() {
    nitroObject->setActive(true);
    nitro->showNitroPanel(*car);
    frames(1);
  }
  GameObject* car = nullptr;
  Rigidbody* body = nullptr;
  GameObject* nitroObject = nullptr;
  AudioSource* sound = nullptr;
  NitroMyCarScript* nitro = nullptr;
  GameObject* panel = nullptr;
  Text* text = nullptr;
};

TEST_F(Nitro, ThreeBoostsPushForwardAndThePanelGoesHalfASecondAfterTheLast) {
  grant();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(text->text(), "3");
  for (int boost = 1; boost <= 3; ++boost) {
    const float before = body->velocity().x;
    nitro->NitroButtonClick();
    physicsSteps(1);
    // 1,000,000 N for one 0.02 s step on 1,500 kg.
    EXPECT_NEAR(body->velocity().x - before, 1000000.0f * 0.02f / 1500.0f, 0.05f);
    EXPECT_EQ(text->text(), std::to_string(3 - boost));
  }
  nitro->NitroButtonClick();  // none left: nothing
  physicsSteps(1);
  // Three boosts of 13.333 make about 40 m/s; a fourth would give about 53.3, far outside the
  // tolerance.
  EXPECT_NEAR(body->velocity().x, 3 * 13.333f, 0.2f);
  // Two steps have passed since the third boost, so this reaches 0.04 + 0.45 = 0.49 s, just short
  // of the half second. The next run goes to 0.59 s.
  runFor(0.45);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(text->text(), "0");
  runFor(0.1);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(nitroObject->activeSelf());
}

TEST_F(Nitro, ANewGrantSetsThreeAndDoesNotStopAPendingHide) {
  grant();
  nitro->NitroButtonClick();
  // Two boosts are left at this point, so adding would give 5 where replacing gives 3.
  grant();
  EXPECT_EQ(nitro->nitroNumber, 3);  // replaced, not added
  nitro->NitroButtonClick();
  nitro->NitroButtonClick();
  nitro->NitroButtonClick();
  runFor(0.2);
  grant();  // within the half second
  EXPECT_EQ(text->text(), "3");
  // About 0.6 s after the last boost, the hide it started still fires despite the new grant. The
  // count of 3 survives it.
  runFor(0.4);
  EXPECT_FALSE(nitroObject->activeSelf());
  EXPECT_EQ(nitro->nitroNumber, 3);
}

// The N key and the pad's right shoulder: one boost a press, only while the
// panel is shown and the race runs.
TEST_F(Nitro, TheNitroKeySpendsOneBoostAPressWhileThePanelShows) {
  auto& keys = engine->createObject("RaceLogic").addComponent<NitroKeys>();
  keys.nitro = *nitro;
  auto press = [&] {
    Input::setButtonOverride("Nitro", true);
    Input::beginFrame(1.0f / 60.0f);
    frames(1);
  };
  auto release = [&] {
    Input::setButtonOverride("Nitro", std::nullopt);
    Input::beginFrame(1.0f / 60.0f);
    frames(1);
  };
  press();  // no grant yet: nothing to spend, nothing breaks
  release();
  EXPECT_EQ(nitro->nitroNumber, 0);

  grant();
  press();
  for (int held = 0; held < 30; ++held) {
    Input::beginFrame(1.0f / 60.0f);
    frames(1);  // held down: still one boost
  }
  EXPECT_EQ(nitro->nitroNumber, 2);
  EXPECT_EQ(text->text(), "2");
  release();

  engine->setTimeScale(0.0f);  // paused: the press is ignored
  press();
  release();
  EXPECT_EQ(nitro->nitroNumber, 2);
  engine->setTimeScale(1.0f);
  press();
  EXPECT_EQ(nitro->nitroNumber, 1);
  release();
  Input::reset();
}

TEST_F(Nitro, BoostSoundFollowsTheRaceSoundSwitch) {
  for (bool on : {true, false}) {
    Countdown::isSoundOn = on;
    grant();
    // Silences anything already playing, including the sound of the previous round, so isPlaying
    // reports only what this click did.
    sound->stop();
    nitro->NitroButtonClick();
    EXPECT_EQ(sound->isPlaying(), on);
  }
}

}  // namespace
}  // namespace bl
