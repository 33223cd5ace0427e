/*
 * Keeps a game object and a Bullet rigid body in step: the component half edits one body's state,
 * and the world half builds that body and moves it in and out of the simulation. Changes to mass,
 * centre of mass or kinematic mode mark the shape dirty and, when the body is in a world, lead
 * straight to rebuildBody, which re-reads the pose from the object's transform. Before a step,
 * syncBodies compares transform stamps to find objects moved from outside. Bullet's origin is the
 * centre of mass, so poses shift by that offset when they cross between the two.
 */
#include "rigidbody.h"

#include <algorithm>

#include "collider.h"
#include "physics_internal.h"
#include "platform/core/engine.h"
#include "wheel_collider.h"

namespace bl {

using namespace physics_detail;

namespace {
// Bullet treats mass 0 as immovable, so a dynamic body must stay above it; setMass(0) or a
// negative value ends up here.
constexpr float kMinMass = 1e-4f;

// An empty compound has no usable extents, so inertia then comes from a solid ball: 2/5 · m · r²
// with r = 0.5 gives 0.1 · m.
btVector3 localInertiaFor(BodyState& b, float mass) {
  btVector3 inertia(0, 0, 0);
  if (b.compound->getNumChildShapes() > 0)
    b.compound->calculateLocalInertia(mass, inertia);
  else
    inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a 0.5 m ball, roughly
  return inertia;
}
}  // namespace

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) {
  BodyState& b = *state_;
  b.owner = this;
  b.id = nextPhysicsId();
  b.compound = std::make_unique<btCompoundShape>();
  // With no motion state, Bullet neither reads nor writes the object's transform; poses are copied
  // explicitly in rebuildBody and syncBodies.
  btRigidBody::btRigidBodyConstructionInfo ci(mass_, nullptr, b.compound.get(), btVector3(0.1f, 0.1f, 0.1f));
  ci.m_friction = 0.6f;
  ci.m_restitution = 0.0f;
  b.body = std::make_unique<btRigidBody>(ci);
  b.body->setSleepingThresholds(0.1f, 0.1f);
  // Without this flag, adding the body to the world would overwrite its gravity with the world's,
  // undoing what applyBodyGravity chose.
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.info.kind = ObjectInfo::Kind::Body;
  b.info.body = this;
  b.info.actorId = b.id;
  b.info.solid = false;
  // Leads from a Bullet object back to its component; info lives in the same state as the body, so
  // the pointer holds as long as both do.
  b.body->setUserPointer(&b.info);
}

// Repeats the teardown in case the hook has not run; after the first run the owner is null and the
// second call returns at once.
Rigidbody::~Rigidbody() { onDestroy(); }

// Wheels are adopted before the body enters the world, because rebuildBody and applyBodyGravity
// both decide by whether the wheel list is empty.
void Rigidbody::onEnable() {
  // Adopt wheels below that have no body yet (added before this component).
  for (WheelCollider* w : gameObject().getComponentsInChildren<WheelCollider>()) {
    if (!w->isActiveAndEnabled() || w->state().body) continue;
    WheelState& ws = w->state();
    ws.body = this;
    state_->wheels.push_back(w);
  }
  if (PhysicsWorld* world = PhysicsWorld::of(gameObject().engine())) world->impl().addBody(*this);
}

// Only the world side is undone: attached colliders and wheels stay listed, so enabling again
// finds them.
void Rigidbody::onDisable() {
  if (state_->world) state_->world->removeBody(*this);
}

void Rigidbody::onDestroy() {
  BodyState& b = *state_;
  if (b.owner == nullptr) return;  // already torn down
  if (b.world) b.world->removeBody(*this);
  b.owner = nullptr;
  // Colliders fall back to the next body up, or become scenery.
  std::vector<Collider*> orphans = b.colliders;
  for (Collider* c : orphans) {
    ColliderState& cs = c->state();
    // Read before the removal, since the same world is needed again to re-add the collider.
    WorldImpl* w = cs.world;
    if (w) w->removeCollider(*c);
    cs.body = nullptr;
    if (w && c->isActiveAndEnabled()) w->addCollider(*c);
  }
  b.colliders.clear();
  for (WheelCollider* w : b.wheels) w->state().body = nullptr;
  b.wheels.clear();
}

void Rigidbody::setMass(float kg) {
  mass_ = std::max(kg, kMinMass);
  // Inertia depends on mass, so the body is rebuilt; outside a world the dirty flag waits until
  // addBody does it.
  state_->shapeDirty = true;
  if (state_->world) state_->world->rebuildBody(*state_);
}

