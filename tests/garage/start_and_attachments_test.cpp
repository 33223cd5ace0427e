// The start button and the attachment rows: what each tap shows on the car on
// show and stores, the locked-car message, and where the start leads.
#include "cars/car_dressing.h"
#include "garage/garage_car_dressing.h"
#include "garage_fixture.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/cars/car_templates.h"

namespace bl::test {
namespace {

// The tests store their starting choices in Prefs, open the garage and tap objects by name, then
// read back the stored keys and the active children of the car.
class StartAndAttachments : public GarageTest {
 protected:
  /// Indices of the shown children of group `g` of the garage car `m`.
  std::vector<int> shownIn(int m, int g) {
    // The list comes out in ascending order, so it compares directly with a literal such as {7}.
    // It reads each child's own active flag, so the group itself being off makes no difference.
    std::vector<int> out;
    GameObject* group = car(m).child(g);
    for (int i = 0; i < group->childCount(); ++i)
      if (group->child(i)->activeSelf()) out.push_back(i);
    return out;
  }
};

TEST_F(StartAndAttachments, StartRefusesALockedCarAndSaysWhatIsMissing) {
  // The shortfall in the message comes from these values: the price of 10000 less the stored 8500
  // leaves 1500.
  Prefs::setInt(keys::SelectedCar, 0);
  Prefs::setInt(keys::GameMode, 0);
  Prefs::setInt(keys::TotalScore, 8500);
  open();
  click("ShowNextCarBtn");  // the LCoupe, 10000
  click("StartButton");
  EXPECT_TRUE(shown("BuySubmitPanel"));
  EXPECT_FALSE(shown("BuySubmitButton"));
  EXPECT_EQ(text("BuySubmitText"), "The car is locked! You need 1500 more.");
  // A successful start changes the scene within one frame, as the end of this test shows, so two
  // frames are enough to prove that the refusal started nothing.
  frames(2);
  EXPECT_EQ(engine->activeSceneIndex(), scene::Garage);
  EXPECT_EQ(Prefs::getInt(keys::SelectedCar), 0);
  // The refusal message closes by itself within this time, without a tap.
  runFor(1.55);
  EXPECT_FALSE(shown("BuySubmitPanel"));
  // Bought, the same car starts.
  Prefs::setInt("LCoupe_v1", 1);
  // The bought flag was written straight to Prefs with the garage still open, so the start button
  // has to read it at the tap and not remember what it was when the car came on show.
  click("StartButton");
  EXPECT_EQ(Prefs::getInt(keys::SelectedCar), 1);
  frames(1);
  EXPECT_EQ(engine->activeSceneIndex(), scene::Winter);
}

// With the money there, the start button offers the purchase instead; once
// bought the same button races the car.
TEST_F(StartAndAttachments, StartOnALockedCarThePlayerCanAffordOpensThePurchase) {
  Prefs::setInt(keys::GameMode, 0);
  // The score equals the price exactly, the lowest amount that may buy the car; the purchase then
  // leaves 0.
  Prefs::setInt(keys::TotalScore, 10000);
  open();
  click("ShowNextCarBtn");
  click("StartButton");
  EXPECT_TRUE(shown("BuySubmitPanel"));
  EXPECT_TRUE(shown("BuySubmitButton"));
  EXPECT_EQ(text("BuySubmitText"), "This will deduct 10000 from your income.");
  // Two seconds is longer than the refusal message stays up, so a prompt that shared its timer
  // would be gone by now.
  runFor(2.0);
  EXPECT_TRUE(shown("BuySubmitPanel")) << "a prompt waits for the player";
  EXPECT_EQ(engine->activeSceneIndex(), scene::Garage);
  click("BuySubmitButton");
  EXPECT_EQ(Prefs::getInt("LCoupe_v1"), 1);
  EXPECT_EQ(Prefs::getInt(keys::TotalScore), 0);
  click("StartButton");
  frames(1);
  EXPECT_EQ(Prefs::getInt(keys::SelectedCar), 1);
  EXPECT_EQ(engine->activeSceneIndex(), scene::Winter);
}

TEST_F(StartAndAttachments, SingleRaceStartsOnARandomGroundBehindTheLoadingIndicator) {
  Prefs::setInt(keys::GameMode, 1);
  Prefs::setInt(keys::GroundNameIndex, 3);
  open();
  click("StartButton");
  // The ground is random, so only its range can be checked: 1 to 4, both ends included. It has its
  // own key, which leaves the tournament's index at 3.
  const int ground = Prefs::getInt(keys::GroundNameIndexRacing);
  EXPECT_GE(ground, 1);
  EXPECT_LE(ground, 4);
  EXPECT_EQ(Prefs::getInt(keys::GroundNameIndex), 3) << "a single race keeps the tournament position";
  EXPECT_TRUE(shown("LoadingIndicator"));
  // This start is given four frames, where the tournament starts in this file are given one.
  frames(4);
  EXPECT_GE(engine->activeSceneIndex(), scene::Winter);
  EXPECT_LE(engine->activeSceneIndex(), scene::Summer);
}

TEST_F(StartAndAttachments, EachTapShowsItsVariantAndStoresItsValue) {
  open();
  struct Case {
    const char* type;  // the row's button
    const char* tile;  // the image tapped
    int group;         // garage car child
    const char* key;
    // Rows with a None tile store the tile's index plus one and keep 0 for nothing fitted:
    // Stuff0_7 stores 8 and shows child 7. Tires have no None, so Stuff1_5 stores 5 and shows
    // child 5.
    int stored;
    std::vector<int> shown;
  } cases[] = {
      {"LightsButton", "Stuff0_0", garagelayout::kLights, keys::SelectedLight, 1, {0}},
      {"LightsButton", "Stuff0_7", garagelayout::kLights, keys::SelectedLight, 8, {7}},
      {"LightsButton", "None0", garagelayout::kLights, keys::SelectedLight, 0, {}},
      {"TiresButton", "Stuff1_0", garagelayout::kTires, keys::SelectedTire, 0, {0}},
      {"TiresButton", "Stuff1_5", garagelayout::kTires, keys::SelectedTire, 5, {5}},
      {"BullbarsButton", "Stuff2_4", garagelayout::kBullbars, keys::SelectedBullbar, 5, {4}},
      {"BullbarsButton", "None2", garagelayout::kBullbars, keys::SelectedBullbar, 0, {}},
  };
  // All cases run in order on one open garage, so each also proves that the variant before it was
  // hidden: after Stuff0_0, tapping Stuff0_7 must leave {7} and not {0, 7}.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tile);
    click(c.type);
    click(c.tile);
    EXPECT_EQ(Prefs::getInt(c.key), c.stored);
    EXPECT_EQ(shownIn(0, c.group), c.shown);
  }
  // The extra part is a single object without variants, so its own active flag is checked in place
  // of a list of children; tile 1 switches it on and tile 0 off.
  click("ExtraButton");
  click("Stuff3_1");
  EXPECT_EQ(Prefs::getInt(keys::SelectedOthers), 1);
  EXPECT_TRUE(car(0).child(garagelayout::kExtra)->activeSelf());
  click("Stuff3_0");
  EXPECT_EQ(Prefs::getInt(keys::SelectedOthers), 0);
  EXPECT_FALSE(car(0).child(garagelayout::kExtra)->activeSelf());
}

TEST_F(StartAndAttachments, RowsUseTheirSlotCountsAndCloseWithTheCar) {
  open();
  const struct {
    const char* button;
    int slots;
    bool none;
  } rows[] = {{"LightsButton", 8, true},
              {"TiresButton", 6, false},
              {"BullbarsButton", 5, true},
              {"ExtraButton", 2, false}};
  // The rows share the same eight slots, and each slot holds one child per row, in row order.
  // Going from lights to tires must therefore hide slots 6 and 7 again and switch the children of
  // the other six from 0 to 1.
  for (int type = 0; type < 4; ++type) {
    click(rows[type].button);
    for (int i = 0; i < 8; ++i) {
      const std::string slot = "StuffSlot" + std::to_string(i);
      EXPECT_EQ(shown(slot), i < rows[type].slots) << rows[type].button << " slot " << i;
      if (i < rows[type].slots) {
        for (int k = 0; k < object(slot).childCount(); ++k)
          EXPECT_EQ(object(slot).child(k)->activeSelf(), k == type);
      }
    }
    EXPECT_EQ(shown("NoneSlot0"), type == 0);
    EXPECT_EQ(shown("NoneSlot2"), type == 2);
  }
  // The extra row is still open here, and bringing on another car has to close it.
  click("ShowNextCarBtn");
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(shown("StuffSlot" + std::to_string(i)));
  EXPECT_FALSE(shown("NoneSlot0"));
}

TEST_F(StartAndAttachments, ALightPastTheLastHidesAllAndStoresNothing) {
  Prefs::setInt(keys::SelectedLight, 3);
  open();
  // Stored lights run from 0 to 8, so 9 is the first value out of range. No tile gives it, hence
  // the direct call.
  stuff->selectALight(9);
  EXPECT_TRUE(shownIn(0, garagelayout::kLights).empty());
  EXPECT_EQ(Prefs::getInt(keys::SelectedLight), 3);
}

TEST_F(StartAndAttachments, ChoicesFollowTheCarConfirmedNext) {
  // Car 4 is owned from the outset, so the start is not refused at the end.
  Prefs::setInt("HCoupe_v1", 1);
  Prefs::setInt(keys::GameMode, 0);
  open();
  click("LightsButton");
  click("Stuff0_2");
  click("TiresButton");
  click("Stuff1_3");
  // Four steps lead from car 0 to car 4. Light tile 2 was stored as 3 and must show as child 2
  // there, while tire 3 is both the stored value and the child.
  for (int i = 0; i < 4; ++i) click("ShowNextCarBtn");
  frames(1);
  // The car brought on show wears what the race will fit.
  EXPECT_EQ(shownIn(4, garagelayout::kLights), std::vector<int>{2});
  EXPECT_EQ(shownIn(4, garagelayout::kTires), std::vector<int>{3});
  EXPECT_EQ(text("CarName"), "HCoupe");
  click("StartButton");
  EXPECT_EQ(Prefs::getInt(keys::SelectedCar), 4);
  EXPECT_EQ(Prefs::getInt(keys::SelectedLight), 3);
  EXPECT_EQ(Prefs::getInt(keys::SelectedTire), 3);
}

// The garage shows the very meshes the race fits for the same stored choice.
TEST_F(StartAndAttachments, GarageVariantsAreTheRaceVariants) {
  open();
  // The values are light, tire, bullbar and extra, in stored form. Light 4 is therefore garage
  // child 3 and bullbar 3 is child 2, while tire 2 stays child 2.
  const CarDressing d{4, 2, 3, 1};
  for (int m = 0; m < kCarModelCount; ++m) {
    SCOPED_TRACE(m);
    GameObject& shownCar = car(m);
    dressGarageCar(shownCar, d);
    GameObject& race = buildCarTemplate(m);
    dressCarBody(race, d);
    frames(1);  // the race body's unused variants go at the end of the frame
    // Once the unused variants are gone, the one kept is child 0 of its group, whatever its index
    // was in the garage.
    GameObject* holder = race.child(carlayout::kVisualBody)->child(carlayout::kAttachments);
    auto meshOf = [](GameObject* o) { return o->getComponent<MeshRenderer>()->mesh; };
    EXPECT_EQ(meshOf(shownCar.child(garagelayout::kLights)->child(3)), meshOf(holder->child(0)->child(0)));
    EXPECT_EQ(meshOf(shownCar.child(garagelayout::kBullbars)->child(2)), meshOf(holder->child(1)->child(0)));
    EXPECT_EQ(meshOf(shownCar.child(garagelayout::kExtra)), meshOf(holder->child(2)));
    GameObject* raceWheel = race.child(carlayout::kVisualBody)->child(carlayout::kFirstWheel);
    EXPECT_EQ(meshOf(shownCar.child(garagelayout::kTires)->child(2)->child(0)), meshOf(raceWheel->child(0)));
    engine->destroy(race);
  }
}

TEST_F(StartAndAttachments, KeysBrowseDressBuyAndStart) {
  Prefs::setInt(keys::TotalScore, 10000);
  Prefs::setInt(keys::GameMode, 0);
  open();
  // Here keys-> is the fixture's key handler, while keys:: names the stored settings.
  keys->right();
  EXPECT_EQ(choose->currentCarIndex, 1);
  keys->confirm();  // locked: the purchase prompt
  EXPECT_TRUE(shown("BuySubmitButton"));
  keys->right();  // the prompt has the keys: no browsing behind it
  keys->nextRow(1);
  EXPECT_EQ(choose->currentCarIndex, 1);
  EXPECT_FALSE(shown("StuffSlot0"));
  keys->confirm();  // confirms it
  EXPECT_EQ(Prefs::getInt("LCoupe_v1"), 1);
  EXPECT_EQ(Prefs::getInt(keys::TotalScore), 0);
  // The rows form a ring with a closed position between the extra part and the lights, so one step
  // forward from closed opens the lights.
  keys->nextRow(1);  // lights
  EXPECT_TRUE(shown("StuffSlot7"));
  keys->right();
  keys->right();
  EXPECT_EQ(Prefs::getInt(keys::SelectedLight), 2);
  EXPECT_EQ(shownIn(1, garagelayout::kLights), std::vector<int>{1});
  // Light 2 goes to 1, then to 0, and the third press must stay at 0 and not wrap round to 8.
  keys->left();
  keys->left();
  keys->left();
  EXPECT_EQ(Prefs::getInt(keys::SelectedLight), 0) << "stops at None";
  keys->nextRow(-1);  // closed again
  EXPECT_FALSE(shown("StuffSlot0"));
  keys->nextRow(-1);  // round to the extra part
  keys->right();
  EXPECT_EQ(Prefs::getInt(keys::SelectedOthers), 1);
  keys->nextRow(1);  // closed
  keys->left();
  EXPECT_EQ(choose->currentCarIndex, 0) << "with the row closed, left is the previous car";
  // Car 1 was bought above, so confirming now starts the race and brings up no prompt.
  keys->right();
  keys->confirm();
  EXPECT_EQ(Prefs::getInt(keys::SelectedCar), 1);
  frames(1);
  EXPECT_EQ(engine->activeSceneIndex(), scene::Winter);
}

}  // namespace
}  // namespace bl::test
