#pragma once
/// Transform of a scene object.
///
/// Conventions, used everywhere in the game: Y is up, +Z is forward, +X is right
/// (a left-handed frame, as seen by the camera). Lengths in metres ("units"),
/// angles at this interface in degrees. Euler angles are (pitch about X, heading
/// about Y, roll about Z) applied roll first, then pitch, then heading:
/// rotation = Ry(heading) * Rx(pitch) * Rz(roll). A positive heading turns +Z
/// towards +X; a positive pitch tips the nose down. Euler angles read back are
/// in [0, 360).
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bl {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;

  // Local (relative to the parent).
  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  void setLocalPosition(glm::vec3 p);
  void setLocalRotation(glm::quat q);
  void setLocalScale(glm::vec3 s);
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(glm::vec3 degrees);

  // World.
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void setPosition(glm::vec3 p);
  void setRotation(glm::quat q);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(glm::vec3 degrees);
  void setPositionAndRotation(glm::vec3 p, glm::quat q);

  /// Unit axes of the object in world space.
  glm::vec3 forward() const;
  glm::vec3 up() const;
  glm::vec3 right() const;

  glm::mat4 localMatrix() const;
  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const;
  glm::vec3 transformPoint(glm::vec3 local) const;
  glm::vec3 inverseTransformPoint(glm::vec3 world) const;
  /// inverseTransformPoint of `count` points, the object's chain read once:
  /// each result is bit for bit what the single call gives.
  void inverseTransformPoints(const glm::vec3* world, glm::vec3* local, size_t count) const;
  glm::vec3 transformDirection(glm::vec3 local) const;
  glm::vec3 inverseTransformDirection(glm::vec3 world) const;

  void translate(glm::vec3 delta, Space space = Space::Self);
  /// Turns by Euler angles in degrees (same convention as above).
  void rotate(glm::vec3 eulerDegrees, Space space = Space::Self);
  void rotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
  void lookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});

  /// Grows on every change of this transform's local values. Physics compares
  /// it to spot direct moves of a body's object.
  uint32_t changeCount() const { return changeCount_; }

  /// Watching: physics marks the objects of resting scenery so it need not poll
  /// hundreds of them every step. watch() counts this object and its ancestors
  /// once more, unwatch() once less (call it while the hierarchy is the same).
  void watch();
  void unwatch();
  /// Grows whenever a watched transform (one with a watched object at or below
  /// it) changes, is reparented, or its object changes layer.
  static uint64_t watchedChangeSerial() { return watchedSerial_; }

 private:
  friend class GameObject;  // reparenting moves the watch counts along
  void noteChange() {
    ++changeCount_;
    if (watchers_) ++watchedSerial_;
  }
  /// Moves this subtree's watch counts from the old parent chain to the new one.
  void moveWatchers(Transform* oldParent, Transform* newParent);

  GameObject& owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  uint32_t changeCount_ = 0;
  uint32_t watchers_ = 0;  // watched objects at or below this one
  static inline uint64_t watchedSerial_ = 0;
};

/// Euler conversions in the convention above (degrees).
glm::quat quatFromEuler(glm::vec3 degrees);
glm::vec3 eulerFromQuat(glm::quat q);
/// Rotation whose +Z looks along `forward` with +Y as close to `up` as it can.
glm::quat lookRotation(glm::vec3 forward, glm::vec3 up = {0, 1, 0});

}  // namespace bl