glm::vec3 Rigidbody::velocity() const { return toGlm(state_->body->getLinearVelocity()); }

void Rigidbody::setVelocity(glm::vec3 v) {
  state_->body->setLinearVelocity(toBt(v));
  // Bullet does not integrate a sleeping body, so a new velocity would have no effect without
  // waking it.
  state_->body->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const { return toGlm(state_->body->getAngularVelocity()); }

void Rigidbody::setAngularVelocity(glm::vec3 w) {
  state_->body->setAngularVelocity(toBt(w));
  state_->body->activate(true);
}

// Outside a world only the wish is stored; the rebuild in addBody applies it.
void Rigidbody::setUseGravity(bool on) {
  useGravity_ = on;
  if (state_->world) state_->world->applyBodyGravity(*state_);
}

void Rigidbody::setKinematic(bool on) {
  if (on == isKinematic_) return;
  isKinematic_ = on;
  state_->shapeDirty = true;
  if (state_->world) state_->world->rebuildBody(*state_);
}

// Pose is read before the offset changes, because position() subtracts the current one. For an
// unrotated object at the origin and a new centre of (0, -0.5, 0), the Bullet body moves to (0,
// -0.5, 0) and position() still gives the origin.
void Rigidbody::setCenterOfMass(glm::vec3 local) {
  glm::vec3 pos = position();
  glm::quat rot = rotation();
  centerOfMass_ = local;
  // Keep the object where it is: only the point the body turns about moves.
  btTransform t(toBt(rot), toBt(pos + rot * local));
  state_->body->setWorldTransform(t);
  state_->body->setInterpolationWorldTransform(t);
  state_->shapeDirty = true;
  if (state_->world) state_->world->rebuildBody(*state_);
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
  if (!state_->world) return position() + rotation() * centerOfMass_;
  return toGlm(state_->body->getCenterOfMassPosition());
}

// Undoes the centre-of-mass shift: a body at (0, 2, 0) without rotation and with centre (0, 0.5,
// 0) puts the object at (0, 1.5, 0).
glm::vec3 Rigidbody::position() const {
  // Out of the simulation the object is the truth.
  if (!state_->world) return gameObject().transform().position();
  const btTransform& t = state_->body->getWorldTransform();
  return toGlm(t.getOrigin()) - toGlm(t.getRotation()) * centerOfMass_;
}

glm::quat Rigidbody::rotation() const {
  if (!state_->world) return gameObject().transform().rotation();
  return toGlm(state_->body->getWorldTransform().getRotation());
}

// The mass-free modes multiply by mass so that Bullet's division cancels it: at 2 kg, a
// VelocityChange of 5 m/s becomes an impulse of 10 N·s. Kinematic bodies ignore the call.
void Rigidbody::addForce(glm::vec3 force, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody& b = *state_->body;
  b.activate(true);
  switch (mode) {
    case ForceMode::Force: b.applyCentralForce(toBt(force)); break;
    case ForceMode::Acceleration: b.applyCentralForce(toBt(force * mass_)); break;
    case ForceMode::Impulse: b.applyCentralImpulse(toBt(force)); break;
    case ForceMode::VelocityChange: b.applyCentralImpulse(toBt(force * mass_)); break;
  }
}

void Rigidbody::addRelativeForce(glm::vec3 localForce, ForceMode mode) {
  addForce(rotation() * localForce, mode);
}

void Rigidbody::addForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody& b = *state_->body;
  b.activate(true);
  // Bullet wants the lever arm from the centre of mass in world axes; 10 N upward at 2 m along X
  // gives a torque of 20 N·m about Z.
  btVector3 rel = toBt(worldPoint) - b.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: b.applyForce(toBt(force), rel); break;
    case ForceMode::Acceleration: b.applyForce(toBt(force * mass_), rel); break;
    case ForceMode::Impulse: b.applyImpulse(toBt(force), rel); break;
    case ForceMode::VelocityChange: b.applyImpulse(toBt(force * mass_), rel); break;
  }
}

void Rigidbody::addTorque(glm::vec3 torque, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody& b = *state_->body;
  b.activate(true);
  btVector3 t = toBt(torque);
  switch (mode) {
    case ForceMode::Force: b.applyTorque(t); break;
    case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
    case ForceMode::Acceleration: {
      // Mass-free: turn the angular acceleration into a torque through the inertia.
      btMatrix3x3 inv = b.getInvInertiaTensorWorld();
      // With an inverse inertia of 0.5 on an axis, 4 rad/s² needs a torque of 8 N·m. A singular
      // inverse tensor has no inertia to recover, so the request is dropped.
      if (inv.determinant() != 0) b.applyTorque(inv.inverse() * t);
      break;
    }
    case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + t); break;
  }
}

