#pragma once
// The real game in-process, headless: the scene table, the engine systems and
// a ground scene (Winter unless a test picks another), with my car on autopilot.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/application.h"
#include "race_seed.h"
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

/// The game's systems and one race scene on a fresh engine under `seed`, and
/// back to the test defaults when it goes.
class RaceInProcess {
 public:
  /// `autopilot` false: my car with nobody steering (full throttle, straight on).
  /// `extraEnemyCars`: a benchmark's field of more cars than the race's four.
  RaceInProcess(uint64_t seed, int scene, bool headless = true, bool autopilot = true, int extraEnemyCars = 0) {
    Prefs::close();
    Prefs::clearAll();
    Random::setGlobalSeed(seed);
    Application::setHeadless(headless);
    Input::reset();
    RaceRecord::reset();
    CarsReportRecorder::clear();
    SceneOptions options;
    options.autopilot = autopilot;
    options.extraEnemyCars = extraEnemyCars;
    registerScenes(options);
    engine = std::make_unique<Engine>();
    installSystems(*engine);
    engine->loadSceneNow(scene);
  }
  ~RaceInProcess() {
    uninstallSystems(*engine);
    engine.reset();
    Input::reset();
    registerScenes(SceneOptions{false});
    Application::setHeadless(true);
  }
  RaceInProcess(const RaceInProcess&) = delete;
  RaceInProcess& operator=(const RaceInProcess&) = delete;

  std::unique_ptr<Engine> engine;
};

class WinterRace : public ::testing::Test {
 protected:
  void SetUp() override {
    race_ = std::make_unique<RaceInProcess>(seed(), groundScene(), true, autopilot(), extraEnemyCars());
    engine = race_->engine.get();
  }
  void TearDown() override {
    engine = nullptr;
    race_.reset();
  }
  virtual uint64_t seed() const { return kRaceSeed; }
  /// Build index of the ground raced on.
  virtual int groundScene() const { return scene::Winter; }
  /// Whether the autopilot drives my car (else nobody steers it).
  virtual bool autopilot() const { return true; }
  /// Enemy cars past the usual three (a benchmark's bigger field).
  virtual int extraEnemyCars() const { return 0; }

  /// Frames of 1/60 s until `done` holds or `maxSeconds` of game time passed;
  /// true when `done` held.
  bool runUntil(const std::function<bool()>& done, double maxSeconds) {
    double end = engine->time() + maxSeconds;
    while (engine->time() < end) {
      // As the frame host does: the frame's input first (the autopilot's
      // button presses become edges there).
      Input::beginFrame(1.0f / 60.0f);
      engine->frame(1.0f / 60.0f);
      if (done()) return true;
    }
    return false;
  }

  Engine* engine = nullptr;

 private:
  std::unique_ptr<RaceInProcess> race_;
};

}  // namespace bl::test
