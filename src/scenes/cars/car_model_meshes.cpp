/*
 * Builds the full mesh set of a car model on first request and hands out the same set afterwards.
 * The shape measurements feed the tire, light, bullbar and wing builders, while the body parts
 * come from the model number. The two material functions also create their material once, so a
 * change to one shows on whatever shares it.
 */
#include "scenes/cars/car_model_meshes.h"

#include <algorithm>

#include "platform/render/mesh_builder.h"
#include "scenes/cars/car_shape.h"

namespace bl {

const CarModelMeshes& carModelMeshes(int model) {
  static std::array<std::unique_ptr<CarModelMeshes>, kCarModelCount> cache;
  model = std::clamp(model, 0, kCarModelCount - 1);
  // The clamp has to come before this index. The slot is a reference, so filling it below fills
  // the cache, and the returned set stays at one address for the rest of the run.
  auto& slot = cache[static_cast<size_t>(model)];
  if (slot) return *slot;
  slot = std::make_unique<CarModelMeshes>();
  const CarShape& s = carShape(model);
  slot->parts = buildBodyParts(model);
  for (int v = 0; v < carlayout::kTireVariants; ++v) {
    // Side 0 is the left wheel, whose rim faces -x, and side 1 the right, facing +x.
    slot->tires[0][v] = buildTireVariant(v, s.wheelRadius, s.wheelWidth, -1.0f);
    slot->tires[1][v] = buildTireVariant(v, s.wheelRadius, s.wheelWidth, 1.0f);
    slot->farTires[0][v] = buildFarTireVariant(v, s.wheelRadius, s.wheelWidth, -1.0f);
    slot->farTires[1][v] = buildFarTireVariant(v, s.wheelRadius, s.wheelWidth, 1.0f);
  }
  for (int v = 0; v < carlayout::kLightVariants; ++v) slot->lights[v] = buildLightVariant(v, s);
  for (int v = 0; v < carlayout::kBullbarVariants; ++v) slot->bullbars[v] = buildBullbarVariant(v, s);
  slot->extra = buildExtraPart(s);
  MeshBuilder sphere;
  // Radius 1, so the object's scale becomes the radius in metres.
  sphere.addSphere({0, 0, 0}, 1.0f, {0.4f, 0.85f, 1.0f, 0.35f}, 5, 10);
  slot->ramSphere = sphere.build();
  MeshBuilder arrow;
  // The base is up at 0.35 and the tip at the origin, so the arrow points down.
  arrow.addCone({0, 0.35f, 0}, {0, -0.35f, 0}, 0.22f, 4, {1, 1, 1, 1});
  slot->marker = arrow.build();
  return *slot;
}

std::shared_ptr<Material> carPaintMaterial() {
  static auto m = makeMaterial(glm::vec4(1.0f), "CarPaint");
  return m;
}

std::shared_ptr<Material> carLampMaterial() {
  static std::shared_ptr<Material> m = [] {
    auto l = makeMaterial(glm::vec4(1.0f), "CarLamp");
    l->unlit = true;
    return l;
  }();
  return m;
}

}  // namespace bl
