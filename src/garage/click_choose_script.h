#pragma once
/// ClickChooseScript: the garage's car browser and its purchases.
///
/// Leafs through the garage cars one at a time (the previous button hidden on
/// the first, the next button on the last), shows the lock overlay with the
/// price over a car not yet bought, and sells it for the income kept under
/// "totalScore". A purchase stores the car and the income left in one store
/// transaction: a crash keeps both or neither. Model 0 is always unlocked.
/// The back key closes the purchase panel when it is open; held with no panel
/// open, it returns to the main menu.
#include <array>
#include <string>
#include <vector>

#include "cars/car_catalogue.h"
#include "frontend/back_key.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class ShowStuffToSelectScript;

class ClickChooseScript : public Behaviour {
 public:
  /// The garage cars in model-index order; their names are the ownership keys.
  std::vector<Ref<GameObject>> carObjects;
  int currentCarIndex = 0;                               ///< the car on show
  Ref<GameObject> showPrevCarBtn;                        ///< previous-car button
  Ref<GameObject> showNextCarBtn;                        ///< next-car button
  int carListSize = 0;                                   ///< entries of carObjects, taken at creation
  std::array<int, kCarModelCount> carValues{};           ///< prices by model index
  Ref<GameObject> lockPanelOnCar;                        ///< lock overlay over a car not yet bought
  Ref<GameObject> ValueTextOnCar;                        ///< carries the overlay's price Text
  Ref<GameObject> buySubmitPanel;                        ///< the purchase panel
  Ref<GameObject> buySubmitText;                         ///< carries the panel's message Text
  Ref<GameObject> buySubmitButton;                       ///< the panel's confirm button (submitToDoBuy)
  Ref<GameObject> moneyText;                             ///< carries the income Text
  int myBudget = 0;                                      ///< income as last read from "totalScore"
  float timeToDestroy = 1.5f;                            ///< seconds the shortage message stays
  Ref<ShowStuffToSelectScript> showStuffToSelectScript;  ///< found on the row at creation
  Ref<GameObject> containerOfStuffSelectedImg;           ///< the row of attachment images

  /// Texts the player reads.
  static constexpr const char* kShortageMessage = "You don't have enough income. Play to earn!";
  /// "You need 1500 more.": what a message about a car too dear adds.
  static std::string missingMoneyText(int missing);
  /// " 12345 $ ": the income as the garage shows it.
  static std::string incomeText(int income);
  /// "This will deduct 10000 from your income."
  static std::string deductMessage(int price);

  void showNextCar();
  void showPrevCar();
  /// The lock overlay: opens the purchase panel with the confirm prompt, or the
  /// shortage message for timeToDestroy seconds.
  void lockClickedToBuyCar();
  /// The confirm button: buys the car on show with the income read at the
  /// overlay tap; too little income only closes the panel.
  void submitToDoBuy();
  void showLightsToSelect();
  void showTiresToSelect();
  void showBullbarsToSelect();
  void showOtherToSelect();
  /// Goes on to the game-mode screen.
  void GoToSelectTypeGame();

  /// True when the car at `index` may be raced: model 0, or bought.
  bool isUnlocked(int index) const;
  /// The price of the car on show (0 for model 0).
  int priceOfCarOnShow() const { return priceOf(currentCarIndex); }
  /// Closes the purchase panel (a prompt or a message) when it is open; true then.
  bool closeOpenDialog();

 protected:
  void start() override;
  void update() override;

 private:
  void disActiveAllOtherCars(int selectedIndex);
  void checkIfTheCarIsFree();
  void showStuff(int type);
  void showIncome();
  Sequence disableSubmitPanel();
  int priceOf(int index) const;
  std::string keyOf(int index) const;

  SequenceId pendingHide_ = 0;
  std::string shortageShown_;  ///< the shortage message last shown, which its timer closes
  BackKeyHold back_;  ///< a hold begun on the screen before does not count
};

}  // namespace bl
