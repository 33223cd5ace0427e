#include "scenes/race_scene_kit.h"

#include <algorithm>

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