void Rigidbody::addRelativeTorque(glm::vec3 localTorque, ForceMode mode) {
  addTorque(rotation() * localTorque, mode);
}

// Linear velocity plus spin cross arm: 2 rad/s about Y at 3 m along X adds 6 m/s along -Z.
glm::vec3 Rigidbody::pointVelocity(glm::vec3 worldPoint) const {
  const btRigidBody& b = *state_->body;
  return toGlm(b.getVelocityInLocalPoint(toBt(worldPoint) - b.getCenterOfMassPosition()));
}

// Does not wake the body, so one at rest can stay asleep.
void Rigidbody::stop() {
  state_->body->setLinearVelocity(btVector3(0, 0, 0));
  state_->body->setAngularVelocity(btVector3(0, 0, 0));
}

// ---------------------------------------------------------------- world side

namespace physics_detail {

// Leaving and re-entering gives the body a fresh broadphase proxy, so its cached pairs are dropped
// and filtering is decided anew.
void refreshBodyInWorld(BodyState& b) {
  if (!b.world) return;
  b.world->world.removeRigidBody(b.body.get());
  b.world->world.addRigidBody(b.body.get());
}

// Bullet stores gravity as a force computed from the current mass, so this must run again after a
// mass change; rebuildBody calls it once the mass is set.
void WorldImpl::applyBodyGravity(BodyState& b) {
  // Wheeled bodies get gravity inside the wheel solve, so the tyres can hold it.
  bool bullet = b.owner->useGravity() && b.wheels.empty();
  b.body->setGravity(bullet ? toBt(gravity) : btVector3(0, 0, 0));
}

void WorldImpl::addBody(Rigidbody& rb) {
  BodyState& b = rb.state();
  if (b.world) return;
  b.world = this;
  bodies.push_back(&b);
  // Colliders below that became scenery before this body existed join it now.
  for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>()) {
    if (!c->isActiveAndEnabled() || c->attachedRigidbody() == &rb) continue;
    // A collider belongs to the nearest body above it, so those under a nested Rigidbody are left
    // to that one.
    if (c->gameObject().getComponentInParent<Rigidbody>() != &rb) continue;
    removeCollider(*c);
    addCollider(*c);
  }
  // Triggers already attached get their own objects.
  for (Collider* c : std::vector<Collider*>(b.colliders)) {
    if (!c->isTrigger()) continue;
    removeCollider(*c);
    addCollider(*c);
  }
  // Forces can be added while the body is outside a world; clearing them keeps them from firing
  // all at once in the first step.
  b.body->clearForces();
  b.shapeDirty = true;
  rebuildBody(b);
}

// Ends the body's and its colliders' recorded pairs and takes separate collision objects out too.
// The lists of colliders and wheels remain for a later addBody.
void WorldImpl::removeBody(Rigidbody& rb) {
  BodyState& b = rb.state();
  if (b.world != this) return;
  world.removeRigidBody(b.body.get());
  bodies.erase(std::remove(bodies.begin(), bodies.end(), &b), bodies.end());
  forgetPairs(b.id);
  for (Collider* c : b.colliders) {
    ColliderState& cs = c->state();
    forgetPairs(c->colliderId());
    if (cs.inWorld) {
      world.removeCollisionObject(cs.object.get());
      removeOwnObject(cs);
      cs.inWorld = false;
    }
  }
  for (WheelCollider* w : b.wheels) w->state().grounded = false;
  b.world = nullptr;
}

