// The lap rule on both counters, enemy cars stopping after their last lap, and
// LapComplete running the stop of all four cars once.
#include <vector>

#include "cars/cars_bodies_change_script.h"
#include "cars/check_if_car_is_moving_script.h"
#include "cars/enemy_cars_bodies_script.h"
#include "platform/vehiclekit/ai_driver.h"
#include "platform/vehiclekit/waypoint_progress_tracker.h"
#include "race_fixture.h"

namespace bl::test {
namespace {

// Sends cars over checkpoint cubes and the finish cube and compares two lap counters: the one each
// car carries and the static one in LapComplete that follows my car. A table of cube sequences
// pins down which entries count and when a crossing earns a lap. The other cases look at what
// follows from the laps: an enemy's driving parts being switched off, my controller stopping
// inside the trigger call with the enemies following a frame later, and the finish cube's tally
// per enemy. Because LapComplete's counts are static they outlive an engine, and have to be reset
// whenever a case starts on a new one.
class LapCounting : public RaceTest {};

struct LapCase {
  const char* name;
  std::vector<std::string> cubes;  // entered in order ("LastCube" is the finish)
  int laps;
  int pointsAfter;
};

// Names n different cubes from pointLap0 up, so no entry can be refused as a repeat. distinct(10)
// is exactly enough for a lap and distinct(9) is one short.
std::vector<std::string> distinct(int n) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back("pointLap" + std::to_string(i));
  return v;
}

// Takes the left side by value, so a chain such as distinct(10) + finish + distinct(10) grows a
// copy and leaves the shared finish list as it was.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Both counters follow the same rule; my car is counted by both at once.
TEST_F(LapCounting, BothCountersFollowTheRule) {
  const std::vector<std::string> finish{"LastCube"};
  // The repeat rows fit a memory of the last two cubes. In A B A B the later entries are both
  // still remembered, so the count stays 2; in A B C A the cube A has been pushed out by B and C,
  // so it counts again and gives 4. LastCube takes a place in that memory without adding a point,
  // which is why A, B, LastCube, A ends at 3.
  const std::vector<LapCase> cases = {
      {"nine checkpoints earn no lap and keep the count", distinct(9) + finish, 0, 9},
      {"ten checkpoints earn a lap and clear the count", distinct(10) + finish, 1, 0},
      {"A B A B counts two", {"A", "B", "A", "B"}, 0, 2},
      {"A B C A counts four", {"A", "B", "C", "A"}, 0, 4},
      {"rocking over one cube counts one", {"A", "A", "A"}, 0, 1},
      {"back and forth over the line earns nothing", finish + finish + finish, 0, 0},
      {"the finish cube enters the memory", {"A", "B", "LastCube", "A"}, 0, 3},
      {"laps stop at three",
       distinct(10) + finish + distinct(10) + finish + distinct(10) + finish + distinct(10) + finish, 3, 0},
  };
  for (const LapCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();  // one engine at a time: the current one is what behaviours see
    engine = std::make_unique<Engine>();
    resetRaceState();
    GameObject& me = car("Mine", kMyCarTag);
    // A name seen before must lead to the same object again, or a repeated A would be a new cube
    // and the repeat rows would test nothing.
    for (const std::string& name : c.cubes) enter(me, engine->find(name) ? *engine->find(name) : cube(name));
    auto* counter = me.getComponent<AddNumCarGoScript>();
    EXPECT_EQ(counter->numLap, c.laps);
    EXPECT_EQ(counter->num_of_points_i_go, c.pointsAfter);
    EXPECT_EQ(LapComplete::LapNumber, c.laps);
    EXPECT_EQ(LapComplete::num_of_points_i_go, c.pointsAfter);
  }
}

TEST_F(LapCounting, EnemyStopsAfterItsLastLapMyCarDoesNot) {
  GameObject& finish = cube("LastCube");
  GameObject& enemy = car("Enemy", kEnemyCarTag);
  auto& ai = enemy.addComponent<AiDriver>();
  auto& tracker = enemy.addComponent<WaypointProgressTracker>();
  auto& stuck = enemy.addComponent<checkIfCarIsMovingScript>();
  GameObject& me = car("Mine", kMyCarTag);
  auto& myStuck = me.addComponent<checkIfCarIsMovingScript>();

  for (int lap = 1; lap <= 2; ++lap) driveLap(enemy, finish);
  EXPECT_EQ(laps(enemy), 2);
  EXPECT_TRUE(driving(enemy)) << "an enemy drives on until its last lap";

  driveLap(enemy, finish);
  EXPECT_EQ(laps(enemy), 3);
  EXPECT_FALSE(driving(enemy));
  // Stopping an enemy takes more than its controller: the AI driver, the waypoint tracker and the
  // stuck check go off as well, and the higher drag slows the body.
  EXPECT_FALSE(ai.enabled());
  EXPECT_FALSE(tracker.enabled());
  EXPECT_FALSE(stuck.enabled());
  EXPECT_FLOAT_EQ(enemy.getComponent<Rigidbody>()->drag(), 1.5f);

  for (int lap = 1; lap <= 3; ++lap) driveLap(me, finish);
  auto* myCounter = me.getComponent<AddNumCarGoScript>();
  EXPECT_EQ(myCounter->numLap, 3);
  // Called by hand after my third lap, to show that the method itself refuses my car and does not
  // depend on its caller to do so.
  myCounter->finishRaceForThisEnemyCar();
  EXPECT_TRUE(myStuck.enabled()) << "the car-side counter never stops my car";
  EXPECT_FLOAT_EQ(me.getComponent<Rigidbody>()->drag(), 0.0f);
}

TEST_F(LapCounting, MyThirdLapStopsMyControllerAtOnceAndAllFourOnceNextFrame) {
  GameObject& finish = cube("LastCube");
  GameObject& me = car("Mine", kMyCarTag);
  std::vector<GameObject*> enemies;
  GameObject& builder = engine->createObject("CarsBodiesChange");
  auto& bodies = builder.addComponent<CarsBodiesChangeScript>();
  bodies.setEnabled(false);  // the bodies exist already; nothing to build
  bodies.myCar = me;
  auto& lapComplete = engine->createObject("LapComplete").addComponent<LapComplete>();
  lapComplete.CarsBodiesChangeObject = builder;
  // Pointers to the three separate fields let the loop below fill them by index, enemy 0 going
  // into the first.
  Ref<GameObject>* places[] = {&lapComplete.CarsBodiesEnemyPlaceObject_1,
                               &lapComplete.CarsBodiesEnemyPlaceObject_2,
                               &lapComplete.CarsBodiesEnemyPlaceObject_3};
  for (int i = 0; i < 3; ++i) {
    GameObject& enemy = car("Enemy" + std::to_string(i), kEnemyCarTag);
    GameObject& place = engine->createObject("Enemy" + std::to_string(i + 1) + "CarsPlaceObject");
    auto& e = place.addComponent<EnemyCarsBodiesScript>();
    e.setEnabled(false);
    e.enemyCar = enemy;
    *places[i] = place;
    enemies.push_back(&enemy);
  }
  Text& lapLabel = label("LapLabel");
  lapComplete.LapNumberBox = lapLabel.gameObject();
  frames(1);
  EXPECT_EQ(lapLabel.text(), "0");

  driveLap(me, finish);
  driveLap(me, finish);
  frames(1);
  EXPECT_EQ(lapLabel.text(), "2");
  EXPECT_TRUE(driving(me));

  driveLap(me, finish);
  // No frame has run since the crossing, so the count of 3 and my stopped controller both come
  // from inside the trigger call. The enemies still drive here, because their stop waits for the
  // next frame.
  EXPECT_EQ(LapComplete::LapNumber, 3);
  EXPECT_FALSE(driving(me)) << "the cube-side counter stops my controller at once";
  for (GameObject* e : enemies) EXPECT_TRUE(driving(*e));

  frames(1);
  EXPECT_EQ(lapLabel.text(), "3");
  for (GameObject* e : enemies) EXPECT_FALSE(driving(*e));

  // Once: controllers switched back on stay on.
  for (GameObject* e : enemies) e->getComponent<CarDrive>()->setEnabled(true);
  frames(3);
  for (GameObject* e : enemies) EXPECT_TRUE(driving(*e));
}

TEST_F(LapCounting, EnemyFinishCrossingsAreTalliedPerCar) {
  GameObject& finish = cube("LastCube");
  GameObject& a = car("EnemyA", kEnemyCarTag);
  GameObject& b = car("EnemyB", kEnemyCarTag);
  // The slots go to enemies in the order they first cross: A takes the first and B the second. A's
  // two later crossings add to its own slot, giving 3 and 1, and the third slot stays unused.
  for (GameObject* c : {&a, &b, &a, &a}) enter(*c, finish);
  auto* tally = finish.getComponent<AddNumMyCarGoScript>();
  EXPECT_EQ(tally->enemy1name, "EnemyA");
  EXPECT_EQ(tally->numLapenemy1, 3);
  EXPECT_EQ(tally->enemy2name, "EnemyB");
  EXPECT_EQ(tally->numLapenemy2, 1);
  EXPECT_EQ(tally->enemy3name, "");
  EXPECT_EQ(tally->numLap, 0) << "enemy crossings are not my laps";
}

}  // namespace
}  // namespace bl::test
