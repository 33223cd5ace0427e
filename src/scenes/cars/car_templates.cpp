#include "scenes/cars/car_templates.h"

#include <array>
#include <memory>
#include <string>

#include "cars/car_dressing.h"
#include "cars/car_watch.h"
#include "cars/check_if_car_is_moving_script.h"
#include "cars/marker_size_limit.h"
#include "cars/user_input_driver.h"
#include "cars/vehicle_controller.h"
#include "cars/wheel_effects.h"
#include "platform/audio/audio_source.h"
#include "sounds/game_clips.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vehiclekit/ai_driver.h"
#include "platform/vehiclekit/engine_sound.h"
#include "platform/vehiclekit/waypoint_progress_tracker.h"
#include "race/add_num_car_go_script.h"
#include "scenes/cars/car_model_meshes.h"
#include "scenes/cars/car_shape.h"
#include "cars/car_catalogue.h"
#include "cars/car_layout.h"
#include "platform/core/check.h"
#include "scenes/combat/car_awards.h"

namespace bl {

namespace {

// Created once and shared by the ramming spheres of all cars, so a change at run time shows on
// each of them.
std::shared_ptr<Material> ramMaterial() {
  static std::shared_ptr<Material> m = [] {
    auto l = makeMaterial(glm::vec4(1.0f), "RamSphere");
    // The sphere's vertex colour has an alpha of 0.35, which needs the transparent path to show.
    l->transparent = true;
    l->emissive = {0.1f, 0.25f, 0.35f};
    return l;
  }();
  return m;
}
std::shared_ptr<Material> markerMaterial(CarRole role) {
  // Both markers are unlit, so their colour reads the same in shadow as in sunlight.
  static auto mine = [] {
    auto l = makeMaterial({0.2f, 1.0f, 0.35f, 1.0f}, "MyCarMarker");
    l->unlit = true;
    return l;
  }();
  static auto enemy = [] {
    auto l = makeMaterial({1.0f, 0.25f, 0.2f, 1.0f}, "EnemyMarker");
    l->unlit = true;
    return l;
  }();
  return role == CarRole::MyCar ? mine : enemy;
}

// The new object goes after the children the parent already has, so the order of these calls
// decides the child indices.
GameObject& child(Engine& e, GameObject& parent, const std::string& name, glm::vec3 local = glm::vec3(0.0f)) {
  GameObject& o = e.createObject(name, &parent);
  o.transform().setLocalPosition(local);
  return o;
}

MeshRenderer& draw(GameObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, bool shadow) {
  auto& r = o.addComponent<MeshRenderer>(std::move(mesh), std::move(mat));
  r.castShadow = shadow;
  return r;
}

// In the order of the wheel loops: even numbers are left, odd are right, and the first two are at
// the front.
const char* kWheelNames[4] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};

// Where wheel `i` (front left, front right, rear left, rear right) sits, at
// ground height: the physics hub and the visible wheel share it.
glm::vec3 wheelSpot(const CarShape& s, int i) {
  return {(i % 2 == 0 ? -1.0f : 1.0f) * s.trackHalf, 0.0f, i < 2 ? s.frontAxleZ : s.rearAxleZ};
}

// Root: the car's name, its tag and its rigid body.
GameObject& addCarRoot(Engine& e, int model, const CarTuning& t, bool mine) {
  GameObject& root = e.createObject(std::string(mine ? "MyCar_" : "EnemyCar_") + carModel(model).name);
  root.setTag(mine ? "MyCarTag" : "Player");
  auto& body = root.addComponent<Rigidbody>();
  body.setMass(t.mass);
  body.setAngularDrag(0.05f);
  body.setCenterOfMass(t.centreOfMass);
  return root;
}

// 0: compound collider boxes.
void addColliders(Engine& e, GameObject& root, const CarShape& s) {
  GameObject& colliders = child(e, root, "Colliders");
  for (size_t i = 0; i < s.colliders.size(); ++i)
    child(e, colliders, "Box" + std::to_string(i))
        .addComponent<BoxCollider>(s.colliders[i].center, s.colliders[i].size);
  // A solid core on the body object itself: the checkpoint cubes and rankings
  // recognise a car by the tag of the object whose collider enters them. The
  // main hull box shrunk about its centre lies inside the hull on every model,
  // so it never touches anything first; testing it against the road tiles
  // every step would be wasted work, so it skips static scenery.
  const CarColliderBox& hull = s.colliders.front();
  root.addComponent<BoxCollider>(hull.center, hull.size * 0.6f).setSceneryContacts(false);
}

struct WheelHubs {
  GameObject* group = nullptr;
  std::array<WheelCollider*, carlayout::kWheelCount> wheels{};
  std::array<WheelEffects*, carlayout::kWheelCount> effects{};
};

// 1: wheel hubs, each a physics wheel with its skid sound.
WheelHubs addWheelHubs(Engine& e, GameObject& root, const CarShape& s, const CarTuning& t) {
  WheelHubs hubs;
  hubs.group = &child(e, root, "WheelsHubs");
  const float mountY = s.wheelRadius + t.suspensionDistance * 0.5f;
  for (int i = 0; i < carlayout::kWheelCount; ++i) {
    GameObject& hub = child(e, *hubs.group, std::string("WheelHub") + kWheelNames[i],
                            wheelSpot(s, i) + glm::vec3(0, mountY, 0));
    auto& w = hub.addComponent<WheelCollider>();
    w.radius = s.wheelRadius;
    w.suspensionDistance = t.suspensionDistance;
    w.spring = t.spring;
    w.damper = t.damper;
    w.targetPosition = 0.5f;
    w.sidewaysFriction.stiffness = t.grip;
    w.forwardFriction.stiffness = t.forwardGrip;
    auto& skid = hub.addComponent<AudioSource>(clip(ClipId::Skid), true, false);
    skid.setSpatialBlend(1.0f);
    skid.setVolume(0.6f);
    auto& fx = hub.addComponent<WheelEffects>();
    fx.skidSource = skid;
    hubs.wheels[static_cast<size_t>(i)] = &w;
    hubs.effects[static_cast<size_t>(i)] = &fx;
  }
  return hubs;
}

// 2..4: camera mount and anchors for effects and sounds.
void addMounts(Engine& e, GameObject& root, const CarShape& s) {
  GameObject& mounts = child(e, root, "CameraMounts");
  child(e, mounts, "DriverEye", s.driverEye);
  child(e, root, "Effects", {0, 0.5f, s.tailZ});
  child(e, root, "Sounds", {0, 0.6f, 0});
}

struct Attachments {
  GameObject* holder = nullptr;
  GameObject* lights = nullptr;
  GameObject* bullbars = nullptr;
  GameObject* extra = nullptr;
};

struct VisualBody {
  GameObject* group = nullptr;
  std::array<GameObject*, carlayout::kWheelCount> wheels{};
  Attachments attachments;
};

// 5 / 0..7: the body's parts, the lamps glowing.
void addBodyParts(Engine& e, GameObject& visual, const CarModelMeshes& m) {
  for (int i = 0; i < kBodyPartCount; ++i) {
    GameObject& part = child(e, visual, "Part" + std::to_string(i));
    draw(part, m.parts[static_cast<size_t>(i)], i == kLampPart ? carLampMaterial() : carPaintMaterial(),
         i != kLampPart);
  }
}

// 5 / 8..11: the visible wheels, each with every tire variant (the first shown).
void addWheels(Engine& e, VisualBody& body, const CarShape& s, const CarModelMeshes& m) {
  for (int i = 0; i < carlayout::kWheelCount; ++i) {
    GameObject& wheel = child(e, *body.group, std::string("Wheel") + kWheelNames[i],
                              wheelSpot(s, i) + glm::vec3(0, s.wheelRadius, 0));
    for (int v = 0; v < carlayout::kTireVariants; ++v) {
      GameObject& tire = child(e, wheel, "Tire" + std::to_string(v));
      MeshRenderer& r = draw(tire, m.tires[i % 2][static_cast<size_t>(v)], carPaintMaterial(), true);
      r.farMesh = m.farTires[i % 2][static_cast<size_t>(v)];
      r.farFrom = kFarTireFrom;
      tire.setActive(v == 0);
    }
    body.wheels[static_cast<size_t>(i)] = &wheel;
  }
}

// 5 / 12: the attachment holder: lights, bullbars and the extra part, all hidden.
Attachments addAttachments(Engine& e, GameObject& visual, const CarModelMeshes& m) {
  GameObject& holder = child(e, visual, "Attachments");
  GameObject& lights = child(e, holder, "Lights");
  for (int v = 0; v < carlayout::kLightVariants; ++v) {
    GameObject& light = child(e, lights, "Light" + std::to_string(v));
    draw(light, m.lights[static_cast<size_t>(v)].housing, carPaintMaterial(), true);
    draw(child(e, light, "Lamps"), m.lights[static_cast<size_t>(v)].lamps, carLampMaterial(), false);
    light.setActive(false);
  }
  GameObject& bullbars = child(e, holder, "Bullbars");
  for (int v = 0; v < carlayout::kBullbarVariants; ++v) {
    GameObject& bar = child(e, bullbars, "Bullbar" + std::to_string(v));
    draw(bar, m.bullbars[static_cast<size_t>(v)], carPaintMaterial(), true);
    bar.setActive(false);
  }
  GameObject& extra = child(e, holder, "Extra");
  draw(extra, m.extra, carPaintMaterial(), true);
  extra.setActive(false);
  return {&holder, &lights, &bullbars, &extra};
}

// 5: the visual body.
VisualBody addVisualBody(Engine& e, GameObject& root, const CarShape& s, const CarModelMeshes& m) {
  VisualBody body;
  body.group = &child(e, root, "Body");
  addBodyParts(e, *body.group, m);
  addWheels(e, body, s, m);
  body.attachments = addAttachments(e, *body.group, m);
  return body;
}

// 6: the ramming sphere, switched on by its award.
GameObject& addRamSphere(Engine& e, GameObject& root, const CarShape& s, const CarModelMeshes& m) {
  GameObject& ram = child(e, root, "RamSphere", {0, 0.7f, 0.2f});
  const float ramRadius = (s.noseZ - s.tailZ) * 0.55f;
  ram.transform().setLocalScale(glm::vec3(ramRadius));
  auto& ramCollider = ram.addComponent<SphereCollider>(glm::vec3(0.0f), 1.0f);
  ramCollider.setTrigger(true);
  draw(ram, m.ramSphere, ramMaterial(), false);
  ram.setActive(false);
  return ram;
}

// 7 / 0 / 0: a marker over the car, hidden when the race ends.
GameObject& addFinishMarker(Engine& e, GameObject& root, const CarShape& s, const CarModelMeshes& m,
                            CarRole role) {
  GameObject& finish = child(e, root, "FinishHidden");
  GameObject& markerRoot = child(e, finish, "Marker", {0, s.roofY + 0.9f, 0});
  draw(child(e, markerRoot, "Arrow"), m.marker, markerMaterial(role), false);
  markerRoot.addComponent<MarkerSizeLimit>();
  return finish;
}

void checkLayout(const GameObject& root, const WheelHubs& hubs, const VisualBody& visual, const GameObject& ram,
                 const GameObject& finish) {
  const Attachments& a = visual.attachments;
  BL_CHECK(
      root.child(carlayout::kWheelHubs) == hubs.group && root.child(carlayout::kVisualBody) == visual.group &&
          root.child(carlayout::kRamSphere) == &ram && root.child(carlayout::kFinishHidden) == &finish &&
          visual.group->child(carlayout::kFirstWheel) == visual.wheels[0] &&
          visual.group->child(carlayout::kAttachments) == a.holder &&
          a.holder->child(carlayout::kLights) == a.lights &&
          a.holder->child(carlayout::kBullbars) == a.bullbars && a.holder->child(carlayout::kExtra) == a.extra,
      "the car template keeps the layout of cars/car_layout.h");
}

// The crash sound sits on the body object itself (muted with race sound off);
// it is the root's second audio source, after the award objects' nitro whoosh.
void addCrashSound(GameObject& root) {
  auto& crash = root.addComponent<AudioSource>(clip(ClipId::Crash), false, false);
  crash.setSpatialBlend(1.0f);
}

// The vehicle controller on the hubs' wheels, moving the visible wheels.
void addVehicleController(GameObject& root, const CarTuning& t, const WheelHubs& hubs,
                          const VisualBody& visual) {
  auto& controller = root.addComponent<VehicleController>();
  controller.m_CarDriveType = t.drive;
  for (size_t i = 0; i < hubs.wheels.size(); ++i) {
    controller.m_WheelColliders[i] = hubs.wheels[i];
    controller.m_WheelMeshes[i] = visual.wheels[i];
    controller.m_WheelEffects[i] = hubs.effects[i];
  }
  controller.m_CentreOfMassOffset = t.centreOfMass;
  controller.m_MaximumSteerAngle = t.maxSteerAngle;
  controller.m_SteerHelper = t.steerHelper;
  controller.m_TractionControl = t.tractionControl;
  controller.m_FullTorqueOverAllWheels = t.torque;
  controller.m_ReverseTorque = t.reverseTorque;
  controller.m_Downforce = t.downforce;
  controller.m_SpeedType = SpeedType::MPH;
  controller.m_Topspeed = t.topSpeed;
  controller.m_SlipLimit = t.slipLimit;
  controller.m_BrakeTorque = t.brakeTorque;
  controller.setEnabled(false);
}

// The engine sound, the stuck check, the lap count and the driver: my input or
// the AI on the circuit. All but the lap count wait for the release.
void addRaceBehaviours(GameObject& root, CarRole role) {
  auto& engineSound = root.addComponent<EngineSound>();
  engineSound.loop = clip(ClipId::EngineLoop);
  engineSound.setEnabled(false);
  root.addComponent<checkIfCarIsMovingScript>().setEnabled(false);
  root.addComponent<AddNumCarGoScript>();  // the car's own lap count
  root.addComponent<CarWatch>();
  if (role == CarRole::MyCar) {
    root.addComponent<UserInputDriver>().setEnabled(false);
  } else {
    root.addComponent<AiDriver>().setEnabled(false);
    root.addComponent<WaypointProgressTracker>().setEnabled(false);
  }
}

}  // namespace

