/*
 * Drives one car round the Winter ground by autopilot, then another by the AI, and judges the
 * second lap by the first. Each car runs in an engine of its own, stepped at a fixed 0.02 s, so
 * lap times are game time and do not depend on the machine's speed. After every step the car's
 * position goes to the lap meter and is measured against the road's edge.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/vehiclekit/ai_driver.h"
#include "platform/vehiclekit/autopilot.h"
#include "platform/vehiclekit/lap_meter.h"
#include "platform/vehiclekit/waypoint_progress_tracker.h"
#include "scenes/ground/ground_builder.h"
#include "scenes/ground/road_geometry.h"
#include "support/engine_fixture.h"
#include "vehiclekit/test_car.h"
#include "ground/ground_test_data.h"

namespace bl {
namespace {

class WinterLapTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    Log::setQuiet(true);
    Input::reset();
    layout = buildGround(*engine, kWinter);
    data = loadGroundData(kWinter).data;
  }
  void TearDown() override {
    Input::reset();
    test::EngineTest::TearDown();
  }
  test::TestCar& placeCar(GameObject& car, const GroundPlace& at, const RoadGeometry& road) {
    car.transform().setPositionAndRotation(at.position, quatFromEuler({0, at.heading, 0}));
    auto& body = car.addComponent<test::TestCar>();
    // The car stands at the height of the road's centre line, whatever its own sideways offset.
    // The road is captured by reference, so it must outlive every frame the car is stepped in.
    body.groundHeight = [&road](glm::vec3 p) { return road.surfacePoint(road.nearestDistance(p), 0.0f).y; };
    return body;
  }
  struct LapResult {
    double seconds = -1.0;
    float worstLateral = 0.0f;
  };
  /// Runs until the car completes a lap (or 3 minutes pass).
  LapResult runLap(GameObject& car, const RoadGeometry& road) {
    LapMeter meter(*layout.circuit);
    LapResult r;
    for (int step = 0; step < 180 * 50 && meter.lapCompletionTimes().empty(); ++step) {
      engine->frame(0.02f);
      glm::vec3 p = car.transform().position();
      meter.sample(p, engine->time());
      float d = road.nearestDistance(p);
      // Counts only metres beyond the edge: an offset of -5.5 on a half width of 5 gives 0.5, and
      // a car that stays on the road leaves 0.
      r.worstLateral = std::max(r.worstLateral,
                                std::fabs(road.lateralOffset(p, d)) - road.sectionAt(d).halfWidth);
    }
    r.seconds = meter.lapDuration(0);
    return r;
  }
  GroundLayout layout;
  GroundData data;
};

// The AI keeps pace with my car's autopilot on Winter (test car for both).
TEST_F(WinterLapTest, AiLapIsWithinAQuarterOfTheAutopilotLap) {
  RoadGeometry road(data);
  GameObject& mine = engine->createObject("MyCar");
  placeCar(mine, layout.myCarPlace, road);
  mine.addComponent<Autopilot>().circuit = layout.circuit;
  mine.addComponent<test::TiltDriver>();
  LapResult pilot = runLap(mine, road);
  ASSERT_GT(pilot.seconds, 0.0) << "autopilot did not finish a lap";
  EXPECT_LT(pilot.worstLateral, data.kerbWidth + 1.0f) << "autopilot ran off the road";

  Input::reset();
  engine.reset();  // one engine at a time: the old one must go first
  engine = std::make_unique<Engine>();
  // The layout belongs to the engine it was built in, so the new engine needs a new one. The road
  // is made from the data alone and carries over.
  layout = buildGround(*engine, kWinter);
  GameObject& enemy = engine->createObject("Enemy1");
  placeCar(enemy, layout.enemyPlaces[0], road);
  enemy.addComponent<WaypointProgressTracker>().circuit = layout.circuit;
  enemy.addComponent<AiDriver>();
  LapResult ai = runLap(enemy, road);
  ASSERT_GT(ai.seconds, 0.0) << "AI did not finish a lap";
  EXPECT_LT(ai.worstLateral, data.kerbWidth + 1.0f) << "AI ran off the road";
  RecordProperty("autopilot_lap_s", std::to_string(pilot.seconds));
  RecordProperty("ai_lap_s", std::to_string(ai.seconds));
  // An autopilot lap of 80 s would allow the AI 100 s.
  EXPECT_LE(ai.seconds, 1.25 * pilot.seconds)
      << "AI " << ai.seconds << " s, autopilot " << pilot.seconds << " s";
}

}  // namespace
}  // namespace bl
