/*
 * Sets up the garage's 3D side: render settings, camera, sun, floor and a turntable carrying one
 * car per ownership key. Platter and cars are children of the turntable, so they turn together
 * while the floor stays put. All cars are built at once and changing the one on show is a matter
 * of switching objects on and off.
 */
#include "scenes/garage/garage_stage.h"

#include <cmath>

#include "garage/garage_turntable.h"
#include "platform/core/engine.h"
#include "platform/core/math_constants.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "scenes/garage/garage_car.h"

namespace bl {

namespace {

const glm::vec4 kFloor{0.13f, 0.15f, 0.2f, 1.0f};
// Used for the fog, the clear colour and the camera background alike. They must stay equal, or the
// faded floor would end in a visible edge.
const glm::vec4 kWall{0.1f, 0.12f, 0.17f, 1.0f};
const glm::vec4 kPlatter{0.3f, 0.33f, 0.4f, 1.0f};
const glm::vec4 kRim{0.85f, 0.62f, 0.18f, 1.0f};
const glm::vec4 kStrip{0.2f, 0.26f, 0.42f, 1.0f};

std::shared_ptr<Mesh> studioMesh() {
  MeshBuilder b;
  // The box is 0.2 thick and centred at -0.1, so its top is at height 0.
  b.addBox({0, -0.1f, 0}, {80, 0.2f, 80}, kFloor);
  // Light strips set in the floor round the turntable; the fog fades them out.
  for (int i = 0; i < 12; ++i) {
    const float a = kTwoPi * static_cast<float>(i) / 12.0f;
    // The camera looks from negative Z, so a negative sine means the near side. Of the twelve
    // strips, 30 degrees apart, those at 210 to 330 are left out and seven remain.
    if (std::sin(a) < -0.3f) continue;  // none in front, under the buttons
    // Turning by -a about Y lays the strip's long side along the radius, so it points outward from
    // the turntable, from 4.75 to 6.05.
    b.addBox({std::cos(a) * 5.4f, 0.01f, std::sin(a) * 5.4f}, {1.3f, 0.02f, 0.1f}, kStrip,
             glm::angleAxis(-a, glm::vec3(0, 1, 0)));
  }
  return b.build();
}

std::shared_ptr<Mesh> platterMesh() {
  MeshBuilder b;
  // The rim is wider than the platter by 0.15 and lower by 0.03, so it shows as a ring around it.
  b.addCylinder({0, 0, 0}, {0, 0.1f, 0}, 3.75f, 40, kRim);
  b.addCylinder({0, 0, 0}, {0, 0.13f, 0}, 3.6f, 40, kPlatter);
  // Spokes of lighter paint, so the turning shows.
  for (int i = 0; i < 8; ++i) {
    const float a = kTwoPi * static_cast<float>(i) / 8.0f;
    // The spokes' top is at 0.135, just above the platter's 0.13. At the same height the two
    // surfaces would flicker against each other.
    b.addBox({std::cos(a) * 2.4f, 0.125f, std::sin(a) * 2.4f}, {0.9f, 0.02f, 0.12f}, {0.4f, 0.44f, 0.52f, 1},
             glm::angleAxis(-a, glm::vec3(0, 1, 0)));
  }
  return b.build();
}

}  // namespace

GarageStage buildGarageStage(const std::array<std::string, kCarModelCount>& ownershipKeys, int shownCar,
                             const CarDressing& dressing) {
  Engine& e = Engine::current();
  // Must run before the settings below, which it would otherwise undo.
  RenderSettings::reset();
  // The floor fades into the dark: a studio with no walls to frame.
  RenderSettings::fog = true;
  RenderSettings::fogColor = glm::vec3(kWall);
  RenderSettings::fogStart = 10.0f;
  RenderSettings::fogEnd = 26.0f;
  RenderSettings::ambientSky = {0.5f, 0.53f, 0.62f};
  RenderSettings::ambientGround = {0.2f, 0.2f, 0.24f};
  RenderSettings::clearColor = kWall;
  RenderSettings::shadowDistance = 16.0f;

  GameObject& cameraObject = e.createObject("GarageCamera");
  cameraObject.setTag("MainCamera");
  auto& camera = cameraObject.addComponent<Camera>();
  camera.fieldOfView = 32.0f;
  camera.clearFlags = ClearFlags::SolidColor;
  camera.backgroundColor = kWall;
  const glm::vec3 eye{0.0f, 3.7f, -13.6f}, target{0.0f, 0.8f, 0.0f};
  cameraObject.transform().setPositionAndRotation(eye, lookRotation(glm::normalize(target - eye)));

  GameObject& sun = e.createObject("GarageSun");
  sun.addComponent<Light>().intensity = 1.1f;
  sun.transform().setRotation(quatFromEuler({55.0f, 30.0f, 0.0f}));

  e.createObject("Studio").addComponent<MeshRenderer>(studioMesh(), makeMaterial(glm::vec4(1.0f)));

  GameObject& turntable = e.createObject("Turntable");
  turntable.addComponent<GarageTurntable>();
  auto& platter = e.createObject("Platter", &turntable)
                      .addComponent<MeshRenderer>(platterMesh(), makeMaterial(glm::vec4(1.0f)));
  platter.castShadow = false;
  GameObject& cars = e.createObject("GarageCars", &turntable);
  // Lifts the cars by the platter's height of 0.13, so the wheels stand on it. Change it together
  // with platterMesh.
  cars.transform().setLocalPosition({0.0f, 0.13f, 0.0f});
  for (int m = 0; m < static_cast<int>(ownershipKeys.size()); ++m) {
    GameObject& car = buildGarageCar(cars, m, ownershipKeys[static_cast<size_t>(m)], dressing);
    // Cars are created in model order, which lets others find model m as child m. A shownCar
    // outside the range would leave them all hidden.
    car.setActive(m == shownCar);
  }
  return {&turntable, &cars};
}

}  // namespace bl
