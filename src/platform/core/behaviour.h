#pragma once
/// Behaviour: game logic attached to a scene object.
///
/// Lifecycle (as built, and relied on by the game):
/// - Creation step start(): once, the first time the behaviour is enabled while its
///   object is active in the hierarchy. It does not run at once: it runs at the
///   beginning of the next physics-step pass or frame-step pass, whichever comes
///   first, so everything built in the same frame (a whole scene) exists and is
///   wired before any creation step runs. Creation steps run in the order the
///   behaviours became due. If the behaviour is switched off again before then, it
///   waits for its next enabling.
/// - fixedUpdate(): every physics step (0.02 s of scaled game time), after start().
/// - update(): every frame, after start().
/// - onTriggerEnter()/onCollisionEnter(): after each physics step, for the
///   behaviours of the collider's own object and of the object that carries its
///   rigid body, on both sides.
/// Switching a behaviour off stops only start/update/fixedUpdate; its trigger and
/// collision hooks, its timed sequences and direct calls from other behaviours go
/// on. Deactivating or removing its object ends its timed sequences.
#include <glm/glm.hpp>
#include <vector>

#include "component.h"
#include "sequence.h"

namespace bl {

/// What a trigger hook learns about the other side.
struct TriggerContact {
  GameObject* other = nullptr;         ///< object of the other collider
  Component* otherCollider = nullptr;  ///< the other collider itself
  GameObject* otherBody = nullptr;     ///< object carrying the other side's rigid body, if any
};

/// What a collision hook learns about the other side.
struct CollisionContact {
  GameObject* other = nullptr;  ///< object carrying the other rigid body (or the collider)
  Component* otherCollider = nullptr;
  glm::vec3 point{0.0f};             ///< world contact point
  glm::vec3 normal{0.0f};            ///< world normal, pointing from the other side to this one
  glm::vec3 relativeVelocity{0.0f};  ///< m/s
};

class Behaviour : public Component {
 public:
  bool started() const { return started_; }

  virtual void onTriggerEnter(const TriggerContact&) {}
  virtual void onCollisionEnter(const CollisionContact&) {}

  /// Starts a timed sequence owned by this behaviour; it runs at once up to its
  /// first wait. Returns 0 (and does not run it) when the object is not active.
  SequenceId startSequence(Sequence sequence);
  void stopSequence(SequenceId id);
  void stopAllSequences();
  /// Number of this behaviour's sequences still running.
  int runningSequenceCount() const;

 protected:
  Behaviour() = default;
  ~Behaviour() override;
  virtual void start() {}
  // The defaults do nothing but note that there is nothing to do, so the engine
  // stops calling them: an override must not call these.
  virtual void update() { noUpdate_ = true; }
  virtual void fixedUpdate() { noFixedUpdate_ = true; }

 private:
  friend class Engine;
  bool noUpdate_ = false, noFixedUpdate_ = false;  // the class keeps the default
  bool started_ = false;
  bool startQueued_ = false;
  bool registered_ = false;
};

}  // namespace bl
