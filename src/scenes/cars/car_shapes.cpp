/*
 * Holds the fixed measurements of the car models and hands them out by model index. The table is
 * built once, and every caller then reads the same constant row. The template builder places
 * wheels, colliders, driver's eye, ramming sphere and marker from that row, so changing one number
 * moves several things: the sphere's radius, for example, is 0.55 of the length from tailZ to
 * noseZ, 1.87 m on the buggy.
 */
#include <algorithm>
#include <array>

#include "scenes/cars/car_shape.h"

namespace bl {

namespace {

// A table rather than logic, one row a model, so its length is the catalogue's.
std::array<CarShape, kCarModelCount> makeShapes() {
  // Row order is the model index, so rows must not be swapped. The first collider box must stay
  // the main hull, because the template builder shrinks that one to 0.6 for the core box on the
  // car's root. Each hull ends just inside noseZ and tailZ and clears the ground: the buggy's
  // spans z -1.5 to 1.7 and starts at y 0.62 - 0.25 = 0.37. The second box covers the cabin and
  // tops out within 2 cm of roofY, so a new roof height needs a new box too.
  return perCarModel<CarShape>({
      // Buggy: open tub, big wheels out in the air, a roll cage on top.
      CarShape{
          .mainColor = {1.0f, 0.55f, 0.08f, 1},
          .accentColor = {0.12f, 0.12f, 0.14f, 1},
          .wheelRadius = 0.42f,
          .wheelWidth = 0.34f,
          .trackHalf = 0.90f,
          .frontAxleZ = 1.25f,
          .rearAxleZ = -1.15f,
          .bodyHalfWidth = 0.64f,
          .noseZ = 1.78f,
          .bumperY = 0.55f,
          .hoodY = 0.78f,
          .hoodZ = 1.35f,
          .roofY = 1.75f,
          .roofZ = -0.15f,
          .roofHalfWidth = 0.55f,
          .tailZ = -1.62f,
          .tailTopY = 1.05f,
          .driverEye = {0.0f, 1.45f, -0.2f},
          .colliders = {{.center = {0, 0.62f, 0.1f}, .size = {1.25f, 0.5f, 3.2f}},
                        {.center = {0, 1.3f, -0.15f}, .size = {1.1f, 0.9f, 1.3f}}},
      },
      // LCoupe: long, low and narrow-roofed.
      CarShape{
          .mainColor = {0.86f, 0.09f, 0.11f, 1},
          .accentColor = {0.10f, 0.10f, 0.11f, 1},
          .wheelRadius = 0.34f,
          .wheelWidth = 0.28f,
          .trackHalf = 0.80f,
          .frontAxleZ = 1.35f,
          .rearAxleZ = -1.30f,
          .bodyHalfWidth = 0.92f,
          .noseZ = 2.25f,
          .bumperY = 0.42f,
          .hoodY = 0.74f,
          .hoodZ = 1.9f,
          .roofY = 1.24f,
          .roofZ = -0.45f,
          .roofHalfWidth = 0.60f,
          .tailZ = -2.2f,
          .tailTopY = 0.86f,
          .driverEye = {-0.3f, 1.08f, -0.35f},
          .colliders = {{.center = {0, 0.55f, 0.0f}, .size = {1.8f, 0.6f, 4.3f}},
                        {.center = {0, 1.05f, -0.4f}, .size = {1.4f, 0.42f, 1.9f}}},
      },
      // Pickup: tall cab, long hood, open bed at the back.
      CarShape{
          .mainColor = {0.14f, 0.52f, 0.36f, 1},
          .accentColor = {0.85f, 0.85f, 0.80f, 1},
          .wheelRadius = 0.44f,
          .wheelWidth = 0.36f,
          .trackHalf = 0.92f,
          .frontAxleZ = 1.60f,
          .rearAxleZ = -1.45f,
          .bodyHalfWidth = 1.0f,
          .noseZ = 2.48f,
          .bumperY = 0.72f,
          .hoodY = 1.22f,
          .hoodZ = 2.2f,
          .roofY = 2.02f,
          .roofZ = 0.05f,
          .roofHalfWidth = 0.7f,
          .tailZ = -2.48f,
          .tailTopY = 1.5f,
          .driverEye = {-0.35f, 1.72f, 0.0f},
          .colliders = {{.center = {0, 0.8f, 0.0f}, .size = {1.95f, 0.75f, 4.9f}},
                        {.center = {0, 1.6f, 0.05f}, .size = {1.7f, 0.85f, 1.2f}}},
      },
      // Minibus: one tall box with a sloped nose and a band of windows.
      CarShape{
          .mainColor = {0.95f, 0.93f, 0.86f, 1},
          .accentColor = {0.14f, 0.36f, 0.78f, 1},
          .wheelRadius = 0.38f,
          .wheelWidth = 0.30f,
          .trackHalf = 0.86f,
          .frontAxleZ = 1.50f,
          .rearAxleZ = -1.45f,
          .bodyHalfWidth = 0.98f,
          .noseZ = 2.38f,
          .bumperY = 0.55f,
          .hoodY = 1.1f,
          .hoodZ = 2.25f,
          .roofY = 2.26f,
          .roofZ = -0.3f,
          .roofHalfWidth = 0.85f,
          .tailZ = -2.32f,
          .tailTopY = 2.2f,
          .driverEye = {-0.4f, 1.75f, 1.2f},
          .colliders = {{.center = {0, 0.75f, 0.0f}, .size = {1.95f, 0.8f, 4.6f}},
                        {.center = {0, 1.7f, -0.25f}, .size = {1.9f, 1.1f, 4.1f}}},
      },
      // HCoupe: the dear one, a wide wedge with a fastback and gold trim.
      CarShape{
          .mainColor = {0.48f, 0.14f, 0.78f, 1},
          .accentColor = {0.95f, 0.76f, 0.22f, 1},
          .wheelRadius = 0.36f,
          .wheelWidth = 0.32f,
          .trackHalf = 0.86f,
          .frontAxleZ = 1.40f,
          .rearAxleZ = -1.38f,
          .bodyHalfWidth = 0.98f,
          .noseZ = 2.35f,
          .bumperY = 0.36f,
          .hoodY = 0.62f,
          .hoodZ = 2.0f,
          .roofY = 1.14f,
          .roofZ = -0.65f,
          .roofHalfWidth = 0.56f,
          .tailZ = -2.3f,
          .tailTopY = 0.9f,
          .driverEye = {-0.32f, 1.0f, -0.55f},
          .colliders = {{.center = {0, 0.5f, 0.0f}, .size = {1.95f, 0.55f, 4.55f}},
                        {.center = {0, 0.97f, -0.7f}, .size = {1.4f, 0.38f, 2.0f}}},
      },
  });
}

}  // namespace

const CarShape& carShape(int modelIndex) {
  // Built on the first call and kept until the program ends, so callers may hold the returned
  // reference while they build a whole car.
  static const std::array<CarShape, kCarModelCount> shapes = makeShapes();
  // The index is clamped while still signed; casting first would turn -1 into a huge number
  // instead of letting it land on the first model.
  return shapes[static_cast<size_t>(clampCarModel(modelIndex))];
}

}  // namespace bl
