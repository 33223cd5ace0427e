#include "scenes/race_scene_kit.h"

#include <algorithm>

#include "cars/cars_bodies_change_script.h"
#include "cars/enemy_cars_bodies_script.h"
#include "platform/physics/collider.h"
#include "race/add_num_car_go_script.h"
#include "scenes/cars/car_shape.h"
#include "scenes/hud/race_hud.h"

namespace bl {

namespace {

RaceTriggerBox triggerBox(const CheckpointBox& box) {
  RaceTriggerBox out;
  out.name = box.name;
  out.position = box.position;
  out.rotation = box.rotation;
  out.size = box.size;
  return out;
}

}  // namespace

CarTemplate raceCarTemplate(int modelIndex, CarRole role) {
  return [modelIndex, role]() -> GameObject& {
    GameObject& car = buildCarTemplate(modelIndex, role);
    car.addComponent<AddNumCarGoScript>();
    // The main hull box shrunk about its centre: inside the hull on every model.
    const CarColliderBox& hull = carShape(modelIndex).colliders.front();
    car.addComponent<BoxCollider>(hull.center, hull.size * 0.6f);
    return car;
  };
}

void fillRaceTemplates(CarsBodiesChangeScript& b) {
  b.myBuggyCar = raceCarTemplate(0, CarRole::MyCar);
  b.myLCoupCar = raceCarTemplate(1, CarRole::MyCar);
  b.myPickUpCar = raceCarTemplate(2, CarRole::MyCar);
  b.myMinibusCar = raceCarTemplate(3, CarRole::MyCar);
  b.myHCoupCar = raceCarTemplate(4, CarRole::MyCar);
}

void fillRaceTemplates(EnemyCarsBodiesScript& p) {
  p.enemyBuggyCar = raceCarTemplate(0, CarRole::Enemy);
  p.enemyLCoupCar = raceCarTemplate(1, CarRole::Enemy);
  p.enemyPickUpCar = raceCarTemplate(2, CarRole::Enemy);
  p.enemyMinibusCar = raceCarTemplate(3, CarRole::Enemy);
  p.enemyHCoupCar = raceCarTemplate(4, CarRole::Enemy);
}

RaceObjects placeRaceObjects(Engine& engine, const GroundLayout& ground,
                             GameObject& myCarBuilder, GameObject* const enemyPlaces[3],
                             const RaceHud& hud, GameObject* finishCamera,
                             GameObject* levelMusic) {
  RaceObjectsSetup setup;
  for (const CheckpointBox& c : ground.checkpoints) setup.checkpoints.push_back(triggerBox(c));
  setup.finishLine = triggerBox(ground.finishLine);
  for (const GroundPlace& p : ground.rankPoints) setup.rankPoints.push_back({p.position, p.rotation});
  setup.trackerMarks = ground.trackerMarks;
  setup.dreamcarRoute = ground.dreamcarTrack;
  setup.roadWidth = std::max(ground.roadWidthMax, 10.0f);
  setup.lapLabel = hud.LapNumberBox;
  setup.placeLabel = hud.ShowRankBox;
  setup.minLabel = hud.minBox;
  setup.secondLabel = hud.secondBox;
  setup.tenthsLabel = hud.miliBox;
  setup.myCarBuilder = &myCarBuilder;
  for (int i = 0; i < 3; ++i) setup.enemyPlaces[static_cast<size_t>(i)] = enemyPlaces[i];
  setup.finishCamera = finishCamera;
  setup.levelMusic = levelMusic;
  return addRaceObjects(engine, setup);
}

}  // namespace bl
