#pragma once
/// What each attachment image of the garage shows: a name and the variant's
/// leading colour, by type and by the value its tap stores. They describe the
/// variant meshes of scenes/cars/car_variants.cpp, in the same order.
#include <glm/glm.hpp>
#include <string>

namespace bl::garage_looks {

struct Look {
  const char* name;
  glm::vec4 color;
};

/// The look of the image of `type` (0 lights, 1 tires, 2 bullbars, 3 extra)
/// that stores `value` (lights and bullbars: 0 none, k variant k-1; tires: k;
/// extra: 0 off, 1 fitted).
Look look(int type, int value);
/// The icon the images of `type` carry.
const char* icon(int type);

}  // namespace bl::garage_looks
