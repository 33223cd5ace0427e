#pragma once
/// StuffSelectedScript: dresses the garage car on show as the player taps the
/// attachment images, saves each choice for the race, and the start button.
///
/// The garage car layout is garagelayout (garage_car_dressing.h). Saved values: "selected_light" 0 none / k for light k-1; "selected_bullbar"
/// 0 none / k for bullbar k-1; "selected_tire" k; "selected_others" 1 or 0;
/// "selected_car" the confirmed model index. Choices are not kept per car: they
/// dress whichever car is confirmed next. Only the start button refuses a
/// locked car (model 0 never is).
#include <array>
#include <string>

#include "cars/car_catalogue.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class ClickChooseScript;
class ClickEventsScript;

class StuffSelectedScript : public Behaviour {
 public:
  static constexpr const char* kLockedMessage = "The car is locked!";

  Ref<GameObject> ParentOfAllCars;                   ///< the garage cars, in model-index order
  std::array<std::string, kCarModelCount> carNames;  ///< ownership keys by model index
  Ref<GameObject> buySubmitPanel;       ///< the purchase panel, used for the locked message
  Ref<GameObject> buySubmitText;
  Ref<GameObject> buySubmitButton;
  Ref<ClickEventsScript> clickEventsScript;  ///< found at creation on clickEventsObject
  Ref<GameObject> clickEventsObject;
  /// The car browser: a locked car the player can afford opens its purchase panel.
  Ref<ClickChooseScript> clickChooseScript;
  float timeToDestroy = 1.5f;  ///< seconds the locked message stays

  /// k = 0 no light; k >= 1 light k-1. A k past the last light hides all, stores nothing.
  void selectALight(int index_stuff_clicked);
  /// k is the tire set's child index.
  void selectATire(int index_stuff_clicked);
  /// k = 0 no bullbar; k >= 1 bullbar k-1.
  void selectABullbar(int index_stuff_clicked);
  /// 0 takes the extra part off, anything else fits it.
  void selectAnotherOne(int index_stuff_clicked);
  /// The image `index_stuff_clicked` of row `stuffType` (0 lights, 1 tires,
  /// 2 bullbars, 3 extra part): the selec... operation of that row.
  void selectStuff(int stuffType, int index_stuff_clicked);
  /// The start button: saves the car on show and goes to the race, unless it is locked.
  void setCarStatusSelected();
  /// Saves the car on show as the chosen car when it may be raced (true). A
  /// locked car (false) opens its purchase panel when the money is there, else
  /// the locked-car message with what is missing ("You need 1500 more."). The
  /// start button begins with it; the button to the game-mode screen uses it
  /// alone, so the mode chosen there races the car the player was looking at.
  bool keepCarOnShow();

  /// The last active garage car, or nullptr.
  GameObject* getSelectedCar() const;
  /// Model index of the car on show when it may be raced, else -1.
  int getSelectedCarIndex() const;

 protected:
  void start() override;

 private:
  /// Shows child k-1 of `group` (none for k = 0) and stores k under `key`.
  void selectInGroup(int groupIndex, int k, const char* key, const char* what);
  Sequence showMessagePanelThatThisCarIsLocked();

  SequenceId pendingHide_ = 0;
  std::string lockedShown_;  ///< the locked-car message last shown, which its timer closes
};

}  // namespace bl
