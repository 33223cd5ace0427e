/*
 * Checks that EngineSound turns the state of the car controller on its object into the pitch and
 * volume of an audio source. The tests write speed and lastAccel straight into TestCar, whose
 * Revs() is speed / topSpeed, then run frames so the sound picks them up. The source exists only
 * once the sound has run switched on, so frames come before source() is used.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/vehiclekit/engine_sound.h"
#include "support/engine_fixture.h"
#include "test_car.h"

namespace bl {
namespace {

using EngineSoundTest = test::EngineTest;

// A half-second silent loop standing in for the game's engine clip.
std::shared_ptr<AudioClip> engineLoop() {
  auto c = std::make_shared<AudioClip>();
  c->name = "EngineLoop";
  c->samples.assign(22050, 0.0f);
  c->loopable = true;
  return c;
}

TEST_F(EngineSoundTest, PitchAndVolumeFollowRevsAndThrottle) {
  GameObject& car = engine->createObject("Car");
  auto& body = car.addComponent<test::TestCar>();
  auto& sound = car.addComponent<EngineSound>();
  sound.loop = engineLoop();
  frames(2);
  AudioSource* src = sound.source();
  ASSERT_NE(src, nullptr);
  EXPECT_TRUE(src->loop());
  EXPECT_EQ(src->spatialBlend(), 1.0f);
  EXPECT_EQ(src->clip()->name, "EngineLoop");
  EXPECT_TRUE(src->isPlaying());

  struct Case {
    float speed, accel;
  };
  // With a top speed of 42 the cases give revs of 0, 0.5 and 1.
  for (Case k : {Case{0.0f, 0.0f}, Case{21.0f, 1.0f}, Case{42.0f, 0.5f}}) {
    body.speed = k.speed;
    body.lastAccel = k.accel;
    frames(1);
    EXPECT_FLOAT_EQ(src->pitch(), sound.pitchFor(body.Revs()));
    EXPECT_FLOAT_EQ(src->volume(), sound.volumeFor(k.accel));
  }
  // The checks above compare with the sound's own formulas, so they prove only that the values
  // arrive; these two prove that both rise.
  EXPECT_LT(sound.pitchFor(0.0f), sound.pitchFor(1.0f));
  EXPECT_LT(sound.volumeFor(0.0f), sound.volumeFor(1.0f));
}

TEST_F(EngineSoundTest, SwitchedOffItIsSilentAndOnAgainItPlays) {
  GameObject& car = engine->createObject("Car");
  car.addComponent<test::TestCar>();
  auto& sound = car.addComponent<EngineSound>();
  sound.loop = engineLoop();
  frames(2);
  // Without this, the silence checked below could mean that it never started.
  ASSERT_TRUE(sound.source()->isPlaying());
  sound.setEnabled(false);
  frames(3);
  EXPECT_FALSE(sound.source()->isPlaying());
  sound.setEnabled(true);
  frames(1);
  EXPECT_TRUE(sound.source()->isPlaying());
}

TEST_F(EngineSoundTest, StartingSwitchedOffMakesNoSound) {
  GameObject& car = engine->createObject("Car");
  car.addComponent<test::TestCar>();
  auto& sound = car.addComponent<EngineSound>();
  sound.loop = engineLoop();
  // Switched off before the first frame, so no source is made at all; switched off later, as in
  // the test above, the source stays but stops.
  sound.setEnabled(false);  // a race with sound off
  frames(5);
  EXPECT_EQ(sound.source(), nullptr);
}

// The sound remembers its controller; a controller swapped for another (a car
// rebuilt in place) must be picked up, not leave the engine stuck on the old one.
TEST_F(EngineSoundTest, FollowsAReplacedController) {
  GameObject& car = engine->createObject("Car");
  auto& first = car.addComponent<test::TestCar>();
  auto& sound = car.addComponent<EngineSound>();
  sound.loop = engineLoop();
  first.speed = 40.0f;
  frames(2);
  AudioSource* src = sound.source();
  ASSERT_NE(src, nullptr);
  EXPECT_FLOAT_EQ(src->pitch(), sound.pitchFor(first.Revs()));
  // The frame after this runs with no controller on the car, which the sound must survive. The
  // reference first is dead from here on.
  car.destroyComponent(first);
  frames(1);
  auto& second = car.addComponent<test::TestCar>();
  second.speed = 3.0f;
  second.lastAccel = 0.25f;
  frames(2);
  EXPECT_FLOAT_EQ(src->pitch(), sound.pitchFor(second.Revs()));
  EXPECT_FLOAT_EQ(src->volume(), sound.volumeFor(0.25f));
  // Guards the test itself: revs of 3 / 42 and 40 / 42 must give different pitches, or a sound
  // stuck on the old controller would pass.
  EXPECT_NE(sound.pitchFor(second.Revs()), sound.pitchFor(40.0f / 42.0f));
}

}  // namespace
}  // namespace bl
