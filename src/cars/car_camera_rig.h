#pragma once
/// CarCameraRig: moves a camera rig after a car every frame.
///
/// The rig sits at `offset` and looks at `lookAt`, both in the car's heading
/// frame (the car's yaw only, so a car that pitches, rolls or flips does not
/// throw the view about). Position and look direction follow with exponential
/// smoothing (frame-rate independent), which also hides the 50 Hz physics
/// cadence under a 60 Hz frame. A jump of the car (placement, stuck recovery)
/// or the rig being switched on snaps the rig into place.
///
/// A chase rig never enters a car or the scenery: a sphere as big as the
/// camera's near plane is swept from a pivot inside the car up to the rig's
/// height and from there out to where the rig wants to be, and the rig stops
/// where the sphere first touches another car, a wall, a bridge or the ground
/// (it comes in at once and goes back out with the smoothing). Rising first
/// keeps a car close behind, lower than the view, from pulling the view in.
/// A headless run draws nothing: there the rig keeps still.
#include <glm/glm.hpp>
#include <limits>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class CarCameraRig : public Behaviour {
 public:
  Ref<GameObject> target;               ///< the car; found by targetTag while unset
  const char* targetTag = "MyCarTag";   ///< tag looked up while target is unset
  glm::vec3 offset{0.0f, 2.6f, -6.5f};  ///< metres, car heading frame
  glm::vec3 lookAt{0.0f, 1.0f, 3.0f};   ///< metres, car heading frame
  float positionSharpness = 8.0f;       ///< 1/s; higher follows tighter
  float rotationSharpness = 10.0f;      ///< 1/s
  float headingSharpness = 6.0f;        ///< 1/s; how fast the rig swings round
  float minDistance = 2.0f;             ///< metres kept from the car's origin
  float snapDistance = 25.0f;           ///< metres; a car jump farther than this snaps
  bool mountedRigid = false;            ///< first person: position locked to the car
  float clearance = 0.5f;               ///< metres kept from other cars and scenery (0: none)
  float pivotHeight = 1.2f;             ///< metres over the car's origin the view is cleared from
  int obstacleLayers = -1;              ///< layers that stop the rig (triggers never do)
  /// Child of the car (found by name) whose place replaces `offset`: the driver's
  /// eye differs per model. Empty: use offset.
  std::string mountName;

  /// Puts the rig at its resting pose behind the car at once.
  void snap();

 protected:
  void onEnable() override;
  void update() override;

 private:
  GameObject* resolveTarget();
  /// Where the rig wants to be and the point it wants to look at (world metres)
  /// for the car seen at `heading` degrees.
  struct Aim {
    glm::vec3 position;
    glm::vec3 lookPoint;
  };
  Aim desiredAim(const GameObject& car, float heading) const;
  /// `wanted` pulled in (or lifted) so the camera stays clear of everything
  /// but the car it follows.
  glm::vec3 clearOfObstacles(const GameObject& car, glm::vec3 wanted) const;

  /// 1 - e^(-sharpness * dt), kept for the last sharpness (1/s) and dt (s) asked:
  /// frames of one length repeat them, and a new pair is computed afresh.
  struct Smoothing {
    float sharpness = std::numeric_limits<float>::quiet_NaN();  // NaN: nothing kept yet
    float dt = std::numeric_limits<float>::quiet_NaN();
    float factor = 0.0f;
    float of(float sharpness, float dt);
  };
  Smoothing headingSmoothing_, positionSmoothing_, rotationSmoothing_;

  float heading_ = 0.0f;  // smoothed car heading, degrees
  glm::vec3 mountOffset() const;
  glm::vec3 lastCarPos_{0.0f};
  bool placed_ = false;
};

/// Heading (degrees) of a forward vector projected on the ground plane.
float headingOf(glm::vec3 forward, float fallback);

}  // namespace bl
