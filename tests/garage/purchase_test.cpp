// Buying cars in the garage: the prompt, the shortage message, the stored car
// and income, the lock overlay and the browse buttons.
#include "garage_fixture.h"

namespace bl::test {
namespace {

// Plays the buying flow through the real garage scene and checks it in the visible objects, the
// texts and the store. The usual path is to browse to a car, tap its lock overlay to open the
// prompt, then confirm, which sets the car's key to 1 and takes the price off TotalScore. Each
// test fills the store before open(), which also sets the choose pointer the tests use. Some tests
// call the script directly, to reach actions whose buttons are hidden.
class Purchase : public GarageTest {};

// The boundary case: an income equal to the price is enough, and 10000 - 10000 leaves 0.
TEST_F(Purchase, ExactPriceBuysTheCarAndLeavesNothing) {
  Prefs::setInt(keys::TotalScore, 10000);
  open();
  EXPECT_EQ(text("MoneyText"), " 10000 $ ");
  click("ShowNextCarBtn");
  ASSERT_TRUE(shown("LockOverlay"));
  EXPECT_EQ(text("ValueTextOnCar"), "10000");
  click("LockOverlay");
  EXPECT_TRUE(shown("BuySubmitPanel"));
  EXPECT_TRUE(shown("BuySubmitButton"));
  EXPECT_EQ(text("BuySubmitText"), "This will deduct 10000 from your income.");
  click("BuySubmitButton");
  EXPECT_EQ(Prefs::getInt("LCoupe_v1"), 1);
  EXPECT_EQ(Prefs::getInt(keys::TotalScore), 0);
  EXPECT_EQ(text("MoneyText"), " 0 $ ");
  EXPECT_FALSE(shown("BuySubmitPanel"));
  EXPECT_FALSE(shown("LockOverlay"));
  // Bought for good: leaving the car and coming back shows no lock.
  click("ShowPrevCarBtn");
  click("ShowNextCarBtn");
  EXPECT_FALSE(shown("LockOverlay"));
}

// The first purchase leaves 110000 - 10000 = 100000, exactly the Pickup's price. Deducting from
// the old myBudget of 110000 would leave 10000 instead of the 0 expected at the end.
TEST_F(Purchase, SecondPurchaseReadsTheReducedIncome) {
  Prefs::setInt(keys::TotalScore, 110000);
  open();
  click("ShowNextCarBtn");
  click("LockOverlay");
  click("BuySubmitButton");
  ASSERT_EQ(Prefs::getInt(keys::TotalScore), 100000);
  EXPECT_EQ(choose->myBudget, 110000) << "a purchase leaves myBudget as read at the tap";
  click("ShowNextCarBtn");  // Pickup, 100000
  click("LockOverlay");
  // Tapping the lock reads the income again, which is what brings myBudget up to date.
  EXPECT_EQ(choose->myBudget, 100000);
  EXPECT_TRUE(shown("BuySubmitButton"));
  click("BuySubmitButton");
  EXPECT_EQ(Prefs::getInt("Pickup_v1"), 1);
  EXPECT_EQ(Prefs::getInt(keys::TotalScore), 0);
  click("ShowNextCarBtn");  // Minibus, 250000: nothing left to pay with
  click("LockOverlay");
  EXPECT_FALSE(shown("BuySubmitButton"));
  EXPECT_EQ(text("BuySubmitText"), std::string(ClickChooseScript::kShortageMessage) + " You need 250000 more.");
}

// One short of the price: 10000 - 9999 gives the "1 more" in the message.
TEST_F(Purchase, ShortageMessageStaysForItsTimeAndStoresNothing) {
  Prefs::setInt(keys::TotalScore, 9999);
  open();
  click("ShowNextCarBtn");
  click("LockOverlay");
  EXPECT_TRUE(shown("BuySubmitPanel"));
  EXPECT_FALSE(shown("BuySubmitButton"));
  EXPECT_EQ(text("BuySubmitText"), "You don't have enough income. Play to earn! You need 1 more.");
  // The two waits bracket the closing time: the panel is still open after about 1.4 s and gone
  // after about 1.6 s.
  runFor(1.4);
  EXPECT_TRUE(shown("BuySubmitPanel"));
  runFor(0.2);
  EXPECT_FALSE(shown("BuySubmitPanel"));
  EXPECT_EQ(Prefs::getInt("LCoupe_v1"), 0);
  EXPECT_EQ(Prefs::getInt(keys::TotalScore), 9999);
  // A confirm with the income read at the tap too small closes and changes nothing.
  choose->submitToDoBuy();
  // The confirm button is hidden by now and click() fails on a hidden object, so the confirm was
  // called directly. The script itself must refuse it.
  EXPECT_EQ(Prefs::getInt("LCoupe_v1"), 0);
  EXPECT_EQ(Prefs::getInt(keys::TotalScore), 9999);
}

// An income of 150000 is short for the Minibus but covers the Pickup, so a refused prompt is
// followed by a valid one while the first message's time still runs.
TEST_F(Purchase, AfterAShortageACheaperCarsPromptStaysOpen) {
  Prefs::setInt(keys::TotalScore, 150000);
  open();
  for (int i = 0; i < 3; ++i) click("ShowNextCarBtn");  // Minibus, 250000
  click("LockOverlay");
  ASSERT_FALSE(shown("BuySubmitButton"));
  runFor(0.5);
  click("ShowPrevCarBtn");  // Pickup, 100000
  click("LockOverlay");
  EXPECT_TRUE(shown("BuySubmitButton"));
  EXPECT_EQ(text("BuySubmitText"), "This will deduct 100000 from your income.");
  // The shortage message's time runs out; the new prompt is not closed by it.
  runFor(1.5);
  // About 2 s have passed since the shortage message opened, well beyond the 1.6 s by which it
  // would have closed the panel.
  EXPECT_TRUE(shown("BuySubmitPanel"));
  click("BuySubmitButton");
  EXPECT_EQ(Prefs::getInt("Pickup_v1"), 1);
  EXPECT_EQ(Prefs::getInt(keys::TotalScore), 50000);
}

// The income covers any car here, so only the cancel can be what stops the purchase.
TEST_F(Purchase, CancelClosesThePromptAndBuysNothing) {
  Prefs::setInt(keys::TotalScore, 500000);
  open();
  click("ShowNextCarBtn");
  click("LockOverlay");
  click("BuyCancelButton");
  EXPECT_FALSE(shown("BuySubmitPanel"));
  EXPECT_TRUE(shown("LockOverlay"));
  EXPECT_EQ(Prefs::getInt("LCoupe_v1"), 0);
  EXPECT_EQ(Prefs::getInt(keys::TotalScore), 500000);
}

// With no income nothing can be bought, so each car after the first still shows its lock and
// price.
TEST_F(Purchase, PricesFollowTheCars) {
  Prefs::setInt(keys::TotalScore, 0);
  open();
  const char* prices[] = {"10000", "100000", "250000", "500000"};
  for (const char* price : prices) {
    click("ShowNextCarBtn");
    EXPECT_TRUE(shown("LockOverlay"));
    EXPECT_EQ(text("ValueTextOnCar"), price);
  }
}

TEST_F(Purchase, BrowseButtonsHideAtTheEndsAndTapsBeyondDoNothing) {
  open();
  EXPECT_EQ(choose->currentCarIndex, 0);
  EXPECT_FALSE(shown("ShowPrevCarBtn"));
  EXPECT_TRUE(shown("ShowNextCarBtn"));
  // The button is hidden at this end, so the script is called directly to show that the index does
  // not go below 0.
  choose->showPrevCar();
  EXPECT_EQ(choose->currentCarIndex, 0);
  const int last = kCarModelCount - 1;
  for (int i = 1; i <= last; ++i) {
    click("ShowNextCarBtn");
    EXPECT_EQ(choose->currentCarIndex, i);
    // Exactly one car may be active at a time, so every car is checked after each step.
    for (int m = 0; m < kCarModelCount; ++m) EXPECT_EQ(choose->carObjects[m]->activeSelf(), m == i) << "car " << m;
    EXPECT_TRUE(shown("ShowPrevCarBtn"));
  }
  EXPECT_FALSE(shown("ShowNextCarBtn"));
  choose->showNextCar();
  EXPECT_EQ(choose->currentCarIndex, last);
  for (int i = 0; i < last; ++i) click("ShowPrevCarBtn");
  EXPECT_FALSE(shown("ShowPrevCarBtn"));
  EXPECT_TRUE(shown("ShowNextCarBtn"));
}

// The passes share one engine and store, and each ends in Winter with SelectedCar at 0. The values
// are therefore set again and the garage reopened at the start of every pass.
TEST_F(Purchase, TheFirstCarIsNeverLocked) {
  for (int stored : {0, 1, 2, -1}) {
    SCOPED_TRACE(stored);
    Prefs::setInt("Buggy_v1", stored);
    Prefs::setInt(keys::GameMode, 0);
    // Model 3 is the Minibus, whose key is never stored here, so the garage has to fall back to
    // the first car.
    Prefs::setInt(keys::SelectedCar, 3);
    open();
    EXPECT_EQ(choose->currentCarIndex, 0) << "a locked car last raced is not opened on";
    EXPECT_FALSE(shown("LockOverlay"));
    click("ShowNextCarBtn");
    click("ShowPrevCarBtn");
    EXPECT_FALSE(shown("LockOverlay"));
    click("StartButton");
    EXPECT_EQ(Prefs::getInt(keys::SelectedCar), 0);
    frames(1);
    EXPECT_EQ(engine->activeSceneIndex(), scene::Winter);
  }
}

// Ownership is checked for the raced car itself: the LCoupe before it is not bought, yet the
// garage opens on index 2.
TEST_F(Purchase, OpensOnTheBoughtCarLastRaced) {
  Prefs::setInt("Pickup_v1", 1);
  Prefs::setInt(keys::SelectedCar, 2);
  open();
  EXPECT_EQ(choose->currentCarIndex, 2);
  EXPECT_TRUE(car(2).activeSelf());
  EXPECT_FALSE(car(0).activeSelf());
  EXPECT_FALSE(shown("LockOverlay"));
  EXPECT_TRUE(shown("ShowPrevCarBtn"));
  EXPECT_TRUE(shown("ShowNextCarBtn"));
  EXPECT_EQ(text("CarName"), "Pickup");
}

// The same button is tried on a locked car and on a bought one. No income is stored, so the
// LCoupe's message asks for its full 10000.
TEST_F(Purchase, GameModeButtonTakesTheCarOnShowToTheGameModeScreen) {
  Prefs::setInt("Pickup_v1", 1);
  open();
  click("ShowNextCarBtn");  // LCoupe, locked: it stays here
  click("GameModeButton");
  frames(1);
  EXPECT_EQ(engine->activeSceneIndex(), scene::Garage);
  EXPECT_EQ(text("BuySubmitText"), "The car is locked! You need 10000 more.");
  click("ShowNextCarBtn");  // Pickup, bought
  click("GameModeButton");
  frames(1);
  EXPECT_EQ(engine->activeSceneIndex(), scene::GameMode);
  // The choice is stored on the way out, as index 2 for the Pickup.
  EXPECT_EQ(Prefs::getInt(keys::SelectedCar), 2);
}

TEST_F(Purchase, GoToSelectTypeGameLoadsTheGameModeScreen) {
  open();
  choose->GoToSelectTypeGame();
  // The scene change is only requested by the call, so a frame runs before the active index is
  // read.
  frames(1);
  EXPECT_EQ(engine->activeSceneIndex(), scene::GameMode) << "index 4, not the privacy screen";
}

}  // namespace
}  // namespace bl::test
