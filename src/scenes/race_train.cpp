/*
 * Builds a locomotive and two wagons out of boxes and cylinders and starts them on a closed route.
 * buildTrain() turns the waypoint positions into children of one route object, then trainCar()
 * stands a car on one waypoint, turned towards the next, with a mover that follows the shared
 * route. Nothing couples the cars: their spacing comes from where they start and from their equal
 * speed.
 */
#include "scenes/race_train.h"

#include <string>

#include "cars/move_on_path_script.h"
#include "cars/path_editor_script.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"

namespace bl {

namespace {

constexpr glm::vec4 kRed{0.70f, 0.10f, 0.08f, 1.0f};
constexpr glm::vec4 kDarkRed{0.45f, 0.06f, 0.05f, 1.0f};
constexpr glm::vec4 kBlack{0.10f, 0.10f, 0.11f, 1.0f};
constexpr glm::vec4 kGrey{0.55f, 0.57f, 0.60f, 1.0f};
constexpr glm::vec4 kGreen{0.14f, 0.34f, 0.22f, 1.0f};
constexpr glm::vec4 kWindow{0.75f, 0.88f, 1.0f, 1.0f};
constexpr glm::vec4 kRoofSnow{0.95f, 0.97f, 1.0f, 1.0f};

// Meshes face +Z, floor at y = 0 (the rail top).
std::shared_ptr<Mesh> locomotiveMesh() {
  // addBox() takes a centre and a size, addCylinder() a base point and an axis: the boiler housing
  // tops out at 1.9 + 1.2 = 3.1, where the chimney starts.
  MeshBuilder b;
  b.addBox({0, 0.45f, 0}, {2.8f, 0.5f, 9.0f}, kBlack);       // frame
  b.addBox({0, 1.9f, 0.8f}, {2.4f, 2.4f, 5.6f}, kRed);       // boiler housing
  b.addBox({0, 2.3f, -3.0f}, {2.8f, 3.2f, 2.6f}, kDarkRed);  // cab
  b.addBox({0, 4.0f, -3.0f}, {3.0f, 0.2f, 3.0f}, kBlack);    // cab roof
  b.addBox({0, 4.12f, -3.0f}, {2.8f, 0.1f, 2.8f}, kRoofSnow);  // snow on the roof
  b.addBox({1.41f, 2.8f, -3.0f}, {0.05f, 1.0f, 1.4f}, kWindow);
  b.addBox({-1.41f, 2.8f, -3.0f}, {0.05f, 1.0f, 1.4f}, kWindow);
  b.addCylinder({0, 3.1f, 2.6f}, {0, 1.3f, 0}, 0.35f, 8, kBlack);              // chimney
  b.addBox({0, 0.9f, 4.7f}, {2.6f, 0.6f, 0.4f}, kGrey);                        // buffer beam
  b.addBox({0, 2.0f, 3.62f}, {0.7f, 0.5f, 0.05f}, {1.0f, 0.95f, 0.6f, 1.0f});  // lamp
  // Three wheels a side, at z = -2.6, 0 and 2.6. The axis takes the sign of `side`, so both rows
  // extend outwards; the centre height equals the radius, which puts them on the rail top.
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 3; ++i)
      b.addCylinder({side * 1.2f, 0.6f, -2.6f + i * 2.6f}, {side * 0.25f, 0, 0}, 0.6f, 10, kGrey);
  return b.build();
}

std::shared_ptr<Mesh> wagonMesh() {
  MeshBuilder b;
  b.addBox({0, 0.45f, 0}, {2.8f, 0.5f, 8.4f}, kBlack);
  b.addBox({0, 2.0f, 0}, {2.8f, 2.6f, 8.0f}, kGreen);
  b.addBox({0, 3.4f, 0}, {3.0f, 0.2f, 8.2f}, kGrey);
  b.addBox({0, 3.52f, 0}, {2.8f, 0.1f, 8.0f}, kRoofSnow);
  for (int side = -1; side <= 1; side += 2) {
    // Panes at z = -2.7, -0.9, 0.9 and 2.7. The wall ends at x = 1.4, so a pane centred on 1.41
    // stands 0.035 proud of it.
    for (int w = 0; w < 4; ++w) b.addBox({side * 1.41f, 2.4f, -2.7f + w * 1.8f}, {0.05f, 0.8f, 1.1f}, kWindow);
    for (int i = 0; i < 2; ++i)
      b.addCylinder({side * 1.2f, 0.5f, -2.8f + i * 5.6f}, {side * 0.25f, 0, 0}, 0.5f, 10, kGrey);
  }
  return b.build();
}

// `waypoint` must be a valid index into route.path_objects, which must be filled before this call.
GameObject& trainCar(const std::string& name, std::shared_ptr<Mesh> mesh, PathEditorScript& route, int waypoint,
                     float speed) {
  GameObject& car = createObject(name);
  car.setTag("Train");
  // Wraps at the end of the route: of 12 waypoints, 11 is followed by 0.
  const int next = (waypoint + 1) % static_cast<int>(route.path_objects.size());
  car.transform().setPosition(route.path_objects[waypoint]->transform().position());
  car.transform().lookAt(route.path_objects[next]->transform().position());
  auto& renderer = car.addComponent<MeshRenderer>(std::move(mesh), makeMaterial(glm::vec4(1.0f)));
  renderer.castShadow = true;
  // Kinematic: it follows its script and shoves whatever it meets.
  car.addComponent<Rigidbody>().setKinematic(true);
  // One box serves both meshes: its length lies between the wagon frame's 8.4 and the locomotive's
  // 9.0, and it starts 0.2 above the rail top.
  car.addComponent<BoxCollider>(glm::vec3(0, 2.0f, 0), glm::vec3(2.8f, 3.6f, 8.6f));
  auto& mover = car.addComponent<MoveOnPathScript>();
  mover.pathToFollow = &route;
  mover.speed = speed;
  mover.reachDistance = 1.5f;
  // The car already stands on `waypoint`, so its first target is the one after.
  mover.currentWayPointID = next;
  return car;
}

}  // namespace

GameObject* buildTrain(const std::vector<glm::vec3>& waypoints, float speed) {
  // A single waypoint would be its own successor and give no direction to face; with none, the
  // modulo below would divide by zero.
  if (waypoints.size() < 2) {
    logWarning("train: route has ", waypoints.size(), " waypoints; no train");
    return nullptr;
  }
  GameObject& routeObject = createObject("TrainRoute");
  for (size_t i = 0; i < waypoints.size(); ++i) {
    GameObject& p = createObject("TrainWaypoint" + std::to_string(i), &routeObject);
    p.transform().setPosition(waypoints[i]);
  }
  auto& route = routeObject.addComponent<PathEditorScript>();
  // Must come after the loop: the waypoint children have to exist before they are collected.
  route.collectPathObjects();

  // Waypoints lie about 10 m apart, about a car's length: each wagon starts one
  // waypoint behind the one ahead and runs at the same speed.
  const int n = static_cast<int>(route.path_objects.size());
  // On a 12-point route the locomotive starts on 2, the wagons on 1 and 0. The modulo keeps the
  // indices in range on a two-point route.
  trainCar("TrainLocomotive", locomotiveMesh(), route, 2 % n, speed);
  trainCar("TrainWagon1", wagonMesh(), route, 1 % n, speed);
  trainCar("TrainWagon2", wagonMesh(), route, 0, speed);
  return &routeObject;
}

}  // namespace bl
