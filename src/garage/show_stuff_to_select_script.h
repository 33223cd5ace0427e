#pragma once
/// ShowStuffToSelectScript: opens the row of attachment images for one type.
///
/// The row is a list of image slots; slot i holds one child image per attachment
/// type (child k for type k: 0 lights, 1 tires, 2 bullbars, 3 extra part). A type
/// uses the first N slots (8 lights, 6 tires, 5 bullbars, 2 for the extra part),
/// each showing only its type's image; the other slots are hidden. Type -1 hides
/// the whole row.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class ShowStuffToSelectScript : public Behaviour {
 public:
  /// Attachment types as the row and the buttons number them.
  static constexpr int kLights = 0, kTires = 1, kBullbars = 2, kExtra = 3, kNone = -1;
  /// How many slots each type uses (lights, tires, bullbars, extra part).
  static constexpr int kSlotsUsed[4] = {8, 6, 5, 2};

  Ref<GameObject> ParentOfAllCars;                     ///< the garage cars, in model-index order
  Ref<GameObject> selectedCar;                         ///< the car of the last showStuffType call
  int selectedStuffType = kNone;                       ///< type of the last call; -1 none
  std::vector<Ref<GameObject>> ArrayParentOfStuffImg;  ///< the image slots, in order

  /// Opens the row of `stuffType` (0..3) for car `currentCarIndex`; any other
  /// type hides the row.
  void showStuffType(int currentCarIndex, int stuffType);

 private:
  void showProperImages(int typeNumber, int place_number);
};

}  // namespace bl
