#pragma once
// The real garage scene in-process, headless, over the in-memory store. The
// ground scenes are stubbed so a start shows which one was asked for.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cars/car_catalogue.h"
#include "frontend/scene_index.h"
#include "shared/store_keys.h"
#include "garage/click_choose_script.h"
#include "garage/garage_keys.h"
#include "garage/garage_showcase.h"
#include "garage/show_stuff_to_select_script.h"
#include "garage/stuff_selected_script.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scenes.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "scenes/scene_registry.h"

namespace bl::test {

class GarageTest : public ::testing::Test {
 protected:
  /// The ownership keys players' purchases are stored under, pinned: they never change.
  static constexpr const char* kCarKeys[5] = {"Buggy_v1", "LCoupe_v1", "Pickup_v1", "Minibus_v1", "HCoupe_v1"};

  void SetUp() override {
    Prefs::close();
    Prefs::clearAll();
    Random::setGlobalSeed(7);
    Application::setHeadless(true);
    Input::reset();
    Ui::reset();
    Input::setViewportSize(1280, 720);
    registerScenes(SceneOptions{});
    for (int i = scene::MainMenu; i < scene::Count; ++i)
      if (i != scene::Garage) sceneTable().setBuilder(i, [](Engine&) {});
    engine = std::make_unique<Engine>();
    installSystems(*engine);
  }
  void TearDown() override {
    uninstallSystems(*engine);
    engine.reset();
    Input::reset();
    Ui::reset();
    registerScenes(SceneOptions{});
  }

  /// Opens the garage (after the store holds what the test needs).
  void open() {
    engine->loadSceneNow(scene::Garage);
    frames(1);  // creation steps
    choose = &behaviour<ClickChooseScript>();
    stuff = &behaviour<StuffSelectedScript>();
    keys = &behaviour<GarageKeys>();
  }

  template <class T>
  T& behaviour() {
    for (GameObject* o : engine->allObjects())
      if (T* t = o->getComponent<T>()) return *t;
    ADD_FAILURE() << "no such behaviour";
    throw std::runtime_error("missing behaviour");
  }
  GameObject& object(const std::string& name) {
    // Hidden objects too (the engine's find sees only active ones).
    for (GameObject* o : engine->allObjects())
      if (o->name() == name) return *o;
    throw std::runtime_error("no object " + name);
  }
  bool shown(const std::string& name) { return object(name).activeInHierarchy(); }
  std::string text(const std::string& name) {
    Text* t = object(name).getComponent<Text>();
    return t ? t->text() : "";
  }
  /// Clicks a button by name, as a tap would (only a shown button takes taps).
  void click(const std::string& name) {
    GameObject& o = object(name);
    ASSERT_TRUE(o.activeInHierarchy()) << name << " is hidden";
    o.getComponent<Button>()->click();
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(1.0f / 60.0f);
  }
  void runFor(double seconds) {
    const double end = engine->time() + seconds;
    while (engine->time() < end) engine->frame(1.0f / 60.0f);
  }
  /// The garage car of model m, and whether variant v of its group g shows.
  GameObject& car(int m) { return object(carModel(m).ownershipKey); }

  std::unique_ptr<Engine> engine;
  ClickChooseScript* choose = nullptr;
  StuffSelectedScript* stuff = nullptr;
  GarageKeys* keys = nullptr;
};

}  // namespace bl::test
