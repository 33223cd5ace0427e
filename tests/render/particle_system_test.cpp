#include <gtest/gtest.h>

#include <vector>

#include "platform/core/application.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/render/particle_system.h"
#include "support/engine_fixture.h"

namespace bl {
namespace {

class ParticleTest : public test::EngineTest {
 protected:
  ParticleSystem& makeSystem(bool playOnAwake) {
    GameObject& o = engine->createObject("fx");
    auto& ps = o.addComponent<ParticleSystem>();
    ps.playOnAwake = playOnAwake;
    ps.lifetime = 0.5f;
    return ps;
  }
};

TEST_F(ParticleTest, BurstLivesExactlyItsLifetimeThenStopsPlaying) {
  ParticleSystem& ps = makeSystem(false);
  frames(1);
  EXPECT_FALSE(ps.isPlaying());
  ps.emit(20);
  EXPECT_EQ(ps.particleCount(), 20);
  EXPECT_TRUE(ps.isPlaying()) << "live particles keep a stopped system playing";
  runFor(0.45);
  EXPECT_EQ(ps.particleCount(), 20);
  runFor(0.1);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleTest, ContinuousEmissionFollowsTheRateAndStopEndsIt) {
  ParticleSystem& ps = makeSystem(true);
  ps.rateOverTime = 40;
  ps.lifetime = 10;
  runFor(1.0);
  EXPECT_TRUE(ps.isEmitting()) << "playOnAwake starts it";
  EXPECT_NEAR(ps.particleCount(), 40, 2);
  ps.stop();
  int after = ps.particleCount();
  runFor(1.0);
  EXPECT_EQ(ps.particleCount(), after) << "no emission after stop";
  EXPECT_TRUE(ps.isPlaying());
  ps.lifetime = 0.1f;  // new particles only; the old ones keep their lifetime
  runFor(9.1);
  EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleTest, StopRightAfterCreationOverridesPlayOnAwake) {
  ParticleSystem& ps = makeSystem(true);
  ps.rateOverTime = 100;
  ps.stop();  // a builder that wants the effect only on demand
  runFor(0.5);
  EXPECT_FALSE(ps.isPlaying());
  ps.play();
  runFor(0.1);
  EXPECT_GT(ps.particleCount(), 0);
}

TEST_F(ParticleTest, MaxParticlesCapsBurstsAndEmission) {
  ParticleSystem& ps = makeSystem(true);
  ps.maxParticles = 30;
  ps.rateOverTime = 1000;
  ps.emit(100);
  EXPECT_EQ(ps.particleCount(), 30);
  runFor(0.2);
  EXPECT_LE(ps.particleCount(), 30);
}

TEST_F(ParticleTest, MotionFollowsSpeedGravityAndSimulationSpace) {
  ParticleSystem& world = makeSystem(false);
  world.transform().setPosition({5, 0, 0});
  world.spread = 0;
  world.startSpeed = 2;
  world.gravity = {0, -10, 0};
  world.lifetime = 5;
  world.emit(1);
  world.transform().setPosition({100, 0, 0});  // world particles stay behind
  world.simulate(0.5f);
  const Particle& p = world.particles().at(0);
  EXPECT_NEAR(p.position.x, 5.0f, 1e-4f);
  EXPECT_NEAR(p.position.z, 1.0f, 1e-4f);  // forward 2 m/s for 0.5 s
  EXPECT_NEAR(p.velocity.y, -5.0f, 1e-4f);

  ParticleSystem& local = makeSystem(false);
  local.simulationSpace = SimulationSpace::Local;
  local.spread = 0;
  local.startSpeed = 1;
  local.lifetime = 5;
  local.transform().setPosition({7, 0, 0});
  local.emit(1);
  local.simulate(1.0f);
  EXPECT_NEAR(local.particles().at(0).position.z, 1.0f, 1e-4f) << "local: relative to the object";
  EXPECT_NEAR(local.particles().at(0).position.x, 0.0f, 1e-4f);
}

TEST_F(ParticleTest, ClearRemovesEverythingAndDeactivationStopsSimulation) {
  ParticleSystem& ps = makeSystem(true);
  ps.lifetime = 0.2f;
  ps.emit(5);
  ps.gameObject().setActive(false);
  runFor(1.0);
  EXPECT_EQ(ps.particleCount(), 5) << "an inactive system is frozen, like any behaviour";
  ps.clear();
  EXPECT_FALSE(ps.isPlaying());
}

// Headless runs work out motion only when particles are looked at; what they
// then see must match a system that moved every frame, in both spaces, across
// deaths, a mid-run look and a stop.
TEST_F(ParticleTest, HeadlessMotionCatchesUpToTheSameParticles) {
  for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
    auto setUp = [&](ParticleSystem& ps) {
      ps.simulationSpace = space;
      ps.spread = 0;  // no random direction or offset: both systems emit alike
      ps.lifetime = 0.4f;
      ps.startSpeed = 3;
      ps.gravity = {0.5f, -9.0f, 0.2f};
      ps.drag = 0.7f;
      ps.rateOverTime = 50;
      ps.transform().setRotation(quatFromEuler({30.0f, 45.0f, 0.0f}));
      ps.play();
    };
    ParticleSystem& eager = makeSystem(false);
    ParticleSystem& lazy = makeSystem(false);
    setUp(eager);
    setUp(lazy);
    auto step = [&](float dt) {
      Application::setHeadless(false);
      eager.simulate(dt);
      Application::setHeadless(true);
      lazy.simulate(dt);
    };
    for (int i = 0; i < 30; ++i) step(i % 3 == 0 ? 0.02f : 1.0f / 60.0f);
    EXPECT_EQ(lazy.particles().size(), eager.particles().size());  // a look mid-run
    for (int i = 0; i < 20; ++i) step(1.0f / 60.0f);
    eager.stop();
    lazy.stop();
    for (int i = 0; i < 10; ++i) step(1.0f / 30.0f);
    Application::setHeadless(false);
    ASSERT_EQ(lazy.particleCount(), eager.particleCount());
    ASSERT_GT(eager.particleCount(), 0) << "the last flakes still live";
    // The same particles, not the same bits: where the compiler fuses a
    // multiply and an add (arm64) the deferred sums round apart by an ulp.
    constexpr float kSameMotion = 1e-4f;  // m, m/s
    for (size_t i = 0; i < eager.particles().size(); ++i) {
      const Particle& a = eager.particles()[i];
      const Particle& b = lazy.particles()[i];
      EXPECT_LT(glm::length(a.position - b.position), kSameMotion) << "particle " << i;
      EXPECT_LT(glm::length(a.velocity - b.velocity), kSameMotion) << "particle " << i;
      EXPECT_EQ(a.age, b.age);
    }
    for (int i = 0; i < 15; ++i) step(1.0f / 30.0f);
    Application::setHeadless(false);
    EXPECT_FALSE(lazy.isPlaying()) << "deaths are not deferred";
    EXPECT_FALSE(eager.isPlaying());
  }
}

// Headless runs foresee deaths instead of ageing every frame. Bursts with
// lifetimes that die out of birth order, frame lengths that change mid-life,
// looks in between and a switch to drawn frames must all leave the count,
// isPlaying and every particle's age exactly as per-frame ageing gives.
TEST_F(ParticleTest, HeadlessDeathsMatchPerFrameAgeing) {
  struct Case {
    const char* name;
    std::vector<float> frames;  // frame lengths, repeated in turn
    int lookEvery;              // read particles() in headless every n frames (0: never)
  };
  const Case cases[] = {
      {"steady 60 Hz", {1.0f / 60.0f}, 0},
      {"steady with looks", {1.0f / 60.0f}, 7},
      {"changing lengths", {1.0f / 60.0f, 1.0f / 60.0f, 0.02f, 1.0f / 30.0f}, 0},
      {"changing lengths with looks", {0.013f, 1.0f / 60.0f, 0.021f}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem& eager = makeSystem(false);
    ParticleSystem& lazy = makeSystem(false);
    auto check = [&](int frame) {
      Application::setHeadless(false);
      ASSERT_EQ(lazy.particleCount(), eager.particleCount()) << "frame " << frame;
      ASSERT_EQ(lazy.isPlaying(), eager.isPlaying()) << "frame " << frame;
      const auto& a = eager.particles();
      const auto& b = lazy.particles();
      ASSERT_EQ(a.size(), b.size());
      for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].age, b[i].age) << "frame " << frame << " particle " << i;
        EXPECT_EQ(a[i].lifetime, b[i].lifetime) << "frame " << frame << " particle " << i;
      }
    };
    int frame = 0;
    auto run = [&](int n, bool lookAtEnd) {
      for (int i = 0; i < n; ++i, ++frame) {
        float dt = c.frames[size_t(frame) % c.frames.size()];
        Application::setHeadless(false);
        eager.simulate(dt);
        Application::setHeadless(true);
        lazy.simulate(dt);
        EXPECT_EQ(lazy.particleCount(), eager.particleCount()) << "frame " << frame;
        EXPECT_EQ(lazy.isPlaying(), eager.isPlaying()) << "frame " << frame;
        if (c.lookEvery > 0 && frame % c.lookEvery == 0) (void)lazy.particles();
      }
      if (lookAtEnd) check(frame);
    };
    // Later bursts outlive earlier ones, so deaths come out of birth order.
    for (float life : {0.5f, 0.2f, 0.35f, 1.0f / 60.0f, 0.1f}) {
      eager.lifetime = lazy.lifetime = life;
      eager.emit(4);
      lazy.emit(4);
      run(5, false);
    }
    check(frame);
    run(12, true);
    run(40, true);
    EXPECT_FALSE(lazy.isPlaying()) << "every burst has died";
    EXPECT_FALSE(eager.isPlaying());
  }
  Application::setHeadless(false);
}

TEST_F(ParticleTest, LongLivesEndOnTheirStepBesideShortOnes) {
  // Lives of far more than a thousand steps among short ones, drawn or not, and
  // through a change of frame length: each ends on the step its summed age
  // reaches its lifetime.
  const float lives[] = {0.25f, 20.0f, 1.0f, 35.0f, 20.0f};
  for (bool headless : {false, true}) {
    Application::setHeadless(headless);
    ParticleSystem& ps = makeSystem(false);
    std::vector<float> ages;
    for (float life : lives) {
      ps.lifetime = life;
      ps.emit(1);
      ages.push_back(0.0f);
    }
    for (int step = 0; step < 3000; ++step) {
      const float dt = step < 1500 ? 1.0f / 60.0f : 1.0f / 50.0f;
      ps.simulate(dt);
      int alive = 0;
      for (size_t i = 0; i < ages.size(); ++i) {
        if (ages[i] < lives[i]) ages[i] += dt;
        if (ages[i] < lives[i]) ++alive;
      }
      ASSERT_EQ(ps.particleCount(), alive) << "step " << step << (headless ? " headless" : "");
    }
    EXPECT_EQ(ps.particleCount(), 0);
  }
  Application::setHeadless(false);
}

}  // namespace
}  // namespace bl
