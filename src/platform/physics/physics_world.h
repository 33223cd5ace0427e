#pragma once
/// PhysicsWorld: the Bullet simulation of one engine.
///
/// Units: metres, kilograms, seconds, newtons; angles in degrees at interfaces,
/// angular velocities in rad/s. Axes as in transform.h (Y up, +Z forward).
/// The world steps once per engine physics step (0.02 s of scaled time) in
/// simulate(): behaviours' fixedUpdate() has run before it, and trigger and
/// collision hooks are delivered after it in deliverEvents(). Layers are
/// GameObject::layer() (0..31); every pair of layers collides unless switched off
/// with setLayerCollision.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

#include "platform/core/engine_system.h"

namespace bl {

class Engine;
class Rigidbody;
class Collider;
class WheelCollider;
struct RaycastHit;

namespace physics_detail {
struct WorldImpl;
}

class PhysicsWorld : public EngineSystem {
 public:
  /// The world of Engine::current(), or nullptr when physics is not installed.
  static PhysicsWorld* current();
  /// The world installed on `engine`, or nullptr.
  static PhysicsWorld* of(const Engine& engine);
  /// Creates the world for `engine` and registers it as a system (once per engine;
  /// a second call keeps the existing world). Picks up bodies and colliders that
  /// already exist.
  static void install(Engine& engine);
  /// Removes the world of `engine`; its components stay but stop simulating.
  static void uninstall(Engine& engine);

  ~PhysicsWorld() override;

  /// World gravity in m/s², default (0, -9.81, 0).
  glm::vec3 gravity() const;
  void setGravity(glm::vec3 g);
  /// Whether colliders on layers a and b (0..31) touch and trigger each other.
  void setLayerCollision(int a, int b, bool collide);
  /// Sets with which layers `layer` collides (bit n: layer n) in one go; the
  /// other layers' rows follow, so the matrix stays symmetric.
  void setLayerCollisionMask(int layer, uint32_t mask);
  bool layersCollide(int a, int b) const;

  void simulate(float dt) override;
  void deliverEvents() override;

  /// Number of physics steps this world has run.
  uint64_t stepCount() const;
  Engine& engine() const { return engine_; }

  // ---- internals used by the components
  physics_detail::WorldImpl& impl() { return *impl_; }

 private:
  explicit PhysicsWorld(Engine& engine);
  Engine& engine_;
  std::unique_ptr<physics_detail::WorldImpl> impl_;
};

}  // namespace bl
