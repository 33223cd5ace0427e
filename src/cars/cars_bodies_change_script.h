#pragma once
/// CarsBodiesChangeScript: builds my car when its object is first activated (the
/// countdown does that 0.5 s into the race): the model stored as "selected_car"
/// at my start place, dressed with the stored tire, light, bullbar and extra part.
/// It also enables CreateRandomNumScript, which places the three enemy cars.
#include "cars/car_template.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace bl {

class CarsBodiesChangeScript : public Behaviour {
 public:
  Ref<GameObject> placeOfMyCarObject;   ///< my start place (position and rotation)
  Ref<GameObject> brakeManager;         ///< the brake controls, activated once my car exists
  Ref<GameObject> myCar;                ///< my car's body object once built
  CarTemplates myCarTemplates;          ///< by model index
  Ref<GameObject> theSceneGameObjects;  ///< carries CreateRandomNumScript

  /// Dresses `body` from the stored choices, makes it myCar, shows the brakes.
  void setAttachment(GameObject& body);

 protected:
  void start() override;
};

}  // namespace bl
