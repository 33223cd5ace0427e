/*
 * Records the car and type asked for, then shows that type's image in the first slots of the row
 * and hides the slots beyond. GarageKeys reads selectedStuffType to learn which row is open.
 */
#include "garage/show_stuff_to_select_script.h"

namespace bl {

void ShowStuffToSelectScript::showStuffType(int currentCarIndex, int stuffType) {
  GameObject* cars = ParentOfAllCars.get();
  selectedCar = cars ? cars->child(currentCarIndex) : nullptr;
  selectedStuffType = stuffType;
  if (stuffType >= kLights && stuffType <= kExtra)
    showProperImages(kSlotsUsed[stuffType], stuffType);
  else
    showProperImages(0, kNone);
}

void ShowStuffToSelectScript::showProperImages(int typeNumber, int place_number) {
  for (size_t i = 0; i < ArrayParentOfStuffImg.size(); ++i) {
    GameObject* slot = ArrayParentOfStuffImg[i].get();
    if (!slot) continue;
    // A typeNumber of 0 sends every slot through here, which closes the row before place_number is
    // used.
    if (static_cast<int>(i) >= typeNumber) {
      slot->setActive(false);
      continue;
    }
    // Images of the other types go off first, or the previous type's image would stay visible in
    // the same slot.
    for (int k = 0; k < slot->childCount(); ++k)
      if (k != place_number) slot->child(k)->setActive(false);
    // A slot without an image of this type keeps its own visibility.
    if (GameObject* image = slot->child(place_number)) {
      image->setActive(true);
      slot->setActive(true);
    }
  }
}

}  // namespace bl
