#pragma once
/// A fresh engine per test, with the in-memory store emptied and a fixed seed.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/store/prefs.h"

namespace bl::test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::close();
    Prefs::clearAll();
    Random::setGlobalSeed(1234);
    engine = std::make_unique<Engine>();
  }
  void TearDown() override { engine.reset(); }

  /// Runs frames of 1/60 s until `seconds` of game time have passed.
  void runFor(double seconds, float dt = 1.0f / 60.0f) {
    double end = engine->time() + seconds - 1e-9;
    while (engine->time() < end) engine->frame(dt);
  }
  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine->frame(dt);
  }

  std::unique_ptr<Engine> engine;
};

}  // namespace bl::test
