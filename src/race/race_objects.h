#pragma once
/// The race's own objects and behaviours, made from the ground's positions.
///
/// What addRaceObjects() places (all under one root named "RaceObjects"):
/// - a checkpoint cube per entry of `checkpoints` (trigger box tagged "pointLap",
///   named as given, with AddNumMyCarGoScript), and the finish cube "LastCube" on
///   the finish line (also "pointLap"; carries AddNumMyCarGoScript and LapComplete),
///   INACTIVE: give `finishCube` to Countdown.lastCube, so it comes on at the release;
/// - the finish-order trigger (RankingNewScript, with the finish sound), a child
///   of the finish cube just past it, so a car's lap is counted before it enters;
/// - the rank marker (trigger box with CalculateRankingScript and the finish
///   sound), INACTIVE: give `rankMarker` to CarControlActive.TheMarkerToCalculateRank;
/// - the race clock object (LapTimeManager, CarTimePassedScript, MyCarScoreScript),
///   active from the scene start;
/// - the finish object (SaveFinishNumbersScript), INACTIVE: the end of the race
///   activates it, which scores the race once before the finish screen;
/// - the half-point gate and the re-arming gate past the finish line (they
///   answer to colliders two levels below my car's body object);
/// - the tracker (TrackerScript and its ten marks) and the "Dreamcar01Track"
///   mover, a PathFollower along `dreamcarRoute`;
/// - a ClickEventsScript for the pause panel: bind the HUD's pause button to
///   PauseGame(pausePanel), resume to ReplayGame(pausePanel), main menu to
///   PausePanelBackMainMenu() and exit to doExitGame().
///
/// Both rankings are on the ground: the distance ranking shows the live place
/// during the race, the finish order decides the final place and the rank score.
/// The end of the race runs once, by whichever gets there first.
///
/// Cars need, for all this: a collider on the body object itself (the lap
/// counters, the rankings) tagged "MyCarTag"/"Player", an AddNumCarGoScript on
/// the body object, and colliders two levels below the body (the gates).
#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/pathkit/bezier_path.h"

namespace bl {

class Engine;
class ClickEventsScript;

/// A trigger box across the road.
struct RaceTriggerBox {
  std::string name;                ///< unique among the checkpoints
  glm::vec3 position{0.0f};        ///< centre, world metres
  glm::quat rotation{1, 0, 0, 0};  ///< box +Z along the road, driving direction
  glm::vec3 size{16.0f, 6.0f, 2.0f};  ///< full edge lengths, metres (x across the road)
};

/// A point of the rank marker.
struct RacePoint {
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
};

struct RaceObjectsSetup {
  // From the ground.
  std::vector<RaceTriggerBox> checkpoints;  ///< in lap order, the finish cube not included
  RaceTriggerBox finishLine;                ///< becomes "LastCube"
  std::vector<RacePoint> rankPoints;        ///< rank marker points in driving order; not empty
  std::vector<glm::vec3> trackerMarks;      ///< ten or more, in driving order
  BezierPath dreamcarRoute;                 ///< closed route of the tracker's mover
  float roadWidth = 16.0f;                  ///< metres; sizes the marker and gates

  // From the HUD.
  Ref<GameObject> lapLabel;     ///< "0".."3"
  Ref<GameObject> placeLabel;   ///< "1st".."4st"
  Ref<GameObject> minLabel, secondLabel, tenthsLabel;  ///< the clock

  // From the rest of the scene.
  Ref<GameObject> myCarBuilder;                ///< carries CarsBodiesChangeScript
  std::array<Ref<GameObject>, 3> enemyPlaces;  ///< carry EnemyCarsBodiesScript
  Ref<GameObject> finishCamera;                ///< switched on at the finish
  Ref<GameObject> levelMusic;                  ///< carries the level music's AudioSource
};

/// The objects the assembly wires to the race start and the HUD.
struct RaceObjects {
  Ref<GameObject> root;
  Ref<GameObject> finishCube;          ///< inactive until the release (Countdown.lastCube)
  Ref<GameObject> rankMarker;          ///< inactive until the release (CarControlActive)
  Ref<GameObject> finishOrderTrigger;  ///< child of the finish cube
  Ref<GameObject> raceClock;           ///< carries the race's CarTimePassedScript
  Ref<GameObject> finishObject;        ///< inactive; activated at the end of the race
  Ref<ClickEventsScript> clickEvents;  ///< the pause operations
  std::vector<Ref<GameObject>> checkpoints;
};

/// Creates the race's objects and behaviours (see the top of this file).
RaceObjects addRaceObjects(Engine& engine, const RaceObjectsSetup& setup);

}  // namespace bl
