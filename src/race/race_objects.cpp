/*
 * Builds the race's trigger objects under one root and wires them to the scene's labels, car
 * builders and sounds. Later steps use what earlier ones made, so the order matters: both rankings
 * take the finish object, the finish-order box hangs on the finish cube, and the lap gate is
 * placed from that box's centre. Objects that must wait for the release or the finish are left
 * inactive, and handles to the main ones are returned.
 */
#include "race/race_objects.h"

#include "cars/path_follower.h"
#include "frontend/click_events_script.h"
#include "sounds/game_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/pathkit/path_creator.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "race/active_cube_point_object_script.h"
#include "race/add_num_my_car_go_script.h"
#include "race/calculate_ranking_script.h"
#include "race/car_time_passed_script.h"
#include "race/half_point_trigger.h"
#include "race/lap_complete.h"
#include "race/lap_rules.h"
#include "race/lap_time_manager.h"
#include "race/race_layers.h"
#include "race/my_car_score_script.h"
#include "race/ranking_new_script.h"
#include "race/save_finish_numbers_script.h"
#include "race/tracker_script.h"

namespace bl {

namespace {

// The box is centred on its object, so `position` is the middle of the trigger and `size` its full
// extent; the finish-order placement relies on this when it halves size.z.
GameObject& triggerBox(Engine& engine, GameObject* parent, const std::string& name,
                       glm::vec3 position, glm::quat rotation, glm::vec3 size) {
  GameObject& o = engine.createObject(name, parent);
  o.transform().setPositionAndRotation(position, rotation);
  auto& box = o.addComponent<BoxCollider>(glm::vec3(0.0f), size);
  box.setTrigger(true);
  return o;
}

// The finish cube is built here too, so it carries the checkpoint tag and AddNumMyCarGoScript like
// the other cubes.
GameObject& checkpointCube(Engine& engine, GameObject& parent, const RaceTriggerBox& b) {
  GameObject& cube = triggerBox(engine, &parent, b.name, b.position, b.rotation, b.size);
  cube.setTag(std::string(kCheckpointTag));
  cube.addComponent<AddNumMyCarGoScript>();
  return cube;
}

void addFinishSound(GameObject& o) {
  auto& sound = o.addComponent<AudioSource>(clip(ClipId::FinishSound));
  sound.setSpatialBlend(0.0f);
}

// Both ranking scripts have these five fields under the same names, so one template fills either.
template <class Ranking>
void wireRanking(Ranking& r, const RaceObjectsSetup& s, GameObject& finishObject) {
  r.ShowRankBox = s.placeLabel;
  r.LapNumberBox = s.lapLabel;
  r.finishCamera = s.finishCamera;
  r.finishObject = finishObject;
  r.MusicLevel = s.levelMusic;
}

}  // namespace

RaceObjects addRaceObjects(Engine& engine, const RaceObjectsSetup& s) {
  RaceObjects out;
  GameObject& root = engine.createObject("RaceObjects");
  out.root = root;

  for (const RaceTriggerBox& b : s.checkpoints) out.checkpoints.emplace_back(&checkpointCube(engine, root, b));
  // The limit follows from lapEarned(), which asks for more than 9 counted checkpoints. A shorter
  // list is only logged, and building goes on.
  if (s.checkpoints.size() < 10)
    logWarning("race: only ", s.checkpoints.size(), " checkpoints; a lap needs 10");

  // The race clock runs from the scene start.
  GameObject& clock = engine.createObject("RaceClock", &root);
  auto& lapTime = clock.addComponent<LapTimeManager>();
  lapTime.minBox = s.minLabel;
  lapTime.secondBox = s.secondLabel;
  lapTime.miliBox = s.tenthsLabel;
  // Clock, car times and fight score share one object, which SaveFinishNumbersScript receives
  // below as `mycarPlace`.
  clock.addComponent<CarTimePassedScript>();
  clock.addComponent<MyCarScoreScript>();
  out.raceClock = clock;

  GameObject& finishObject = engine.createObject("FinishObject", &root);
  finishObject.addComponent<SaveFinishNumbersScript>().mycarPlace = clock;
  finishObject.setActive(false);
  out.finishObject = finishObject;

  // Finish cube with my car's lap count; it comes on at the release.
  RaceTriggerBox finishBox = s.finishLine;
  // The name is replaced on a copy, so the finish cube has the name the lap rules use and the
  // caller's setup stays unchanged.
  finishBox.name = std::string(kFinishCubeName);
  GameObject& finishCube = checkpointCube(engine, root, finishBox);
  auto& laps = finishCube.addComponent<LapComplete>();
  laps.LapNumberBox = s.lapLabel;
  laps.CarsBodiesChangeObject = s.myCarBuilder;
  laps.CarsBodieEnemyPlaceObject_1 = s.enemyPlaces[0];
  laps.CarsBodieEnemyPlaceObject_2 = s.enemyPlaces[1];
  laps.CarsBodieEnemyPlaceObject_3 = s.enemyPlaces[2];
  out.finishCube = finishCube;

  // Finish order: a deep box starting a little past the finish cube.
  glm::vec3 ahead = s.finishLine.rotation * glm::vec3(0, 0, 1);
  constexpr float kGap = 1.0f, kDepth = 6.0f;
  glm::vec3 orderCentre = s.finishLine.position + ahead * (s.finishLine.size.z * 0.5f + kGap + kDepth * 0.5f);
  GameObject& order = triggerBox(engine, &finishCube, "FinishOrderTrigger", orderCentre,
                                 s.finishLine.rotation,
                                 {s.finishLine.size.x, s.finishLine.size.y, kDepth});
  order.transform().setPositionAndRotation(orderCentre, s.finishLine.rotation);
  addFinishSound(order);
  wireRanking(order.addComponent<RankingNewScript>(), s, finishObject);
  out.finishOrderTrigger = order;

  // Distance ranking on the marker; it comes on at the release.
  RacePoint first = s.rankPoints.empty() ? RacePoint{s.finishLine.position, s.finishLine.rotation}
                                         : s.rankPoints.front();
  // Without rank points the marker stands on the finish line. Its box reaches 2 m past the road on
  // either side: a 12 m road gives a width of 16 m.
  GameObject& marker = triggerBox(engine, &root, "RankMarker", first.position, first.rotation,
                                  {s.roadWidth + 4.0f, 8.0f, 4.0f});
  addFinishSound(marker);
  auto& ranking = marker.addComponent<CalculateRankingScript>();
  wireRanking(ranking, s, finishObject);
  ranking.TheMarker = marker;
  for (const RacePoint& p : s.rankPoints) {
    GameObject& point = engine.createObject("RankPoint", &root);
    point.transform().setPositionAndRotation(p.position, p.rotation);
    ranking.points.emplace_back(&point);
  }
  // An empty list falls back to the finish cube, so the ranking has at least one point to work
  // with.
  if (ranking.points.empty()) ranking.points.emplace_back(&finishCube);
  marker.setActive(false);
  out.rankMarker = marker;

  // Lap gates: the half-point gate arms the gate past the finish line, which
  // re-arms the half-point gate for the next lap.
  if (!s.checkpoints.empty()) {
    // Integer division picks the middle checkpoint: index 5 for 10 or 11 checkpoints, index 0 for
    // a single one.
    const RaceTriggerBox& half = s.checkpoints[s.checkpoints.size() / 2];
    GameObject& halfGate = triggerBox(engine, &root, "HalfPointGate", half.position, half.rotation,
                                      {s.roadWidth + 4.0f, 8.0f, 2.0f});
    // The order box ends 3 m past its centre and this gate begins 5 m past it, so 2 m lie between
    // them and the two triggers don't overlap.
    GameObject& lapGate = triggerBox(engine, &root, "LapGate", orderCentre + ahead * 6.0f,
                                     s.finishLine.rotation, {s.roadWidth + 4.0f, 8.0f, 2.0f});
    auto& halfScript = halfGate.addComponent<HalfPointTrigger>();
    halfScript.halfPoinTriggerObject = halfGate;
    halfScript.LapCompeleteTriggerObject = lapGate;
    lapGate.addComponent<ActiveCubePointObjectScript>().cubePointObject = halfGate;
    // Only the half-point gate starts active, so my car has to pass it before the lap gate comes
    // on.
    lapGate.setActive(false);
  }

  // The tracker chases its mover along ten marks.
  if (s.trackerMarks.size() >= 10) {
    // Without a physics world the layer rules are skipped, but the tracker is still built.
    if (PhysicsWorld* world = PhysicsWorld::of(engine)) applyRaceLayers(*world);
    GameObject& tracker = triggerBox(engine, &root, "Tracker", s.trackerMarks.front(),
                                     glm::quat(1, 0, 0, 0), glm::vec3(8.0f));
    tracker.setLayer(kTrackerLayer);
    auto& t = tracker.addComponent<TrackerScript>();
    t.TheMarker = tracker;
    // Each mark becomes an object of its own, in list order, including those beyond the tenth.
    for (const glm::vec3& m : s.trackerMarks) {
      GameObject& mark = engine.createObject("TrackerMark", &root);
      mark.transform().setPosition(m);
      t.Marks.emplace_back(&mark);
    }
    GameObject& mover = engine.createObject("Dreamcar01Track", &root);
    mover.setTag("Dreamcar01Track");
    mover.setLayer(kTrackerLayer);
    auto& route = mover.addComponent<PathCreator>(s.dreamcarRoute);
    auto& body = mover.addComponent<Rigidbody>();
    // The route moves this object, so its body is kinematic: gravity and contacts must not push it
    // off the path.
    body.setKinematic(true);
    mover.addComponent<SphereCollider>(glm::vec3(0.0f), 1.0f).setTrigger(true);
    mover.addComponent<PathFollower>().pathCreator = route;
  } else {
    logWarning("race: fewer than ten tracker marks; no tracker");
  }

  // Switched off last, once its lap script and the finish-order box are in place. LapComplete must
  // not start before the release, because its start() copies the handles of car bodies built
  // during the countdown.
  finishCube.setActive(false);

  GameObject& events = engine.createObject("ClickEvents", &root);
  auto& clicks = events.addComponent<ClickEventsScript>();
  clicks.MusicLevelAudioObject = s.levelMusic;
  out.clickEvents = clicks;
  return out;
}

}  // namespace bl
