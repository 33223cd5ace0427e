// The gate triggers, the tracker's walk along its marks, and the race report.
#include <nlohmann/json.hpp>

#include "platform/physics/collider.h"
#include "race/active_cube_point_object_script.h"
#include "race/active_lap_complete_script.h"
#include "race/half_point_trigger.h"
#include "race/tracker_script.h"
#include "race_fixture.h"

namespace bl::test {
namespace {

// Calls the trigger handlers directly on hand-built scenes, so each case picks the collider that
// enters and the moment it does. The gate case builds two cars with the same child layout and
// follows which objects go active or inactive as three gate scripts answer. The tracker case steps
// an index through ten marks against simulated time. The report case drives two cars through three
// laps, sends them through the finish-order trigger and reads the result back as JSON. Report
// recording is a static switch, so that case turns it on before the race and off at the end.
class Gates : public RaceTest {};

TEST_F(Gates, AnswerOnlyToCollidersTwoLevelsBelowMyCar) {
  GameObject& me = car("Mine", kMyCarTag);
  GameObject& wheelCollider = engine->createObject("Collider", &engine->createObject("Hubs", &me));
  GameObject& enemy = car("Enemy", kEnemyCarTag);
  GameObject& enemyCollider = engine->createObject("Collider", &engine->createObject("Hubs", &enemy));

  GameObject& half = engine->createObject("Half");
  GameObject& lapGate = engine->createObject("LapGate");
  // Starts inactive, so that finding it active later can only be the work of the half-way trigger.
  lapGate.setActive(false);
  auto& h = half.addComponent<HalfPointTrigger>();
  h.halfPoinTriggerObject = half;
  h.LapCompleteTriggerObject = lapGate;

  h.onTriggerEnter({&me, nullptr, &me});  // the body itself: one level too few
  // This collider sits at the right depth, Collider under Hubs under the car, so the car's tag is
  // what must turn it away.
  h.onTriggerEnter({&enemyCollider, nullptr, &enemy});
  EXPECT_TRUE(half.activeSelf());
  EXPECT_FALSE(lapGate.activeSelf());
  h.onTriggerEnter({&wheelCollider, nullptr, &me});
  EXPECT_FALSE(half.activeSelf());
  EXPECT_TRUE(lapGate.activeSelf());

  // The way back: the gate carrying the script goes off and the object in cubePointObject comes
  // on, which arms the half-way trigger for the next lap.
  auto& rearm = lapGate.addComponent<ActiveCubePointObjectScript>();
  rearm.cubePointObject = half;
  rearm.onTriggerEnter({&wheelCollider, nullptr, &me});
  EXPECT_FALSE(lapGate.activeSelf());
  EXPECT_TRUE(half.activeSelf());

  GameObject& other = engine->createObject("Other");
  auto& off = half.addComponent<ActiveLapCompleteScript>();
  off.cubePointObject = other;
  off.onTriggerEnter({&wheelCollider, nullptr, &me});
  EXPECT_FALSE(half.activeSelf());
  // Other was created active, as Half was, so this script has switched off both its own object and
  // the one it refers to.
  EXPECT_FALSE(other.activeSelf());
}

TEST_F(Gates, TrackerWrapsAndIgnoresASecondEntryWithinASecond) {
  GameObject& trackerObject = engine->createObject("Tracker");
  auto& box = trackerObject.addComponent<BoxCollider>();
  box.setTrigger(true);
  auto& tracker = trackerObject.addComponent<TrackerScript>();
  tracker.TheMarker = trackerObject;
  for (int i = 0; i < 10; ++i) {
    GameObject& mark = engine->createObject("Mark");
    mark.transform().setPosition({0, 0, 10.0f * i});
    tracker.Marks.emplace_back(&mark);
  }
  GameObject& mover = engine->createObject("Mover");
  mover.setTag("Dreamcar01Track");
  GameObject& stranger = engine->createObject("Stranger");
  frames(1);
  // Index 9 is the last of the ten marks, so the next accepted entry has to give 0 and not 10.
  tracker.MarkTracker = 9;
  tracker.onTriggerEnter({&stranger, nullptr, nullptr});
  EXPECT_EQ(tracker.MarkTracker, 9);
  tracker.onTriggerEnter({&mover, nullptr, nullptr});
  EXPECT_EQ(tracker.MarkTracker, 0);
  EXPECT_FALSE(box.enabled());
  runFor(0.5);
  // The handler is called directly, so the disabled box cannot block it; the refusal has to come
  // from the tracker itself.
  tracker.onTriggerEnter({&mover, nullptr, nullptr});
  EXPECT_EQ(tracker.MarkTracker, 0);
  // 0.5 s and 0.6 s make 1.1 s since the accepted entry, just past the one-second rest.
  runFor(0.6);
  EXPECT_TRUE(box.enabled());
  tracker.onTriggerEnter({&mover, nullptr, nullptr});
  EXPECT_EQ(tracker.MarkTracker, 1);
  frames(1);
  EXPECT_NEAR(trackerObject.transform().position().z, 10.0f, 1e-4);
}

TEST_F(Gates, ReportTellsLapTimesFinishOrderPlaceAndFinishScreen) {
  RunReport::setRecording(true);
  GameObject& finish = cube("LastCube");
  GameObject& me = car("Mine", kMyCarTag);
  GameObject& enemy = car("Enemy", kEnemyCarTag);
  GameObject& order = engine->createObject("Order");
  order.addComponent<RankingNewScript>();
  frames(1);
  for (int lap = 0; lap < 3; ++lap) {
    runFor(10.0);
    driveLap(enemy, finish);
    driveLap(me, finish);
  }
  enter(enemy, order);
  enter(me, order);
  RaceRecord::recordFinishScreen(42.0);
  nlohmann::json race = RunReport::build()["race"];
  ASSERT_EQ(race["cars"].size(), 2u);
  EXPECT_EQ(race["cars"][0]["name"], "Enemy");
  EXPECT_EQ(race["cars"][0]["lapTimes"].size(), 3u);
  // Lap times count from the start of the race, not from the previous lap: three rounds of 10 s
  // put the third at 30.
  EXPECT_NEAR(race["cars"][1]["lapTimes"][2].get<double>(), 30.0, 0.05);
  EXPECT_EQ(race["finishOrder"], nlohmann::json({"Enemy", "Mine"}));
  // Places count from zero, so 1 is second, behind Enemy.
  EXPECT_EQ(race["myCarPlace"], 1);
  EXPECT_EQ(race["finishScreenTime"], 42.0);
  EXPECT_EQ(race["races"].size(), 1u);
  RunReport::setRecording(false);
}

}  // namespace
}  // namespace bl::test
