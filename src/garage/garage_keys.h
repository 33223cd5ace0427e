#pragma once
/// GarageKeys: the garage without a pointer, from the keyboard or a gamepad.
///
///   Left / Right    previous / next car; with a row of attachments open, the
///   (A / D, d-pad)  previous / next attachment of that row, fitted at once
///   Down / Up       open the next / previous attachment row (past the last: close)
///   Submit          buy the car on show when it is locked, confirm a purchase,
///   (Return, pad A) or start with the car on show
///   Backspace       close the purchase panel
/// The back key (Escape, pad Back) is ClickChooseScript's own: it closes the
/// purchase panel first, and leaves the garage only with no panel open. The garage keeps
/// these direct keys instead of the menus' moving selection: browsing cars and
/// parts with the arrows is what the screen is for.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class ClickChooseScript;
class GarageShowcase;
class ShowStuffToSelectScript;
class StuffSelectedScript;
class Text;

class GarageKeys : public Behaviour {
 public:
  Ref<ClickChooseScript> choose;
  Ref<StuffSelectedScript> stuff;
  Ref<ShowStuffToSelectScript> row;
  Ref<GarageShowcase> showcase;
  Ref<GameObject> lockPanelOnCar;
  Ref<GameObject> buySubmitPanel;
  Ref<GameObject> buySubmitButton;
  Ref<Text> hint;  ///< one line saying what the keys do now

  /// The values a row's images store, in row order: lights 0 (none) to 8,
  /// tires 0 to 5, bullbars 0 (none) to 5, the extra part 0 or 1.
  static int choiceCount(int type);

  // One action each, as the keys give them (tests call these too).
  void left();
  void right();
  void nextRow(int step);
  void confirm();

 protected:
  void update() override;

 private:
  void stepChoice(int type, int step);
  void refreshHint();
};

}  // namespace bl
