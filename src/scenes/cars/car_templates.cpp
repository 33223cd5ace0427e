#include "scenes/cars/car_templates.h"

#include <array>
#include <memory>
#include <string>

#include "cars/car_dressing.h"
#include "cars/check_if_car_is_moving_script.h"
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

std::shared_ptr<Material> ramMaterial() {
  static std::shared_ptr<Material> m = [] {
    auto l = makeMaterial(glm::vec4(1.0f), "RamSphere");
    l->transparent = true;
    l->emissive = {0.1f, 0.25f, 0.35f};
    return l;
  }();
  return m;
}
std::shared_ptr<Material> markerMaterial(CarRole role) {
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

const char* kWheelNames[4] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};

}  // namespace

GameObject& buildCarTemplate(int modelIndex, CarRole role) {
  const int model = clampCarModel(modelIndex);
  Engine& e = Engine::current();
  const CarShape& s = carShape(model);
  const CarTuning& t = carTuning(model);
  const CarModelMeshes& m = carModelMeshes(model);
  const bool mine = role == CarRole::MyCar;

  GameObject& root = e.createObject(std::string(mine ? "MyCar_" : "EnemyCar_") + carModel(model).name);
  root.setTag(mine ? "MyCarTag" : "Player");

  auto& body = root.addComponent<Rigidbody>();
  body.setMass(t.mass);
  body.setAngularDrag(0.05f);
  body.setCenterOfMass(t.centreOfMass);

  // 0: compound collider boxes.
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

  // 1: wheel hubs, each a physics wheel with its skid sound.
  GameObject& hubs = child(e, root, "WheelsHubs");
  std::array<WheelCollider*, 4> wheels{};
  std::array<WheelEffects*, 4> effects{};
  for (int i = 0; i < carlayout::kWheelCount; ++i) {
    const float x = (i % 2 == 0 ? -1.0f : 1.0f) * s.trackHalf;
    const float z = i < 2 ? s.frontAxleZ : s.rearAxleZ;
    const float mountY = s.wheelRadius + t.suspensionDistance * 0.5f;
    GameObject& hub = child(e, hubs, std::string("WheelHub") + kWheelNames[i], {x, mountY, z});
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
    wheels[static_cast<size_t>(i)] = &w;
    effects[static_cast<size_t>(i)] = &fx;
  }

  // 2..4: camera mount and anchors for effects and sounds.
  GameObject& mounts = child(e, root, "CameraMounts");
  child(e, mounts, "DriverEye", s.driverEye);
  child(e, root, "Effects", {0, 0.5f, s.tailZ});
  child(e, root, "Sounds", {0, 0.6f, 0});

  // 5: the visual body.
  GameObject& visual = child(e, root, "Body");
  for (int i = 0; i < kBodyPartCount; ++i) {
    GameObject& part = child(e, visual, "Part" + std::to_string(i));
    draw(part, m.parts[static_cast<size_t>(i)], i == kLampPart ? carLampMaterial() : carPaintMaterial(),
         i != kLampPart);
  }
  std::array<Ref<GameObject>, carlayout::kWheelCount> wheelMeshes;
  for (int i = 0; i < carlayout::kWheelCount; ++i) {
    const float x = (i % 2 == 0 ? -1.0f : 1.0f) * s.trackHalf;
    const float z = i < 2 ? s.frontAxleZ : s.rearAxleZ;
    GameObject& wheel = child(e, visual, std::string("Wheel") + kWheelNames[i], {x, s.wheelRadius, z});
    for (int v = 0; v < carlayout::kTireVariants; ++v) {
      GameObject& tire = child(e, wheel, "Tire" + std::to_string(v));
      MeshRenderer& r = draw(tire, m.tires[i % 2][static_cast<size_t>(v)], carPaintMaterial(), true);
      r.farMesh = m.farTires[i % 2][static_cast<size_t>(v)];
      r.farFrom = kFarTireFrom;
      tire.setActive(v == 0);
    }
    wheelMeshes[static_cast<size_t>(i)] = wheel;
  }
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

  // 6: the ramming sphere, switched on by its award.
  GameObject& ram = child(e, root, "RamSphere", {0, 0.7f, 0.2f});
  const float ramRadius = (s.noseZ - s.tailZ) * 0.55f;
  ram.transform().setLocalScale(glm::vec3(ramRadius));
  auto& ramCollider = ram.addComponent<SphereCollider>(glm::vec3(0.0f), 1.0f);
  ramCollider.setTrigger(true);
  draw(ram, m.ramSphere, ramMaterial(), false);
  ram.setActive(false);

  // 7 / 0 / 0: a marker over the car, hidden when the race ends.
  GameObject& finish = child(e, root, "FinishHidden");
  GameObject& markerRoot = child(e, finish, "Marker", {0, s.roofY + 0.9f, 0});
  draw(child(e, markerRoot, "Arrow"), m.marker, markerMaterial(role), false);

  BL_CHECK(root.child(carlayout::kWheelHubs) == &hubs && root.child(carlayout::kVisualBody) == &visual &&
               root.child(carlayout::kRamSphere) == &ram && root.child(carlayout::kFinishHidden) == &finish &&
               visual.child(carlayout::kFirstWheel) == wheelMeshes[0].get() &&
               visual.child(carlayout::kAttachments) == &holder &&
               holder.child(carlayout::kLights) == &lights && holder.child(carlayout::kBullbars) == &bullbars &&
               holder.child(carlayout::kExtra) == &extra,
           "the car template keeps the layout of cars/car_layout.h");

  // 8..12: the award objects (first audio source: the nitro whoosh).
  addCarCombat(root, mine, s);

  // The crash sound sits on the body object itself (muted with race sound off);
  // it is the root's second audio source.
  auto& crash = root.addComponent<AudioSource>(clip(ClipId::Crash), false, false);
  crash.setSpatialBlend(1.0f);

  auto& controller = root.addComponent<VehicleController>();
  controller.m_CarDriveType = t.drive;
  for (size_t i = 0; i < 4; ++i) {
    controller.m_WheelColliders[i] = wheels[i];
    controller.m_WheelMeshes[i] = wheelMeshes[i];
    controller.m_WheelEffects[i] = effects[i];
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

  auto& engineSound = root.addComponent<EngineSound>();
  engineSound.loop = clip(ClipId::EngineLoop);
  engineSound.setEnabled(false);
  root.addComponent<checkIfCarIsMovingScript>().setEnabled(false);
  root.addComponent<AddNumCarGoScript>();  // the car's own lap count
  if (mine) {
    root.addComponent<UserInputDriver>().setEnabled(false);
  } else {
    root.addComponent<AiDriver>().setEnabled(false);
    root.addComponent<WaypointProgressTracker>().setEnabled(false);
  }
  return root;
}

CarTemplate carTemplate(int modelIndex, CarRole role) {
  return [modelIndex, role]() -> GameObject& { return buildCarTemplate(modelIndex, role); };
}

CarTemplates carTemplates(CarRole role) {
  CarTemplates templates;
  for (int model = 0; model < kCarModelCount; ++model) templates[static_cast<size_t>(model)] = carTemplate(model, role);
  return templates;
}

}  // namespace bl
