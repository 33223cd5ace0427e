/*
 * Creates the objects that count laps, time the race and rank the cars, all below one root.
 * placeRaceObjects packs its inputs into a RaceBuild and runs the builder steps in a fixed order,
 * since later steps need what earlier ones made: the clock goes into the finish object, and that
 * goes into both ranking scripts. The finish object, finish cube, rank marker and lap gate start
 * inactive and wait to be switched on during the race. The returned RaceObjects holds handles to
 * the main pieces.
 */
#include "scenes/race_scene_kit.h"

#include <algorithm>

#include "cars/path_follower.h"
#include "frontend/click_events_script.h"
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
#include "race/my_car_score_script.h"
#include "race/race_layers.h"
#include "race/ranking_new_script.h"
#include "race/save_finish_numbers_script.h"
#include "race/tracker_script.h"
#include "scenes/hud/race_hud.h"
#include "sounds/game_clips.h"

namespace bl {

namespace {

/// What every builder step reads: the ground, the scene's objects to wire to,
/// the root everything hangs below.
struct RaceBuild {
  // placeRaceObjects fills this struct by position, so the order of the members must match its
  // initialiser. The members are references and bare pointers for use during the build only.
  Engine& engine;
  const GroundLayout& ground;
  const RaceHud& hud;
  GameObject& root;
  GameObject& myCarBuilder;
  GameObject* const* enemyPlaces;  ///< three
  GameObject* finishCamera;
  GameObject* levelMusic;
  float roadWidth;  ///< sizes the marker and the gates
};

// The two minimums act differently: with fewer checkpoints the race is still built and only a
// warning is logged, while with fewer marks buildTracker creates nothing at all.
constexpr int kMinCheckpoints = 10;
constexpr size_t kMinTrackerMarks = 10;
/// The finish-order box starts this far past the finish cube and is this deep.
constexpr float kFinishOrderGap = 1.0f, kFinishOrderDepth = 6.0f;
/// The re-arming lap gate stands this far past the finish-order box's centre.
constexpr float kLapGateAhead = 6.0f;

// The box is centred on the object, so `position` is the middle of the volume, not its base. As a
// trigger it reports what enters it without blocking the cars.
GameObject& triggerBox(Engine& engine, GameObject* parent, const std::string& name, glm::vec3 position,
                       glm::quat rotation, glm::vec3 size) {
  GameObject& o = engine.createObject(name, parent);
  o.transform().setPositionAndRotation(position, rotation);
  auto& box = o.addComponent<BoxCollider>(glm::vec3(0.0f), size);
  box.setTrigger(true);
  return o;
}

// The finish cube is made through this as well, so it carries the same tag and counting script as
// the ordinary checkpoints, although it is not listed in `out.checkpoints`.
GameObject& checkpointCube(RaceBuild& b, const CheckpointBox& box, const std::string& name) {
  GameObject& cube = triggerBox(b.engine, &b.root, name, box.position, box.rotation, box.size);
  cube.setTag(std::string(kCheckpointTag));
  cube.addComponent<AddNumMyCarGoScript>();
  return cube;
}

void addFinishSound(GameObject& o) {
  auto& sound = o.addComponent<AudioSource>(clip(ClipId::FinishSound));
  // A blend of 0 plays the sound flat, not placed in the world, so distance from the trigger does
  // not matter.
  sound.setSpatialBlend(0.0f);
}

// A template, so that any script with these five field names can be wired. RankingNewScript and
// CalculateRankingScript both pass through here and so share the same labels, finish object,
// camera and music.
template <class Ranking>
void wireRanking(Ranking& r, const RaceBuild& b, GameObject& finishObject) {
  r.ShowRankBox = b.hud.ShowRankBox;
  r.LapNumberBox = b.hud.LapNumberBox;
  r.finishCamera = b.finishCamera;
  r.finishObject = finishObject;
  r.MusicLevel = b.levelMusic;
}

void placeCheckpoints(RaceBuild& b, RaceObjects& out) {
  // Cubes are created and listed in the order of the ground's data, so `out.checkpoints[i]`
  // matches `ground.checkpoints[i]`.
  for (const CheckpointBox& c : b.ground.checkpoints)
    out.checkpoints.emplace_back(&checkpointCube(b, c, c.name));
  if (b.ground.checkpoints.size() < kMinCheckpoints)
    logWarning("race: only ", b.ground.checkpoints.size(), " checkpoints; a lap needs ", kMinCheckpoints);
}

/// The race clock runs from the scene start.
GameObject& buildRaceClock(RaceBuild& b) {
  GameObject& clock = b.engine.createObject("RaceClock", &b.root);
  auto& lapTime = clock.addComponent<LapTimeManager>();
  lapTime.minBox = b.hud.minBox;
  lapTime.secondBox = b.hud.secondBox;
  lapTime.tenthsBox = b.hud.tenthsBox;
  clock.addComponent<CarTimePassedScript>();
  clock.addComponent<MyCarScoreScript>();
  return clock;
}

// Needs the finished clock object, because SaveFinishNumbersScript gets it as `mycarPlace`; that
// object also carries the time and score scripts.
GameObject& buildFinishObject(RaceBuild& b, GameObject& clock) {
  GameObject& finishObject = b.engine.createObject("FinishObject", &b.root);
  finishObject.addComponent<SaveFinishNumbersScript>().mycarPlace = clock;
  finishObject.setActive(false);
  return finishObject;
}

/// The finish cube with my car's lap count; it comes on at the release.
GameObject& buildFinishCube(RaceBuild& b) {
  GameObject& finishCube = checkpointCube(b, b.ground.finishLine, std::string(kFinishCubeName));
  auto& laps = finishCube.addComponent<LapComplete>();
  laps.LapNumberBox = b.hud.LapNumberBox;
  laps.CarsBodiesChangeObject = b.myCarBuilder;
  // The three entries are read without a check, so the caller's array must really hold three.
  laps.CarsBodiesEnemyPlaceObject_1 = b.enemyPlaces[0];
  laps.CarsBodiesEnemyPlaceObject_2 = b.enemyPlaces[1];
  laps.CarsBodiesEnemyPlaceObject_3 = b.enemyPlaces[2];
  return finishCube;
}

/// Centre of the finish-order box: a deep box starting a little past the finish cube.
glm::vec3 finishOrderCentre(const CheckpointBox& line) {
  const glm::vec3 ahead = line.rotation * glm::vec3(0, 0, 1);
  // The sum is half the cube's depth, the gap, and half the box's depth. For a finish cube 2 deep
  // that is 1 + 1 + 3 = 5 ahead of its centre, so the box reaches from 2 to 8 and begins 1 past
  // the cube's front face.
  return line.position + ahead * (line.size.z * 0.5f + kFinishOrderGap + kFinishOrderDepth * 0.5f);
}

GameObject& buildFinishOrder(RaceBuild& b, GameObject& finishCube, GameObject& finishObject) {
  const CheckpointBox& line = b.ground.finishLine;
  const glm::vec3 centre = finishOrderCentre(line);
  // As a child of the finish cube it is inactive whenever the cube is, so it cannot record a
  // finish before the cube is switched on.
  GameObject& order = triggerBox(b.engine, &finishCube, "FinishOrderTrigger", centre, line.rotation,
                                 {line.size.x, line.size.y, kFinishOrderDepth});
  // Again after parenting: the finish cube's pose must not offset the box.
  order.transform().setPositionAndRotation(centre, line.rotation);
  addFinishSound(order);
  wireRanking(order.addComponent<RankingNewScript>(), b, finishObject);
  return order;
}

/// The distance ranking on the marker and its points; it comes on at the release.
GameObject& buildRankMarker(RaceBuild& b, GameObject& finishCube, GameObject& finishObject) {
  const std::vector<GroundPlace>& points = b.ground.rankPoints;
  // A ground without rank points puts the marker at the finish line, and the finish cube then
  // becomes its single point below, so the ranking script never gets an empty list.
  const glm::vec3 firstPosition = points.empty() ? b.ground.finishLine.position : points.front().position;
  const glm::quat firstRotation = points.empty() ? b.ground.finishLine.rotation : points.front().rotation;
  // The extra 4 lets the box reach 2 past each side of the road, so a car at the very edge still
  // touches it.
  GameObject& marker = triggerBox(b.engine, &b.root, "RankMarker", firstPosition, firstRotation,
                                  {b.roadWidth + 4.0f, 8.0f, 4.0f});
  addFinishSound(marker);
  auto& ranking = marker.addComponent<CalculateRankingScript>();
  wireRanking(ranking, b, finishObject);
  ranking.TheMarker = marker;
  for (const GroundPlace& p : points) {
    GameObject& point = b.engine.createObject("RankPoint", &b.root);
    point.transform().setPositionAndRotation(p.position, p.rotation);
    ranking.points.emplace_back(&point);
  }
  if (ranking.points.empty()) ranking.points.emplace_back(&finishCube);
  marker.setActive(false);
  return marker;
}

/// The half-point gate arms the gate past the finish line, which re-arms the
/// half-point gate for the next lap.
void buildLapGates(RaceBuild& b) {
  const std::vector<CheckpointBox>& checkpoints = b.ground.checkpoints;
  // Without checkpoints there is no place for a half-point gate, so neither gate is built.
  if (checkpoints.empty()) return;
  const CheckpointBox& line = b.ground.finishLine;
  // Integer division picks the middle entry: 10 checkpoints give index 5, the sixth, and a single
  // one gives index 0.
  const CheckpointBox& half = checkpoints[checkpoints.size() / 2];
  const glm::vec3 gateSize{b.roadWidth + 4.0f, 8.0f, 2.0f};
  GameObject& halfGate = triggerBox(b.engine, &b.root, "HalfPointGate", half.position, half.rotation, gateSize);
  const glm::vec3 ahead = line.rotation * glm::vec3(0, 0, 1);
  // With a finish cube 2 deep, the finish-order centre lies 5 ahead and this gate 5 + 6 = 11
  // ahead. The gate spans 10 to 12, clear of the finish-order box that ends at 8.
  GameObject& lapGate = triggerBox(b.engine, &b.root, "LapGate",
                                   finishOrderCentre(line) + ahead * kLapGateAhead, line.rotation, gateSize);
  auto& halfScript = halfGate.addComponent<HalfPointTrigger>();
  halfScript.halfPoinTriggerObject = halfGate;
  halfScript.LapCompleteTriggerObject = lapGate;
  lapGate.addComponent<ActiveCubePointObjectScript>().cubePointObject = halfGate;
  // Starts off, so a car that drives through here before reaching the half-point gate sets off
  // nothing.
  lapGate.setActive(false);
}

/// The tracker chases its mover along ten marks.
void buildTracker(RaceBuild& b) {
  const std::vector<glm::vec3>& marks = b.ground.trackerMarks;
  if (marks.size() < kMinTrackerMarks) {
    logWarning("race: fewer than ten tracker marks; no tracker");
    return;
  }
  // The layer rules are applied before anything is put on the tracker layer. Without a physics
  // world this step is skipped and the objects are still made.
  if (PhysicsWorld* world = PhysicsWorld::of(b.engine)) applyRaceLayers(*world);
  GameObject& tracker = triggerBox(b.engine, &b.root, "Tracker", marks.front(), glm::quat(1, 0, 0, 0),
                                   glm::vec3(8.0f));
  tracker.setLayer(kTrackerLayer);
  auto& t = tracker.addComponent<TrackerScript>();
  t.TheMarker = tracker;
  // Each mark becomes an object, not just the required minimum: 12 marks give 12 entries, in the
  // ground's order.
  for (const glm::vec3& m : marks) {
    GameObject& mark = b.engine.createObject("TrackerMark", &b.root);
    mark.transform().setPosition(m);
    t.Marks.emplace_back(&mark);
  }
  GameObject& mover = b.engine.createObject("Dreamcar01Track", &b.root);
  mover.setTag("Dreamcar01Track");
  mover.setLayer(kTrackerLayer);
  auto& route = mover.addComponent<PathCreator>(b.ground.dreamcarTrack);
  auto& body = mover.addComponent<Rigidbody>();
  // Kinematic, so gravity and collisions do not push the mover off the route that PathFollower
  // takes it along.
  body.setKinematic(true);
  mover.addComponent<SphereCollider>(glm::vec3(0.0f), 1.0f).setTrigger(true);
  mover.addComponent<PathFollower>().pathCreator = route;
}

ClickEventsScript& buildPauseEvents(RaceBuild& b) {
  GameObject& events = b.engine.createObject("ClickEvents", &b.root);
  auto& clicks = events.addComponent<ClickEventsScript>();
  clicks.MusicLevelAudioObject = b.levelMusic;
  return clicks;
}

}  // namespace

RaceObjects placeRaceObjects(Engine& engine, const GroundLayout& ground, GameObject& myCarBuilder,
                             GameObject* const enemyPlaces[3], const RaceHud& hud, GameObject* finishCamera,
                             GameObject* levelMusic) {
  GameObject& root = engine.createObject("RaceObjects");
  // Road widths below 10 are raised to 10. A ground with a width of 6 therefore gets a marker and
  // gates 10 + 4 = 14 wide, and 14 is the narrowest they can be.
  RaceBuild b{engine,       ground,       hud,
              root,         myCarBuilder, enemyPlaces,
              finishCamera, levelMusic,   std::max(ground.roadWidthMax, 10.0f)};
  // The order of creation is the order of finds and of the physics bodies: keep it.
  RaceObjects out;
  out.root = root;
  placeCheckpoints(b, out);
  GameObject& clock = buildRaceClock(b);
  out.raceClock = clock;
  GameObject& finishObject = buildFinishObject(b, clock);
  out.finishObject = finishObject;
  GameObject& finishCube = buildFinishCube(b);
  out.finishCube = finishCube;
  out.finishOrderTrigger = buildFinishOrder(b, finishCube, finishObject);
  out.rankMarker = buildRankMarker(b, finishCube, finishObject);
  buildLapGates(b);
  buildTracker(b);
  // Done after the builders that use the cube have run. It also takes the FinishOrderTrigger, the
  // cube's child, out of play until the cube comes on.
  finishCube.setActive(false);
  out.clickEvents = buildPauseEvents(b);
  return out;
}

}  // namespace bl
