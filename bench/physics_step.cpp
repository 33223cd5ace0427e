// One physics step of a busy race: four cars driving on a 50,000-triangle track,
// 40 static trigger boxes (checkpoints, award boxes) and 100 trigger projectiles.
// About 0.15 ms a step on one core (0.14-0.20 ms on a busy machine).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "physics/test_car.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

using namespace bl;

struct RaceScene {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::vector<test::TestCar> cars;
  std::vector<Rigidbody*> projectiles;

  RaceScene() {
    PhysicsWorld::install(*engine);
    // Gently rolling terrain: 158 × 158 quads = 49,928 triangles over 316 m.
    const int n = 158;
    const float cell = 2.0f;
    std::vector<glm::vec3> pos;
    std::vector<uint32_t> idx;
    for (int z = 0; z <= n; ++z)
      for (int x = 0; x <= n; ++x) {
        float wx = (x - n / 2) * cell, wz = (z - n / 2) * cell;
        pos.emplace_back(wx, 0.3f * std::sin(wx * 0.05f) * std::cos(wz * 0.04f), wz);
      }
    for (int z = 0; z < n; ++z)
      for (int x = 0; x < n; ++x) {
        uint32_t i = z * (n + 1) + x;
        idx.insert(idx.end(), {i, i + n + 1, i + 1, i + 1, i + n + 1, i + n + 2});
      }
    engine->createObject("Track").addComponent<MeshCollider>(pos, idx);

    for (int i = 0; i < 40; ++i) {
      GameObject& box = engine->createObject("TriggerBox");
      float a = i * 6.2832f / 40.0f;
      box.transform().setPosition({60 * std::cos(a), 1.5f, 60 * std::sin(a)});
      box.addComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(3.0f)).setTrigger(true);
    }
    for (int i = 0; i < 4; ++i) {
      test::TestCar car = test::makeTestCar(*engine, {i * 6.0f - 9.0f, 1.0f, 0}, 0.0f);
      car.setSteer(2.0f + 0.5f * i);  // circles of 75 to 42 m radius
      cars.push_back(car);
    }
    for (int i = 0; i < 100; ++i) {
      GameObject& p = engine->createObject("Projectile");
      // Spread out like shots from different cars, not stacked into each other.
      p.transform().setPosition({(i % 10) * 8.0f - 40.0f, 1.0f + (i / 10) * 0.7f, -50.0f - (i / 10) * 15.0f});
      p.addComponent<SphereCollider>(glm::vec3(0.0f), 0.3f).setTrigger(true);
      auto& rb = p.addComponent<Rigidbody>();
      rb.setUseGravity(false);
      rb.setVelocity({0, 0, 60.0f});
      projectiles.push_back(&rb);
    }
    for (int i = 0; i < 300; ++i) step();  // settle and get the cars up to speed
  }

  void step() {
    // Projectiles that flew off come back round, as a weapon would fire new ones.
    for (Rigidbody* rb : projectiles) {
      Transform& t = rb->gameObject().transform();
      if (t.position().z > 100.0f) t.setPosition({t.position().x, t.position().y, -100.0f});
    }
    // Drivers hold about 18 m/s, as the AI does on a fast stretch.
    for (auto& c : cars) c.setMotor(std::clamp((18.0f - c.forwardSpeed()) * 300.0f, 0.0f, 600.0f));
    engine->frame(0.02f);
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  RaceScene scene;
  for (auto _ : state) scene.step();
  float speed = 0, up = 1;
  for (auto& c : scene.cars) {
    speed += c.speed();
    up = std::min(up, c.root->transform().up().y);
  }
  state.counters["mean_car_speed_mps"] = speed / 4.0f;
  state.counters["least_upright"] = up;  // 1 = all four cars on their wheels
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
