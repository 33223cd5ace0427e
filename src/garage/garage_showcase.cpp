/*
 * Compares the car on show and the open row with those it last handled, and updates the dressing,
 * caption, stat bars, type rings and row position only on a change. The cancel button and the
 * money label are refitted on each sync instead. Rings on the attachment tiles follow the stored
 * choices and change only through refresh, which has to be called after a choice is saved.
 */
#include "garage/garage_showcase.h"

#include <algorithm>

#include "garage/garage_car_dressing.h"
#include "garage/show_stuff_to_select_script.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace bl {

namespace {
constexpr float kRingWidth = 4.0f;

void ring(Image* image, bool on, glm::vec4 color) {
  if (!image) return;
  image->outlineColor = on ? color : glm::vec4(0.0f);
  image->outlineWidth = on ? kRingWidth : 0.0f;
}
}  // namespace

int GarageShowcase::shownCar() const {
  GameObject* cars = ParentOfAllCars.get();
  if (!cars) return -1;
  int shown = -1;
  for (int i = 0; i < cars->childCount(); ++i)
    if (cars->child(i)->activeInHierarchy()) shown = i;
  return shown;
}

void GarageShowcase::start() {
  // Has to be read before fitPanel first centres the button, which overwrites the position the
  // scene gave it.
  if (UIRect* cancel = cancelRect.get()) cancelX_ = cancel->anchoredPosition.x;
  refresh();
}

void GarageShowcase::update() { sync(); }

void GarageShowcase::sync() {
  const int car = shownCar();
  // lastCar_ starts at -2, which is neither an index nor the -1 for no car, so the first sync
  // always gets in here; lastType_ works the same way.
  if (car != lastCar_) {
    lastCar_ = car;
    if (car >= 0) dressGarageCar(*ParentOfAllCars->child(car), storedDressing());
    if (Text* caption = carCaption.get())
      caption->setText(car >= 0 && car < static_cast<int>(displayNames.size())
                           ? displayNames[static_cast<size_t>(car)]
                           : std::string());
    // The lower clamp keeps a sliver visible: with a track of 200, a stat of 0.5 gives a width of
    // 100 and a stat of 0 still gives 10.
    for (size_t i = 0; i < statFills.size(); ++i)
      if (UIRect* fill = statFills[i].get(); fill && car >= 0 && car < static_cast<int>(stats.size()))
        fill->size.x = statTrack * std::clamp(stats[static_cast<size_t>(car)][i], 0.05f, 1.0f);
  }
  fitPanel();
  const int type = row ? row->selectedStuffType : -1;
  if (type != lastType_) {
    lastType_ = type;
    for (size_t i = 0; i < typeButtons.size(); ++i) {
      ring(typeButtons[i].get(), static_cast<int>(i) == type, ringColor);
      if (GameObject* none = noneTiles[i].get()) none->setActive(static_cast<int>(i) == type);
    }
    // A closed row has no shift of its own, so the row stays where the last type put it.
    if (UIRect* r = rowRect.get(); r && type >= 0 && type < 4)
      r->anchoredPosition.x = rowShift[static_cast<size_t>(type)];
  }
}

void GarageShowcase::fitPanel() {
  if (UIRect* cancel = cancelRect.get()) {
    const bool alone = !(buySubmitButton && buySubmitButton->activeSelf());
    cancel->anchoredPosition.x = alone ? 0.0f : cancelX_;
    if (Text* label = cancelLabel.get()) {
      const char* want = alone ? "Close" : "Cancel";
      if (label->text() != want) label->setText(want);
    }
  }
  if (Text* money = moneyLabel.get()) money->fontSize = money->text().size() > 10 ? 28.0f : 36.0f;
}

void GarageShowcase::refresh() {
  const CarDressing d = storedDressing();
  // The order must match the type numbers in the tiles, since t.type indexes this array.
  const int chosen[4] = {d.light, d.tire, d.bullbar, d.others};
  for (const Tile& t : tiles)
    if (t.type >= 0 && t.type < 4) ring(t.image.get(), chosen[t.type] == t.value, ringColor);
}

}  // namespace bl
