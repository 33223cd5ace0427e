#pragma once
/// CarShape: the measurements of one car model (metres, in the body's own frame:
/// origin on the ground between the axles, +Z forward, +Y up). The body meshes,
/// the wheels, the attachments and the colliders are all laid out from it, so a
/// bullbar sits on the nose of whichever car it is fitted to.
#include <glm/glm.hpp>
#include <vector>

#include "cars/car_catalogue.h"

namespace bl {

/// One box of a car's compound collider.
struct CarColliderBox {
  glm::vec3 center;  ///< metres, body frame
  glm::vec3 size;    ///< full size, metres
};

struct CarShape {
  glm::vec4 mainColor;    ///< paint
  glm::vec4 accentColor;  ///< stripes, cages, trims
  float wheelRadius;      ///< metres
  float wheelWidth;       ///< metres
  float trackHalf;        ///< x of the wheel centres
  float frontAxleZ;       ///< z of the front wheel centres
  float rearAxleZ;        ///< z of the rear wheel centres
  float bodyHalfWidth;    ///< widest half width of the body
  float noseZ;            ///< front-most z of the body
  float bumperY;          ///< height of the front bumper's centre
  float hoodY;            ///< height of the hood near its front
  float hoodZ;            ///< z of that hood point
  float roofY;            ///< top of the roof (cage top on the buggy)
  float roofZ;            ///< z of the roof's middle
  float roofHalfWidth;    ///< half width of the roof
  float tailZ;            ///< rear-most z of the body
  float tailTopY;         ///< height of the rear deck
  glm::vec3 driverEye;    ///< first-person camera mount
  std::vector<CarColliderBox> colliders;
};

/// The shape of model `modelIndex` (0..4; clamped).
const CarShape& carShape(int modelIndex);

}  // namespace bl
