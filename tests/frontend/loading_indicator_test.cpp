// The loading indicator: shown by the ground loads, its cross turning -30
// degrees about every 0.1 s of game time plus a frame, again after a re-show.
#include <cmath>

#include "frontend_fixture.h"
#include "scenes/loading_indicator.h"
#include "platform/ui/ui_builders.h"

namespace bl::test {
namespace {

class LoadingIndicator : public FrontendTest {};

float turnOf(GameObject& o) {
  float z = o.transform().eulerAngles().z;
  return z > 180.0f ? z - 360.0f : z;
}

TEST_F(LoadingIndicator, TheCrossTicksRoundWhileShown) {
  GameObject& indicator = makeLoadingIndicator(makeCanvas("Loading"));
  GameObject* mark = nullptr;
  for (GameObject* o : engine->allObjects())
    if (o->name() == "LoadingMark") mark = o;
  ASSERT_NE(mark, nullptr);
  step(30);
  EXPECT_FLOAT_EQ(turnOf(*mark), 0.0f) << "hidden, it stays still";
  indicator.setActive(true);
  step(1);  // the first step starts
  step(7);  // 0.1 s later plus a frame: one turn
  EXPECT_NEAR(turnOf(*mark), -30.0f, 0.01f);
  step(14);  // two more steps
  EXPECT_NEAR(turnOf(*mark), -90.0f, 0.01f);
  indicator.setActive(false);  // a step cut short...
  step(3);
  indicator.setActive(true);  // ...does not stop it turning again
  step(16);
  EXPECT_LT(turnOf(*mark), -90.5f);
}

}  // namespace
}  // namespace bl::test