// Takes the body out while shape, mass and flags change, because Bullet picks the collision group
// on adding, from whether the body is static or kinematic. Velocity is not handled here;
// syncBodies carries it over.
void WorldImpl::rebuildBody(BodyState& b) {
  Rigidbody& rb = *b.owner;
  GameObject& go = rb.gameObject();
  bool inWorld = b.body->isInWorld();
  if (inWorld) world.removeRigidBody(b.body.get());

  // Children shapes in the body's frame, shifted so the centre of mass is the origin.
  while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(0);
  b.solidChildren.clear();
  // Collects the layers of the object and its solid colliders: layers 0 and 3 give 1 | 8 = 9.
  // syncBodies recomputes it to notice a layer change.
  uint32_t bits = 1u << go.layer();
  for (Collider* c : b.colliders) {
    if (c->isTrigger() || !c->isActiveAndEnabled()) continue;
    ColliderState& cs = c->state();
    buildShape(*c, !rb.isKinematic());
    if (!cs.shape) continue;
    btTransform pose = colliderPose(*c, &go.transform());
    // A collider at (0, 1, 0) with the centre of mass at (0, 0.25, 0) becomes a child at (0, 0.75,
    // 0).
    pose.setOrigin(pose.getOrigin() - toBt(rb.centerOfMass()));
    b.compound->addChildShape(pose, cs.shape.get());
    b.solidChildren.push_back(c);
    bits |= 1u << c->gameObject().layer();
    // Stamp of the chain from collider to body; a different value in syncBodies means the child
    // moved and the compound is stale.
    cs.lastStamp = chainStamp(c->gameObject(), &go);
  }
  b.builtScale = go.transform().lossyScale();
  b.compound->recalculateLocalAabb();
  b.info.solid = !b.solidChildren.empty();
  b.info.layer = go.layer();
  b.info.layerBits = bits;

  int flags = b.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT);
  if (rb.isKinematic()) {
    b.body->setMassProps(0, btVector3(0, 0, 0));
    // Written after setMassProps, because a zero mass makes Bullet mark the body static and these
    // flags replace that.
    b.body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.body->setActivationState(DISABLE_DEACTIVATION);
  } else {
    b.body->setCollisionFlags(flags);
    b.body->setMassProps(rb.mass(), localInertiaFor(b, rb.mass()));
    b.body->setActivationState(b.wheels.empty() ? ACTIVE_TAG : DISABLE_DEACTIVATION);
  }
  b.body->updateInertiaTensor();
  b.body->setCollisionShape(b.compound.get());

  // Pose from the object (its transform is the truth before the first step).
  glm::quat rot = go.transform().rotation();
  btTransform t(toBt(rot), toBt(go.transform().position() + rot * rb.centerOfMass()));
  b.body->setWorldTransform(t);
  b.body->setInterpolationWorldTransform(t);
  b.lastStamp = chainStamp(go);

  if (b.world) {
    world.addRigidBody(b.body.get());
    applyBodyGravity(b);
  }
  b.shapeDirty = false;
}

void WorldImpl::syncBodies(float /*dt*/) {
  // Runs over a copy of the list. A body needing a rebuild gets its pose from there; otherwise
  // only an object whose stamp changed is copied to Bullet, leaving simulated poses alone.
  for (BodyState* b : std::vector<BodyState*>(bodies)) {
    // A child collider moved relative to the body: its compound must follow.
    if (!b->shapeDirty) {
      GameObject& go = b->owner->gameObject();
      uint32_t bits = 1u << go.layer();
      for (Collider* c : b->solidChildren) {
        bits |= 1u << c->gameObject().layer();
        if (chainStamp(c->gameObject(), &go) != c->state().lastStamp) b->shapeDirty = true;
      }
      if (bits != b->info.layerBits) b->shapeDirty = true;  // a layer changed
      if (go.transform().lossyScale() != b->builtScale) b->shapeDirty = true;
    }
    if (b->shapeDirty) {
      // Saved and restored around the rebuild, so changing a shape or layer in flight does not
      // disturb the motion.
      btVector3 v = b->body->getLinearVelocity(), w = b->body->getAngularVelocity();
      rebuildBody(*b);
      b->body->setLinearVelocity(v);
      b->body->setAngularVelocity(w);
      continue;
    }
    GameObject& go = b->owner->gameObject();
    uint64_t stamp = chainStamp(go);
    if (stamp == b->lastStamp) continue;
    // Moved directly (teleport, stuck recovery): the body jumps, its velocity stays.
    Rigidbody& rb = *b->owner;
    glm::quat rot = go.transform().rotation();
    btTransform t(toBt(rot), toBt(go.transform().position() + rot * rb.centerOfMass()));
    b->body->setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from the gap between interpolation and world
    // transforms, so the old one must stay: 0.1 m in a 0.02 s step reads as 5 m/s. A dynamic body
    // gets both, so a teleport leaves no gap.
    if (!rb.isKinematic()) b->body->setInterpolationWorldTransform(t);
    b->body->activate(true);
    // Refreshes the broadphase box at once, so the body is found at its new place before the next
    // step.
    world.updateSingleAabb(b->body.get());
    b->lastStamp = stamp;
  }
}

}  // namespace physics_detail
}  // namespace bl
