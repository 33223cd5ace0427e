/*
 * Builds the race's camera objects in one pass and returns plain pointers to them; the engine
 * creates the objects. makeRig turns a row of numbers into a following camera, and buildCameraRigs
 * then adds the fixed start camera, the listener and the switcher that is given the four rigs.
 * Offsets are in the followed car's directions, with z forward and y up, so a negative z lies
 * behind.
 */
#include "scenes/cars/camera_rigs.h"

#include "cars/car_camera_rig.h"
#include "cars/sky_rotate_script.h"
#include "combat/combat_common.h"
#include "race/race_layers.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace bl {

namespace {

// Scene-object names as the race scene has always spelled them (reports and
// scene-object lookups know them by these).
constexpr const char* kCameraModeControlObjectName = "CameraModeControll";
constexpr const char* kNormalRigObjectName = "NormallCamera";

struct RigSpec {
  const char* name;
  glm::vec3 offset;
  glm::vec3 lookAt;
  float fov;
  float depth;
  float positionSharpness;
  bool firstPerson;
};

GameObject& makeRig(Engine& e, const RigSpec& r) {
  GameObject& o = e.createObject(r.name);
  o.setTag("MainCamera");
  auto& cam = o.addComponent<Camera>();
  cam.fieldOfView = r.fov;
  cam.depth = r.depth;
  // Anything closer than the near plane is cut away, so the driver's view uses 0.05 to keep car
  // parts close to the eye visible.
  cam.nearClip = r.firstPerson ? 0.05f : 0.3f;
  auto& rig = o.addComponent<CarCameraRig>();
  rig.offset = r.offset;
  rig.lookAt = r.lookAt;
  rig.positionSharpness = r.positionSharpness;
  rig.mountedRigid = r.firstPerson;
  // The lap tracker and the award boxes never push the view about.
  rig.obstacleLayers = ~((1 << kTrackerLayer) | (1 << kAwardLayer));
  // Only the first-person rig changes these three fields; the others keep the component's
  // defaults.
  if (r.firstPerson) {
    rig.mountName = "DriverEye";
    rig.rotationSharpness = 14.0f;
    rig.minDistance = 0.0f;
  }
  return o;
}

}  // namespace

CameraRigs buildCameraRigs(Engine& e, glm::vec3 gridPosition, glm::quat gridRotation) {
  CameraRigs out;
  // The values follow RigSpec's order: name, offset, look-at point, field of view, depth,
  // sharpness, first person. This rig sits 7.2 behind and 3.7 up and looks at a point 7.5 ahead.
  out.normal = &makeRig(e, {kNormalRigObjectName, {0, 3.7f, -7.2f}, {0, 1.0f, 7.5f}, 58, 0, 9.0f, false});
  out.far = &makeRig(e, {"FarCamera", {0, 4.2f, -10.5f}, {0, 1.0f, 5.0f}, 58, 1, 7.0f, false});
  out.firstPerson = &makeRig(e, {"FPCamera", {0, 1.2f, 0.0f}, {0, 1.0f, 12.0f}, 70, 2, 0.0f, true});
  out.close = &makeRig(e, {"CloseCamera", {0, 1.6f, -4.2f}, {0, 0.9f, 3.0f}, 64, 3, 11.0f, false});
  // The rig left on must be the one CurrentCamera names below.
  out.far->setActive(false);
  out.firstPerson->setActive(false);
  out.close->setActive(false);

  // The start camera: ahead of the grid and to the side, looking back at the cars.
  GameObject& first = e.createObject("FirstCamera");
  auto& cam = first.addComponent<Camera>();
  // Above the rigs' depths of 0 to 3, so this view covers whichever of them is on.
  cam.depth = 10.0f;
  cam.fieldOfView = 55.0f;
  // With the grid at the origin and unturned, the eye is at (5, 3.2, 13) and looks at (-2, 0.6,
  // -3): backwards and slightly down over the cars.
  const glm::vec3 eye = gridPosition + gridRotation * glm::vec3(5.0f, 3.2f, 13.0f);
  const glm::vec3 look = gridPosition + gridRotation * glm::vec3(-2.0f, 0.6f, -3.0f);
  first.transform().setPositionAndRotation(eye, lookRotation(glm::normalize(look - eye)));
  out.firstCamera = &first;

  GameObject& ears = e.createObject("CarAudioListener");
  ears.addComponent<AudioListener>();
  // Reuses the following component without a Camera, so this object moves with the car but draws
  // nothing.
  auto& follow = ears.addComponent<CarCameraRig>();
  follow.offset = {0, 1.8f, -3.5f};
  follow.clearance = 0.0f;  // the ears need no clear view
  out.listener = &ears;

  GameObject& control = e.createObject(kCameraModeControlObjectName);
  auto& mode = control.addComponent<CameraModeControl>();
  mode.NormalCamera = out.normal;
  mode.FarCamera = out.far;
  mode.FPCamera = out.firstPerson;
  mode.CloseCamera = out.close;
  mode.CurrentCamera = out.normal;
  control.addComponent<SkyRotateScript>();
  out.modeControl = &mode;
  return out;
}

}  // namespace bl
