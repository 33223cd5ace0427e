// The garage's car is the race's car: a car bought and dressed in the garage is
// the one Winter builds for me, wearing the same attachments.
#include "cars/car_dressing.h"
#include "garage_fixture.h"
#include "scenes/car_description.h"

namespace bl::test {
namespace {

class GarageToRace : public GarageTest {};

TEST_F(GarageToRace, TheBoughtAndDressedCarRaces) {
  registerScenes(SceneOptions{true});  // the real grounds this time
  Prefs::setInt(keys::TotalScore, 100000);
  Prefs::setInt(keys::GameMode, 0);
  open();
  click("ShowNextCarBtn");
  click("ShowNextCarBtn");  // Pickup, 100000
  click("LockOverlay");
  click("BuySubmitButton");
  click("LightsButton");
  click("Stuff0_5");  // underglow: stores 6
  click("TiresButton");
  click("Stuff1_2");
  click("ExtraButton");
  click("Stuff3_1");
  click("StartButton");
  frames(1);
  ASSERT_EQ(engine->activeSceneIndex(), scene::Winter);
  // My car's body is built during the countdown.
  GameObject* mine = nullptr;
  for (int i = 0; i < 120 && !mine; ++i) {
    frames(1);
    mine = engine->findWithTag("MyCarTag");
  }
  ASSERT_NE(mine, nullptr);
  frames(1);  // the unused variants go at the end of a frame
  EXPECT_EQ(mine->name(), "MyCar_Pickup");
  const auto described = describeCar(*mine);
  EXPECT_EQ(described["model"], 2);
  EXPECT_EQ(described["attachments"]["light"], 6);
  EXPECT_EQ(described["attachments"]["tire"], 2);
  EXPECT_EQ(described["attachments"]["bullbar"], 0);
  EXPECT_EQ(described["attachments"]["others"], 1);
  EXPECT_EQ(Prefs::getInt(keys::TotalScore), 0);
}

}  // namespace
}  // namespace bl::test
