// A headless run leaves out only what draws or sounds: the same Winter race run
// headless and as for a window (without one) puts every car in the same place,
// bit for bit, and shows the same labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"
#include "platform/ui/text.h"
#include "race/race_record.h"
#include "frontend/scene_index.h"
#include "scenes/cars_report.h"
#include "scenes/scene_registry.h"
#include "scenes/ground_scene.h"

namespace bl {
namespace {

struct CarPose {
  std::string name;
  glm::vec3 position;
  glm::quat rotation;
};

/// 40 s of the Winter race with my car on autopilot; every car's pose at the end.
std::vector<CarPose> raceFor40Seconds(bool headless, std::string& clock) {
  Prefs::close();
  Prefs::clearAll();
  Random::setGlobalSeed(11);
  Application::setHeadless(headless);
  Input::reset();
  RaceRecord::reset();
  CarsReportRecorder::clear();
  registerScenes(SceneOptions{true});
  auto engine = std::make_unique<Engine>();
  installSystems(*engine);
  engine->loadSceneNow(scene::Winter);
  while (engine->time() < 40.0) engine->frame(1.0f / 60.0f);
  std::vector<CarPose> poses;
  std::vector<GameObject*> cars = engine->findAllWithTag("MyCarTag");
  for (GameObject* e : engine->findAllWithTag("Player")) cars.push_back(e);
  for (GameObject* car : cars)
    poses.push_back({car->name(), car->transform().position(), car->transform().rotation()});
  std::sort(poses.begin(), poses.end(), [](const CarPose& a, const CarPose& b) { return a.name < b.name; });
  if (GameObject* seconds = engine->find("secondBox"))
    if (auto* label = seconds->getComponent<Text>()) clock = label->text();
  uninstallSystems(*engine);
  engine.reset();
  Input::reset();
  registerScenes(SceneOptions{false});
  Application::setHeadless(true);
  return poses;
}

TEST(HeadlessParity, TheRaceIsTheSameHeadlessAndForAWindow) {
  std::string clockHeadless, clockDrawn;
  const std::vector<CarPose> headless = raceFor40Seconds(true, clockHeadless);
  const std::vector<CarPose> drawn = raceFor40Seconds(false, clockDrawn);
  ASSERT_EQ(headless.size(), 4u);
  ASSERT_EQ(drawn.size(), headless.size());
  for (size_t i = 0; i < headless.size(); ++i) {
    SCOPED_TRACE(headless[i].name);
    EXPECT_EQ(drawn[i].name, headless[i].name);
    EXPECT_EQ(std::memcmp(&drawn[i].position, &headless[i].position, sizeof(glm::vec3)), 0);
    EXPECT_EQ(std::memcmp(&drawn[i].rotation, &headless[i].rotation, sizeof(glm::quat)), 0);
  }
  EXPECT_FALSE(clockHeadless.empty());
  EXPECT_EQ(clockDrawn, clockHeadless);
}

}  // namespace
}  // namespace bl
