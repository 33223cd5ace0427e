#pragma once
// Bullet-side state of the physics components. Private to bl_physics: the game
// never sees Bullet types.
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/handle.h"
#include "platform/physics/island_world.h"
#include "platform/physics/kept_triangles.h"
#include "platform/physics/mesh_tree.h"
#include "platform/physics/scenery_collision.h"
#include "physics_world.h"

namespace bl {
class Collider;
class Rigidbody;
class WheelCollider;
class GameObject;
class Transform;
class Behaviour;
}  // namespace bl

namespace bl::physics_detail {

struct WorldImpl;

inline btVector3 toBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

/// Sum of the change counters of an object and its ancestors: moves whenever any
/// local pose on the chain changes, so it spots moves of parents too.
uint64_t chainStamp(const GameObject& object);
/// Same, from `object` up to but not including `stop` (a body's own object, whose
/// pose physics writes every step).
uint64_t chainStamp(const GameObject& object, const GameObject* stop);

/// What a Bullet collision object stands for (its user pointer).
struct ObjectInfo {
  enum class Kind { Body, Static, Trigger };
  Kind kind = Kind::Static;
  Rigidbody* body = nullptr;     // owning body (Body kind, or a trigger riding on a body)
  Collider* collider = nullptr;  // Static / Trigger kinds
  uint64_t actorId = 0;          // body id or collider id: identifies one side of a contact
  bool solid = true;             // false for triggers and bodies with no solid shape
  int layer = 0;                 // broadphase layer (a body's: union handled via mask)
  uint32_t layerBits = 1;        // layers present (a compound may mix layers)
};

struct BodyState {
  Rigidbody* owner = nullptr;
  WorldImpl* world = nullptr;  // non-null while in the simulation
  uint64_t id = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  ObjectInfo info;
  std::vector<Collider*> colliders;      // attached colliders (solid and triggers)
  std::vector<Collider*> solidChildren;  // compound child index -> collider
  std::vector<WheelCollider*> wheels;    // attached wheels
  bool shapeDirty = true;
  uint64_t lastStamp = ~0ull;
  glm::vec3 builtScale{1.0f};       // the object's scale the compound was built for
  glm::vec3 preStepVelocity{0.0f};  // what contacts report as the impact speed
};

struct ColliderState {
  Collider* owner = nullptr;
  WorldImpl* world = nullptr;  // set while registered
  Rigidbody* body = nullptr;   // attached body, or null when static
  MeshTree meshTree;           // a track mesh's tree, lent to `shape` (which goes first)
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionShape> childShape;  // e.g. the shape a scaled mesh wraps
  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::shared_ptr<const MeshTriangles> meshTriangles;  // the mesh shape's, read at first need
  std::unique_ptr<btCollisionObject> object;           // own object: statics and triggers
  ObjectInfo info;
  btTransform localPose;  // shape pose in the collider object's frame (centre)
  glm::vec3 builtScale{0.0f};
  bool inWorld = false;  // own object added to the Bullet world
  bool watched = false;  // its object's transform is watched (resting scenery)
  uint64_t lastStamp = ~0ull;
};

/// Triangles of one track mesh inside a box round a car's wheel rays, quantized
/// like the mesh tree's own queries. Reused while the rays stay inside the box;
/// a mesh taken out, re-added or rebuilt gets a new broadphase proxy id (and a
/// rebuilt one a new tree), so it is gathered again.
struct WheelMeshCache {
  const btCollisionObject* object = nullptr;
  int proxyId = -1;
  KeptTriangles kept;
  uint64_t lastUsedStep = 0;
};

/// The static objects near a car's wheel rays, kept while no watched scenery
/// changed (Transform::watchedChangeSerial) and the rays stay inside `lo..hi`.
struct WheelStaticSet {
  uint64_t serial = ~0ull;
  btVector3 lo{0, 0, 0}, hi{0, 0, 0};             // world box the set answers for
  std::vector<const btCollisionObject*> objects;  // broadphase order at gathering
};

struct WheelState {
  WheelCollider* owner = nullptr;
  Rigidbody* body = nullptr;
  bool grounded = false;
  glm::vec3 point{0.0f}, normal{0.0f};
  float hitDistance = 0.0f;  // ray length to the ground, m
  float load = 0.0f;         // N
  float forwardSlip = 0.0f, sidewaysSlip = 0.0f;
  float omega = 0.0f;  // rad/s
  float rollDegrees = 0.0f;
  Ref<Collider> groundCollider;  // a handle: what the wheel stands on may be removed before the next step reads it
  // solver scratch, fixed for one step
  btRigidBody* groundBody = nullptr;
  btVector3 hitPoint, hitNormal;  // of the ray, world; the normal unit length
  btVector3 fwd, side, center;
  btVector3 arm;  // center less the body's centre of mass
  // The tyre's two rows on the body: velocity along a row is lin·dir + ang·armCross;
  // a unit impulse along it adds linStep and angStep.
  btVector3 latArmCross, latLinStep, latAngStep;
  btVector3 longArmCross, longLinStep, longAngStep;
  float radius = 0, inertia = 0;  // m, kg·m²
  float maxLat = 0, maxLong = 0;  // friction impulse limits this step, N·s
  float maxBrake = 0;             // brake and rolling resistance impulse limit, N·m·s
  float accLat = 0, accLong = 0, accBrake = 0;
  float denomLat = 0, denomLong = 0;  // impulse denominators across and along the tyre
  float spinDenom = 0;                // along the tyre with the wheel's spin free
  // The car's track triangles, kept by the first wheel of a body for all its wheels.
  std::vector<WheelMeshCache> groundCache;
  WheelStaticSet groundStatics;
};

/// Something a car's wheel rays may hit this step; meshes carry their triangles
/// near the wheels (a range of WorldImpl::wheelTriangles).
struct WheelCandidate {
  const btCollisionObject* object = nullptr;
  uint32_t first = 0, count = 0;
  bool mesh = false;
  bool shiftOnly = false;  // toLocal has no rotation: a point's local form is point + origin
  btTransform toLocal;     // world to the mesh's frame (meshes only)
  btVector3 boxLo, boxHi;  // the object's bounds, padded for rays grazing a face
};

struct PendingEvent {
  bool trigger = true;
  Ref<Collider> self, other;  // self receives, other is reported
  Ref<Rigidbody> selfBody, otherBody;
  glm::vec3 point{0.0f}, normal{0.0f}, relativeVelocity{0.0f};
};

struct FilterCallback : btOverlapFilterCallback {
  WorldImpl* world = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

/// The dynamics world with our own bounds pass: in the step only the bodies Bullet
/// itself moves get fresh bounds. Scenery, triggers and kinematic bodies do not
/// move inside the step; they are refreshed where they are moved (syncBodies,
/// syncOwnObjects, writeBack), so each object's bounds are refreshed once a move.
struct StepWorld : IslandWorld {
  using IslandWorld::IslandWorld;
  WorldImpl* impl = nullptr;
  void updateAabbs() override;
  /// Bullet's pass over every collision object, over our bodies only: they are
  /// the only rigid bodies in the world, so the only ones that can be kinematic.
  void saveKinematicState(btScalar timeStep) override;
  /// Bullet predicts every body's motion here to find the fast ones that sweep
  /// (continuous collision); a body without a sweep threshold only has its hit
  /// fraction reset, so the prediction is skipped for it.
  void createPredictiveContacts(btScalar timeStep) override;
};

struct WorldImpl {
  explicit WorldImpl(PhysicsWorld& owner);
  ~WorldImpl();

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config{sceneryCollisionInfo()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  StepWorld world{&dispatcher, &broadphase, &solver, &config};
  FilterCallback filter;
  uint32_t layerMasks[32];
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  uint64_t steps = 0;

  std::vector<BodyState*> bodies;                 // in the simulation
  std::vector<ColliderState*> ownObjects;         // colliders with their own Bullet object, in world
  std::vector<ColliderState*> riders;             // those of ownObjects riding on a body
  uint64_t seenWatchedSerial = ~0ull;             // Transform::watchedChangeSerial() at the last sync
  std::unordered_set<ColliderState*> registered;  // every collider pointing at this world
  std::unordered_set<uint64_t> triggerPairs, contactPairs;
  std::vector<PendingEvent> pending;
  // scratch of solveAllWheels
  std::vector<WheelCandidate> wheelCandidates;
  std::vector<const KeptTriangle*> wheelTriangles;
  std::vector<btVector3> wheelRayEnds;

  bool layersCollide(uint32_t bitsA, uint32_t bitsB) const;
  /// Re-adds every object so the broadphase filters its pairs by the layer matrix again.
  void refilterAll();

  // registration (idempotent)
  void addBody(Rigidbody& rb);
  void removeBody(Rigidbody& rb);
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void addWheel(WheelCollider& w);
  void removeWheel(WheelCollider& w);
  void forgetPairs(uint64_t actorOrColliderId);

  // stepping
  void syncBodies(float dt);
  void syncOwnObjects();
  void syncOwnObject(ColliderState& s, uint64_t stamp);
  /// Registers an own object; statics are watched, so a resting scene costs nothing.
  void addOwnObject(ColliderState& s);
  void removeOwnObject(ColliderState& s);
  void rebuildBody(BodyState& b);
  void applyBodyGravity(BodyState& b);
  void writeBack(float dt);
  void collectEvents();
  void deliver();
  /// Rays, suspension and tyre grip of every wheeled body, in body order.
  void solveAllWheels(float dt);

  Collider* resolve(const btCollisionObject* obj, int childIndex) const;
};

/// Rest pose of a collider's shape relative to `frame` (a body or the world),
/// with its object's scale baked into the shape. Returns false if it has no shape.
btTransform colliderPose(const Collider& c, const Transform* frame);
/// (Re)builds the Bullet shape of a collider for its object's current scale;
/// `forDynamicBody` turns non-convex meshes into hulls.
void buildShape(Collider& c, bool forDynamicBody);
/// Removes and re-adds a body so Bullet forgets cached pairs of an old shape.
void refreshBodyInWorld(BodyState& b);

uint64_t nextPhysicsId();
/// Pair key of two ids (order independent).
inline uint64_t pairKey(uint64_t a, uint64_t b) {
  if (a > b) std::swap(a, b);
  return (a << 32) ^ (b & 0xffffffffull);
}

}  // namespace bl::physics_detail

namespace bl::physics_detail {
/// What the exact (slab) test of a ray against a box says.
enum class BoxRay { NotABox, Miss, Hit, StartsInside };
/// The ray from `from` to `to` (world) against `obj`'s box, or against child
/// `childIndex` of its compound (-1: the object's own shape): on a Hit, the
/// entry point's `fraction` (0..1 along the ray) and the face's world `normal`.
/// Bullet's iterative ray test against boxes can stop centimetres short of one
/// and misses long flat ones outright (most rays straight down onto a 40 m by
/// 6 km slab): cars floated or fell through their ground.
BoxRay rayAgainstBox(const btCollisionObject* obj, int childIndex, const btVector3& from, const btVector3& to,
                     btScalar& fraction, btVector3& normal);
/// A box hit Bullet reported, redone exactly: updates fraction and normal;
/// other shapes (and rays that start inside) keep Bullet's answer.
void refineBoxHit(const btCollisionObject* obj, int childIndex, const btVector3& from, const btVector3& to,
                  btScalar& fraction, btVector3& normal);
/// Reports an exact hit of a ray on a box shaped object to `callback` when it
/// is nearer than what the callback holds. False when `obj` is not a box, or
/// the ray starts inside it: then Bullet's own test must answer.
bool reportBoxRay(const btCollisionObject* obj, btCollisionWorld::RayResultCallback& callback,
                  const btVector3& from, const btVector3& to);
}  // namespace bl::physics_detail
