#include <algorithm>
#include <array>

#include "scenes/cars/car_shape.h"

namespace bl {

namespace {

std::array<CarShape, kCarModelCount> makeShapes() {
  std::array<CarShape, kCarModelCount> s;
  // Buggy: open tub, big wheels out in the air, a roll cage on top.
  s[0] = CarShape{"Buggy", {1.0f, 0.55f, 0.08f, 1}, {0.12f, 0.12f, 0.14f, 1},
                  0.42f, 0.34f, 0.90f, 1.25f, -1.15f,
                  0.64f, 1.78f, 0.55f, 0.78f, 1.35f,
                  1.75f, -0.15f, 0.55f, -1.62f, 1.05f,
                  {0.0f, 1.45f, -0.2f},
                  {{{0, 0.62f, 0.1f}, {1.25f, 0.5f, 3.2f}}, {{0, 1.3f, -0.15f}, {1.1f, 0.9f, 1.3f}}}};
  // LCoupe: long, low and narrow-roofed.
  s[1] = CarShape{"LCoupe", {0.86f, 0.09f, 0.11f, 1}, {0.10f, 0.10f, 0.11f, 1},
                  0.34f, 0.28f, 0.80f, 1.35f, -1.30f,
                  0.92f, 2.25f, 0.42f, 0.74f, 1.9f,
                  1.24f, -0.45f, 0.60f, -2.2f, 0.86f,
                  {-0.3f, 1.08f, -0.35f},
                  {{{0, 0.55f, 0.0f}, {1.8f, 0.6f, 4.3f}}, {{0, 1.05f, -0.4f}, {1.4f, 0.42f, 1.9f}}}};
  // Pickup: tall cab, long hood, open bed at the back.
  s[2] = CarShape{"Pickup", {0.14f, 0.52f, 0.36f, 1}, {0.85f, 0.85f, 0.80f, 1},
                  0.44f, 0.36f, 0.92f, 1.60f, -1.45f,
                  1.0f, 2.48f, 0.72f, 1.22f, 2.2f,
                  2.02f, 0.05f, 0.7f, -2.48f, 1.5f,
                  {-0.35f, 1.72f, 0.0f},
                  {{{0, 0.8f, 0.0f}, {1.95f, 0.75f, 4.9f}}, {{0, 1.6f, 0.05f}, {1.7f, 0.85f, 1.2f}}}};
  // Minibus: one tall box with a sloped nose and a band of windows.
  s[3] = CarShape{"Minibus", {0.95f, 0.93f, 0.86f, 1}, {0.14f, 0.36f, 0.78f, 1},
                  0.38f, 0.30f, 0.86f, 1.50f, -1.45f,
                  0.98f, 2.38f, 0.55f, 1.1f, 2.25f,
                  2.26f, -0.3f, 0.85f, -2.32f, 2.2f,
                  {-0.4f, 1.75f, 1.2f},
                  {{{0, 0.75f, 0.0f}, {1.95f, 0.8f, 4.6f}}, {{0, 1.7f, -0.25f}, {1.9f, 1.1f, 4.1f}}}};
  // HCoupe: the dear one, a wide wedge with a fastback and gold trim.
  s[4] = CarShape{"HCoupe", {0.48f, 0.14f, 0.78f, 1}, {0.95f, 0.76f, 0.22f, 1},
                  0.36f, 0.32f, 0.86f, 1.40f, -1.38f,
                  0.98f, 2.35f, 0.36f, 0.62f, 2.0f,
                  1.14f, -0.65f, 0.56f, -2.3f, 0.9f,
                  {-0.32f, 1.0f, -0.55f},
                  {{{0, 0.5f, 0.0f}, {1.95f, 0.55f, 4.55f}}, {{0, 0.97f, -0.7f}, {1.4f, 0.38f, 2.0f}}}};
  return s;
}

}  // namespace

const CarShape& carShape(int modelIndex) {
  static const std::array<CarShape, kCarModelCount> shapes = makeShapes();
  return shapes[static_cast<size_t>(std::clamp(modelIndex, 0, kCarModelCount - 1))];
}

}  // namespace bl
