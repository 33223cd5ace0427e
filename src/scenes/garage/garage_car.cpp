/*
 * Assembles a show car as a tree of drawn objects: a root with groups for lights, bullbars, extra
 * part, tires and body, in which all variants are built side by side. Meshes and measurements are
 * looked up by model. The dressing is applied to the finished tree as the last step, since it
 * works on the groups made before it.
 */
#include "scenes/garage/garage_car.h"

#include <string>

#include "garage/garage_car_dressing.h"
#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/cars/car_model_meshes.h"
#include "scenes/cars/car_shape.h"

namespace bl {

namespace {

GameObject& child(GameObject& parent, const std::string& name, glm::vec3 local = glm::vec3(0.0f)) {
  GameObject& o = parent.engine().createObject(name, &parent);
  o.transform().setLocalPosition(local);
  return o;
}

void draw(GameObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  o.addComponent<MeshRenderer>(std::move(mesh), std::move(material)).castShadow = true;
}

}  // namespace

GameObject& buildGarageCar(GameObject& parent, int model, const std::string& ownershipKey,
                           const CarDressing& dressing) {
  const CarModelMeshes& m = carModelMeshes(model);
  const CarShape& s = carShape(model);
  GameObject& car = child(parent, ownershipKey);

  // The groups are made in the order of the garagelayout names beside them; check that layout
  // before moving or inserting one.
  GameObject& lights = child(car, "Lights");  // garagelayout::kLights
  for (int v = 0; v < carlayout::kLightVariants; ++v) {
    GameObject& light = child(lights, "Light" + std::to_string(v));
    draw(light, m.lights[static_cast<size_t>(v)].housing, carPaintMaterial());
    // The lamps need another material than the housing, so they are an object of their own, placed
    // under it to share its position and visibility.
    draw(child(light, "Lamps"), m.lights[static_cast<size_t>(v)].lamps, carLampMaterial());
  }
  GameObject& bullbars = child(car, "Bullbars");  // garagelayout::kBullbars
  for (int v = 0; v < carlayout::kBullbarVariants; ++v)
    draw(child(bullbars, "Bullbar" + std::to_string(v)), m.bullbars[static_cast<size_t>(v)],
         carPaintMaterial());
  draw(child(car, "Extra"), m.extra, carPaintMaterial());  // garagelayout::kExtra

  GameObject& tires = child(car, "Tires");  // garagelayout::kTires
  for (int v = 0; v < carlayout::kTireVariants; ++v) {
    GameObject& set = child(tires, "TireSet" + std::to_string(v));
    for (int w = 0; w < 4; ++w) {
      // Odd wheels are on the +X side, and wheels 0 and 1 on the front axle: wheel 3 sits at
      // (trackHalf, wheelRadius, rearAxleZ). Raising the centre by the radius puts the tire's
      // bottom on the ground, y = 0.
      const bool right = w % 2 == 1;
      const glm::vec3 at{(right ? 1.0f : -1.0f) * s.trackHalf, s.wheelRadius,
                         w < 2 ? s.frontAxleZ : s.rearAxleZ};
      draw(child(set, "Wheel" + std::to_string(w), at), m.tires[right ? 1 : 0][static_cast<size_t>(v)],
           carPaintMaterial());
    }
  }

  GameObject& body = child(car, "Body");  // garagelayout::kBody
  for (int i = 0; i < kBodyPartCount; ++i)
    draw(child(body, "Part" + std::to_string(i)), m.parts[static_cast<size_t>(i)],
         i == kLampPart ? carLampMaterial() : carPaintMaterial());

  dressGarageCar(car, dressing);
  return car;
}

}  // namespace bl
