#pragma once
// Fixture with physics installed, and a behaviour that records its hooks.
#include <functional>
#include <string>
#include <vector>

#include "support/engine_fixture.h"
#include "platform/core/behaviour.h"
#include "platform/physics/physics_world.h"

namespace bl::test {

class PhysicsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PhysicsWorld::install(*engine);
    world = PhysicsWorld::of(*engine);
  }
  /// Runs whole physics steps (frames of exactly one step).
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine->frame(0.02f);
  }
  PhysicsWorld* world = nullptr;
};

/// Records every trigger and collision hook it receives.
class HookRecorder : public Behaviour {
 public:
  std::vector<TriggerContact> triggers;
  std::vector<CollisionContact> collisions;
  std::function<void(const TriggerContact&)> onTrigger;
  void onTriggerEnter(const TriggerContact& c) override {
    triggers.push_back(c);
    if (onTrigger) onTrigger(c);
  }
  void onCollisionEnter(const CollisionContact& c) override { collisions.push_back(c); }
  int triggersFrom(const GameObject* other) const {
    int n = 0;
    for (auto& t : triggers) n += t.other == other;
    return n;
  }
};

}  // namespace bl::test
