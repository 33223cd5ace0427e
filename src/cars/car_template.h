#pragma once
/// CarTemplate: a car "prefab": a function that builds a fresh car object tree
/// (a root carrying a rigid body) and returns its root, placed at the origin.
/// CarTemplates: one per car model, by the catalogue's model index.
#include <array>
#include <functional>

#include "cars/car_catalogue.h"
#include "platform/core/object.h"

namespace bl {

using CarTemplate = std::function<GameObject&()>;
using CarTemplates = std::array<CarTemplate, kCarModelCount>;

/// The template of model `model`, or nullptr when no model has that index or
/// its template was never set: the caller then builds no car.
inline const CarTemplate* templateOf(const CarTemplates& templates, int model) {
  if (model < 0 || model >= kCarModelCount) return nullptr;
  const CarTemplate& make = templates[static_cast<size_t>(model)];
  return make ? &make : nullptr;
}

}  // namespace bl
