/*
 * Builds a display car as a tree: a root named by the ownership key, then the groups Lights,
 * Bullbars, Extra, Tires and Body. Every variant gets its objects up front, and dressGarageCar
 * then applies the dressing to the finished tree. The groups are created in the order of the
 * garagelayout constants noted beside them, so a new or moved group has to be matched there.
 */
#include "scenes/garage/garage_car.h"

#include <string>

#include "garage/garage_car_dressing.h"
#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/cars/car_model_meshes.h"
#include "scenes/cars/car_shape.h"
#include "scenes/child_object.h"

namespace bl {

namespace {

void draw(GameObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  o.addComponent<MeshRenderer>(std::move(mesh), std::move(material)).castShadow = true;
}

}  // namespace

GameObject& buildGarageCar(GameObject& parent, int model, const std::string& ownershipKey,
                           const CarDressing& dressing) {
  const CarModelMeshes& m = carModelMeshes(model);
  const CarShape& s = carShape(model);
  GameObject& car = childObject(parent, ownershipKey);

  GameObject& lights = childObject(car, "Lights");  // garagelayout::kLights
  for (int v = 0; v < carlayout::kLightVariants; ++v) {
    GameObject& light = childObject(lights, "Light" + std::to_string(v));
    // The lamps need a material of their own, so they hang under the housing and go with it when
    // the variant is switched.
    draw(light, m.lights[static_cast<size_t>(v)].housing, carPaintMaterial());
    draw(childObject(light, "Lamps"), m.lights[static_cast<size_t>(v)].lamps, carLampMaterial());
  }
  GameObject& bullbars = childObject(car, "Bullbars");  // garagelayout::kBullbars
  for (int v = 0; v < carlayout::kBullbarVariants; ++v)
    draw(childObject(bullbars, "Bullbar" + std::to_string(v)), m.bullbars[static_cast<size_t>(v)],
         carPaintMaterial());
  draw(childObject(car, "Extra"), m.extra, carPaintMaterial());  // garagelayout::kExtra

  GameObject& tires = childObject(car, "Tires");  // garagelayout::kTires
  for (int v = 0; v < carlayout::kTireVariants; ++v) {
    GameObject& set = childObject(tires, "TireSet" + std::to_string(v));
    for (int w = 0; w < 4; ++w) {
      // Odd wheels are the right ones and lie at negative X, since the nose points along +Z. So 0
      // and 1 are front left and front right, 2 and 3 rear left and rear right. The centre is one
      // wheel radius up, which puts the tyre's bottom on the ground.
      const bool right = w % 2 == 1;
      const glm::vec3 at{(right ? 1.0f : -1.0f) * s.trackHalf, s.wheelRadius,
                         w < 2 ? s.frontAxleZ : s.rearAxleZ};
      draw(childObject(set, "Wheel" + std::to_string(w), at), m.tires[right ? 1 : 0][static_cast<size_t>(v)],
           carPaintMaterial());
    }
  }

  GameObject& body = childObject(car, "Body");  // garagelayout::kBody
  for (int i = 0; i < kBodyPartCount; ++i)
    draw(childObject(body, "Part" + std::to_string(i)), m.parts[static_cast<size_t>(i)],
         i == kLampPart ? carLampMaterial() : carPaintMaterial());

  // Comes last because it works on the groups and variants made above.
  dressGarageCar(car, dressing);
  return car;
}

}  // namespace bl