// The root's children are made in the order of their indices (car_templates.h).
GameObject& buildCarTemplate(int modelIndex, CarRole role) {
  const int model = clampCarModel(modelIndex);
  Engine& e = Engine::current();
  const CarShape& s = carShape(model);
  const CarTuning& t = carTuning(model);
  const CarModelMeshes& m = carModelMeshes(model);
  const bool mine = role == CarRole::MyCar;

  GameObject& root = addCarRoot(e, model, t, mine);
  addColliders(e, root, s);
  const WheelHubs hubs = addWheelHubs(e, root, s, t);
  addMounts(e, root, s);
  const VisualBody visual = addVisualBody(e, root, s, m);
  const GameObject& ram = addRamSphere(e, root, s, m);
  const GameObject& finish = addFinishMarker(e, root, s, m, role);
  checkLayout(root, hubs, visual, ram, finish);
  addCarCombat(root, mine, s);  // 8..12: the award objects
  addCrashSound(root);
  addVehicleController(root, t, hubs, visual);
  addRaceBehaviours(root, role);
  return root;
}

CarTemplate carTemplate(int modelIndex, CarRole role) {
  // Both values are captured by copy, so the function can be kept and called long after this
  // returns. Each call builds another car, and the number is clamped then.
  return [modelIndex, role]() -> GameObject& { return buildCarTemplate(modelIndex, role); };
}

CarTemplates carTemplates(CarRole role) {
  CarTemplates templates;
  for (int model = 0; model < kCarModelCount; ++model)
    templates[static_cast<size_t>(model)] = carTemplate(model, role);
  return templates;
}

}  // namespace bl
