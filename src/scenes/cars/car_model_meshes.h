#pragma once
/// The meshes and materials of the five car models, built once a run and shared
/// by every copy: the race car templates and the garage's show cars draw the
/// very same bodies and attachment variants.
#include <array>
#include <memory>

#include "cars/car_dressing.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "scenes/cars/car_bodies.h"
#include "scenes/cars/car_variants.h"

namespace bl {

struct CarModelMeshes {
  std::array<std::shared_ptr<Mesh>, kBodyPartCount> parts;
  std::array<std::array<std::shared_ptr<Mesh>, carlayout::kTireVariants>, 2> tires;  ///< left, right
  std::array<std::array<std::shared_ptr<Mesh>, carlayout::kTireVariants>, 2> farTires;  ///< of the same outline
  std::array<LightMeshes, carlayout::kLightVariants> lights;
  std::array<std::shared_ptr<Mesh>, carlayout::kBullbarVariants> bullbars;
  std::shared_ptr<Mesh> extra;
  std::shared_ptr<Mesh> ramSphere;
  std::shared_ptr<Mesh> marker;
};

/// Race cars' wheels are drawn from `farTires` this far (metres) from the camera:
/// a wheel is then under 30 pixels tall in a 720-line view and its spokes merge.
inline constexpr float kFarTireFrom = 25.0f;

/// The meshes of model `model` (0..4), built on first use.
const CarModelMeshes& carModelMeshes(int model);
/// Vertex-coloured paint shared by every car part.
std::shared_ptr<Material> carPaintMaterial();
/// The unlit material of lamps, so they glow.
std::shared_ptr<Material> carLampMaterial();

}  // namespace bl
