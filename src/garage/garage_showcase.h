#pragma once
/// GarageShowcase: keeps what the garage shows in step with the choices.
///
/// - The car brought on show is dressed with the stored attachments, which
///   apply to whichever car is confirmed next, so the player always sees the
///   car the race will build.
/// - The car's name under the title and bars of how it drives.
/// - The open row centred, with its "None" image for lights and bullbars.
/// - A ring round the attachment image of each stored choice, and round the
///   button of the attachment type whose row is open.
#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "cars/car_catalogue.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class Image;
class Text;
class UIRect;
class ShowStuffToSelectScript;

class GarageShowcase : public Behaviour {
 public:
  /// One attachment image: the type it belongs to and the value its tap stores.
  struct Tile {
    Ref<Image> image;
    int type = -1;
    int value = 0;
  };

  Ref<GameObject> ParentOfAllCars;          ///< the garage cars, in model order
  std::array<std::string, kCarModelCount> displayNames;  ///< the names the player reads
  Ref<Text> carCaption;                     ///< shows the name of the car on show
  Ref<ShowStuffToSelectScript> row;         ///< the attachment row
  std::array<Ref<Image>, 4> typeButtons;    ///< lights, tires, bullbars, extra
  std::vector<Tile> tiles;
  /// The "None" image of each type that has one (lights, bullbars), shown with its row.
  std::array<Ref<GameObject>, 4> noneTiles;
  /// The row, and how far it moves sideways (reference px) to centre each type's images.
  Ref<UIRect> rowRect;
  std::array<float, 4> rowShift{};
  glm::vec4 ringColor{1.0f, 0.8f, 0.25f, 1.0f};
  /// How each car drives, 0..1 a bar (speed, power, grip, weight), by model.
  std::array<std::array<float, 4>, kCarModelCount> stats{};
  /// The bars' fills, and the width of a full one (reference px).
  std::array<Ref<UIRect>, 4> statFills;
  float statTrack = 0.0f;
  /// The purchase panel's buttons: with the confirm button hidden (a message
  /// only), the cancel button moves to the middle and reads "Close".
  Ref<GameObject> buySubmitButton;
  Ref<UIRect> cancelRect;
  Ref<Text> cancelLabel;
  /// The income label, made smaller for long numbers so it stays in its panel.
  Ref<Text> moneyLabel;

  /// Rings the images of the stored choices again (after a tap).
  void refresh();
  /// Follows a change of the car on show or of the open row at once (the
  /// frame step does it too): what is pressed next must already sit where the
  /// player sees it.
  void sync();
  /// Index of the car on show (the last active one), -1 when none.
  int shownCar() const;

 protected:
  void start() override;
  void update() override;

 private:
  void fitPanel();

  float cancelX_ = 0.0f;  ///< where the scene put the cancel button
  int lastCar_ = -2;
  int lastType_ = -2;
};

}  // namespace bl
