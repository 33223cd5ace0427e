#pragma once
/// Colliders: the shapes of bodies, static scenery and trigger volumes.
///
/// Units: metres in the object's own space; the object's scale applies (boxes per
/// axis, sphere radius by the largest axis, capsule radius by the largest of the
/// two cross axes). A collider belongs to the nearest Rigidbody on its object or
/// an ancestor (a compound shape); with none it is static. Its layer is its
/// object's layer (0..31). A trigger touches nothing but reports enter events to
/// the onTriggerEnter hooks of both sides (see behaviour.h). Switching a collider
/// off, or deactivating its object, takes it out of the world until it is live
/// again.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/core/component.h"

namespace bl {

class Rigidbody;

namespace physics_detail {
struct ColliderState;
}

class Collider : public Component {
 public:
  ~Collider() override;

  /// A trigger reports overlaps and touches nothing.
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool on);
  /// The body this collider is part of, or nullptr when static.
  Rigidbody* attachedRigidbody() const;
  /// Unique for the program run; stable while the collider lives.
  uint64_t colliderId() const { return id_; }
  /// A part of a body that never touches static solid scenery (a core inside
  /// the hull): it skips those contact tests but still meets triggers and other
  /// bodies. Read when contacts are tested; set it before the body moves.
  bool sceneryContacts() const { return sceneryContacts_; }
  void setSceneryContacts(bool on) { sceneryContacts_ = on; }

  // ---- internals
  physics_detail::ColliderState& state() { return *state_; }
  /// Rebuilds the Bullet shape after a size change.
  void shapeChanged();

 protected:
  Collider();
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  bool isTrigger_ = false;
  bool sceneryContacts_ = true;
  uint64_t id_;
  std::unique_ptr<physics_detail::ColliderState> state_;
};

/// Axis-aligned box in the object's space.
class BoxCollider : public Collider {
 public:
  explicit BoxCollider(glm::vec3 center = glm::vec3(0.0f), glm::vec3 size = glm::vec3(1.0f))
      : center_(center), size_(size) {}
  /// Box centre in the object's space, m.
  glm::vec3 center() const { return center_; }
  /// Full edge lengths, m.
  glm::vec3 size() const { return size_; }
  /// Moves the box within its object (rebuilds the shape).
  void setCenter(glm::vec3 c) {
    center_ = c;
    shapeChanged();
  }
  /// Resizes the box (rebuilds the shape).
  void setSize(glm::vec3 s) {
    size_ = s;
    shapeChanged();
  }

 private:
  glm::vec3 center_;
  glm::vec3 size_;
};

class SphereCollider : public Collider {
 public:
  explicit SphereCollider(glm::vec3 center = glm::vec3(0.0f), float radius = 0.5f)
      : center_(center), radius_(radius) {}
  /// Sphere centre in the object's space, m.
  glm::vec3 center() const { return center_; }
  /// m, before the object's scale.
  float radius() const { return radius_; }
  /// Moves the sphere within its object (rebuilds the shape).
  void setCenter(glm::vec3 c) {
    center_ = c;
    shapeChanged();
  }
  /// Resizes the sphere (rebuilds the shape).
  void setRadius(float r) {
    radius_ = r;
    shapeChanged();
  }

 private:
  glm::vec3 center_;
  float radius_;
};

/// Capsule along an axis of the object: 0 = X, 1 = Y, 2 = Z.
class CapsuleCollider : public Collider {
 public:
  explicit CapsuleCollider(glm::vec3 center = glm::vec3(0.0f), float radius = 0.5f, float height = 2.0f,
                           int axis = 1)
      : center_(center), radius_(radius), height_(height), axis_(axis < 0 || axis > 2 ? 1 : axis) {}
  /// Capsule centre in the object's space, m.
  glm::vec3 center() const { return center_; }
  /// m, before the object's scale.
  float radius() const { return radius_; }
  /// Total length including both caps, m (at least 2 × radius).
  float height() const { return height_; }
  /// 0 = X, 1 = Y, 2 = Z.
  int axis() const { return axis_; }

 private:
  glm::vec3 center_;
  float radius_;
  float height_;
  int axis_;
};

/// Triangle mesh (static scenery: tracks, terrain, walls) or its convex hull
/// (usable on moving bodies). Positions in the object's space; three indices a
/// triangle. A non-convex mesh on a dynamic body collides as its convex hull.
class MeshCollider : public Collider {
 public:
  MeshCollider(std::vector<glm::vec3> positions, std::vector<uint32_t> indices, bool convex = false)
      : positions_(std::move(positions)), indices_(std::move(indices)), convex_(convex) {}
  /// Vertex positions in the object's space, m.
  const std::vector<glm::vec3>& positions() const { return positions_; }
  /// Three a triangle; triangles with an index out of range are skipped with a warning.
  const std::vector<uint32_t>& indices() const { return indices_; }
  /// True: collide as the convex hull of the positions.
  bool convex() const { return convex_; }

 private:
  std::vector<glm::vec3> positions_;
  std::vector<uint32_t> indices_;
  bool convex_;
};

}  // namespace bl
