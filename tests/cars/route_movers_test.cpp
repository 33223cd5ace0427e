// The route mover's early turn and loop, and the path follower's speed
// schedule and placement.
#include "car_fixture.h"
#include "cars/move_on_path_script.h"
#include "cars/path_editor_script.h"
#include "cars/path_follower.h"
#include "platform/core/transform.h"

namespace bl {
namespace {

using test::CarTest;
class RouteMover : public CarTest {
 protected:
  // The children are placed before collectPathObjects runs because the list is gathered by that
  // call. Their creation order gives the waypoint order, so P0 is waypoint 0.
  PathEditorScript& route(std::vector<glm::vec3> points) {
    GameObject& r = engine->createObject("Route");
    auto& editor = r.addComponent<PathEditorScript>();
    for (size_t i = 0; i < points.size(); ++i) {
      GameObject& p = engine->createObject("P" + std::to_string(i), &r);
      p.transform().setPosition(points[i]);
    }
    editor.collectPathObjects();
    return editor;
  }
};

TEST_F(RouteMover, CollectsActiveDescendantsDepthFirst) {
  GameObject& r = engine->createObject("Route");
  auto& editor = r.addComponent<PathEditorScript>();
  GameObject& a = engine->createObject("A", &r);
  engine->createObject("A1", &a);
  // An inactive child must be left out of the list; the Route object itself is not listed either.
  engine->createObject("Off", &r).setActive(false);
  engine->createObject("B", &r);
  editor.collectPathObjects();
  std::vector<std::string> names;
  for (auto& p : editor.path_objects) names.push_back(p->name());
  // A1 coming before B is what proves depth first; going level by level would give A, B, A1.
  EXPECT_EQ(names, (std::vector<std::string>{"A", "A1", "B"}));
}

TEST_F(RouteMover, TurnsToTheNextWaypointWithinReachBeforeTouchingIt) {
  auto& path = route({{0, 0, 10}, {10, 0, 10}});
  GameObject& mover = engine->createObject("Mover");
  // Starts 10 - 8.95 = 1.05 from the first waypoint, just out of reach, so the first frame moves
  // the mover into reach without switching waypoint.
  mover.transform().setPosition({0, 0, 8.95f});
  auto& m = mover.addComponent<MoveOnPathScript>();
  m.pathToFollow = path;
  frames(1);  // 1.05 away before the move: still heading for waypoint 0
  EXPECT_EQ(m.currentWayPointID, 0);
  frames(1);  // within reach before this frame's move
  EXPECT_EQ(m.currentWayPointID, 1);
  EXPECT_LT(mover.transform().position().z, 10.0f);  // never touched it
  runFor(1.2);                                       // reaches the last waypoint and loops back to the first
  EXPECT_EQ(m.currentWayPointID, 0);
}

TEST_F(RouteMover, StaysPutWithoutARoute) {
  GameObject& mover = engine->createObject("Mover");
  mover.transform().setPosition({1, 2, 3});
  auto& m = mover.addComponent<MoveOnPathScript>();
  frames(5);
  // The second half covers a route that exists but has no waypoints, as opposed to no route at
  // all.
  m.pathToFollow = engine->createObject("Empty").addComponent<PathEditorScript>();
  frames(5);
  // Compared exactly, so even a tiny drift in either case fails.
  EXPECT_EQ(mover.transform().position(), glm::vec3(1, 2, 3));
}

TEST_F(RouteMover, PathFollowerSpeedRisesOnItsSchedule) {
  auto& follower = engine->createObject("Train").addComponent<PathFollower>();
  follower.speed = 50.0f;  // a scene value is ignored
  // Marks lie on both sides of several changes: 30 at 20.25 s and 32 at 20.75 s place that rise
  // between the two times.
  struct Mark {
    double at;
    float speed;
  } marks[] = {{3.0, 1},    {6.25, 2},   {10.25, 10}, {19.75, 29}, {20.25, 30},
               {20.75, 32}, {26.25, 32}, {26.75, 34}, {40.0, 34}};
  double now = 0.0;
  for (const Mark& mark : marks) {
    // The marks are absolute times, so only the difference is run, for example 6.25 - 3.0 = 3.25
    // s. They must therefore stay in rising order.
    runFor(mark.at - now, 0.02f);
    now = mark.at;
    EXPECT_FLOAT_EQ(follower.speed, mark.speed) << "at " << mark.at << " s";
  }
  EXPECT_EQ(follower.distanceTravelled, 0.0f);  // no path: stands still
}

TEST_F(RouteMover, PathFollowerRidesAboveThePathWithItsMargin) {
  GameObject& pathObject = engine->createObject("Track");
  // The first two points lie above zero and the last two below, so one track serves both height
  // rules.
  auto& creator = pathObject.addComponent<PathCreator>(
      BezierPath::throughPoints({{0, 1, 0}, {0, 1, 100}, {0, -5, 200}, {50, -5, 100}}, true));
  GameObject& train = engine->createObject("Train");
  auto& follower = train.addComponent<PathFollower>();
  follower.pathCreator = creator;
  follower.marginFromCenter = 2.0f;
  frames(1);
  runFor(2.0);
  // Read after the run, so the train is compared with the path at the very distance it was placed
  // for.
  const float d = follower.distanceTravelled;
  const glm::vec3 onPath = creator.path().pointAtDistance(d);
  const glm::vec3 p = train.transform().position();
  // A margin of 2 shifts the train by -2 on x and +2 on z, and the height is 0.8 above the path: a
  // path height of 1 gives 1.8.
  EXPECT_NEAR(p.x, onPath.x - 2.0f, 1e-3f);
  EXPECT_NEAR(p.z, onPath.z + 2.0f, 1e-3f);
  EXPECT_NEAR(p.y, onPath.y + 0.8f, 1e-3f);

  // Below zero the path is lifted to a fixed 2.8.
  follower.distanceTravelled = creator.path().closestDistanceAlongPath({0, -5, 200});
  // The new distance shows in the position only after a frame. The small advance in that frame
  // does not matter, as the lifted height is fixed.
  frames(1);
  EXPECT_NEAR(train.transform().position().y, 2.8f, 1e-4f);

  // An edited path re-seats the follower where it stands.
  train.transform().setPosition({0, 1, 50});
  // No frame runs before the check, so the distance must be updated during this call. It is
  // compared with the nearest point on the edited path.
  creator.path().moveAnchor(3, {60, -5, 100});
  EXPECT_NEAR(follower.distanceTravelled, creator.path().closestDistanceAlongPath({0, 1, 50}), 1e-3f);
}

}  // namespace
}  // namespace bl
