#pragma once
/// EnemyCarsBodiesScript: builds one enemy car when its start place is first
/// activated: the model CreateRandomNumScript drew for this place (chosen by the
/// place's name), as a child of the place, on the ground's circuit, dressed at
/// random.
#include <array>
#include <string_view>

#include "cars/car_template.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/random.h"
#include "platform/vehiclekit/waypoint_circuit.h"

namespace bl {

class EnemyCarsBodiesScript : public Behaviour {
 public:
  /// The three enemy start places, by enemy number 1 to 3.
  static constexpr std::array<std::string_view, 3> kPlaceNames = {"Enemy1CarsPlaceObject", "Enemy2CarsPlaceObject",
                                                                  "Enemy3CarsPlaceObject"};
  /// 1 to 3 for an enemy start place's name, 0 for any other name.
  static int placeNumber(std::string_view placeName);

  Ref<GameObject> enemyCar;                ///< the enemy body object once built
  Ref<WaypointCircuit> WayProgressObject;  ///< the ground's circuit
  /// The ground's AI pace (1 full pace), given to the built car's AI driver: the
  /// grounds of a tournament get harder one by one, with no catching up.
  float aiPace = 1.0f;
  CarTemplates enemyCarTemplates;  ///< by model index
  int body_rnd = 0;                ///< model index of this enemy

  /// Makes `body` the enemy car, puts it on the circuit and dresses it at random.
  void setAttachment(GameObject& body);

 protected:
  void start() override;
};

}  // namespace bl
