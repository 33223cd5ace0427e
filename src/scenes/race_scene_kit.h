#pragma once
/// The race's own objects and behaviours, built from a ground's layout and wired
/// to the HUD and the start grid: the one builder every ground scene uses.
///
/// What placeRaceObjects() places (all under one root named "RaceObjects"):
/// - a checkpoint cube per ground checkpoint (trigger box tagged "pointLap",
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
///   mover, a PathFollower along the ground's dreamcar route;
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
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "scenes/ground/ground_layout.h"

namespace bl {

class ClickEventsScript;
class Engine;
struct RaceHud;

/// The objects the scene wires to the race start and the HUD.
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

/// Places the race's objects (see the top of this file) for `ground`, wired to
/// the HUD labels, my car's body builder, the three enemy start places, the
/// finish camera and the level music's object.
RaceObjects placeRaceObjects(Engine& engine, const GroundLayout& ground, GameObject& myCarBuilder,
                             GameObject* const enemyPlaces[3], const RaceHud& hud, GameObject* finishCamera,
                             GameObject* levelMusic);

}  // namespace bl
