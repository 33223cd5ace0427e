#pragma once
// The real game in-process, headless: the scene table, the engine systems and
// a ground scene (Winter unless a test picks another), with my car on autopilot.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"
#include "race/race_record.h"
#include "frontend/scene_index.h"
#include "scenes/cars_report.h"
#include "scenes/scene_registry.h"
#include "scenes/ground_scene.h"

namespace bl::test {

class WinterRace : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::close();
    Prefs::clearAll();
    Random::setGlobalSeed(seed());
    Application::setHeadless(true);
    Input::reset();
    RaceRecord::reset();
    CarsReportRecorder::clear();
    registerScenes(SceneOptions{true});
    engine = std::make_unique<Engine>();
    installSystems(*engine);
    engine->loadSceneNow(groundScene());
  }
  void TearDown() override {
    uninstallSystems(*engine);
    engine.reset();
    Input::reset();
    registerScenes(SceneOptions{false});
  }
  virtual uint64_t seed() const { return 11; }
  /// Build index of the ground raced on.
  virtual int groundScene() const { return scene::Winter; }

  /// Frames of 1/60 s until `done` holds or `maxSeconds` of game time passed;
  /// true when `done` held.
  bool runUntil(const std::function<bool()>& done, double maxSeconds) {
    double end = engine->time() + maxSeconds;
    while (engine->time() < end) {
      engine->frame(1.0f / 60.0f);
      if (done()) return true;
    }
    return false;
  }

  std::unique_ptr<Engine> engine;
};

}  // namespace bl::test
