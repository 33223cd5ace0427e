#include "collider.h"

#include <algorithm>
#include <cmath>

#include "mesh_tree.h"
#include "physics_internal.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "rigidbody.h"

namespace bl {

using namespace physics_detail;

namespace {
constexpr float kMinExtent = 1e-3f;  // m: Bullet dislikes zero-size shapes

// A mesh has no centre of its own and falls through to zero, since its vertices already carry
// their offset in the object's space.
glm::vec3 shapeCenter(const Collider& c) {
  if (auto* b = dynamic_cast<const BoxCollider*>(&c)) return b->center();
  if (auto* s = dynamic_cast<const SphereCollider*>(&c)) return s->center();
  if (auto* k = dynamic_cast<const CapsuleCollider*>(&c)) return k->center();
  return glm::vec3(0.0f);
}

float maxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

/// Nearest body on the object or an ancestor that is not being torn down.
Rigidbody* nearestBody(const GameObject& go) {
  for (const GameObject* o = &go; o; o = o->parent())
    for (Rigidbody* rb : o->getComponents<Rigidbody>())
      if (rb->state().owner) return rb;
  return nullptr;
}
}  // namespace

// The state is allocated once and stays put, because Bullet objects and shapes hold raw pointers
// to it and to its `info`.
Collider::Collider() : id_(nextPhysicsId()), state_(std::make_unique<ColliderState>()) {
  state_->owner = this;
  state_->info.collider = this;
  state_->info.actorId = id_;
}

// Covers a collider that is deleted while still registered; after an earlier onDestroy it does
// nothing, as `world` is null by then. The derived part is already gone here, so removal may use
// only members of Collider.
Collider::~Collider() { onDestroy(); }

void Collider::setTrigger(bool on) {
  if (on == isTrigger_) return;
  isTrigger_ = on;
  shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const { return state_->body; }

void Collider::shapeChanged() {
  // Read before the removal, which clears state_->world. An unregistered collider needs nothing:
  // its new size is read when it is added.
  WorldImpl* w = state_->world;
  if (!w) return;
  w->removeCollider(*this);
  w->addCollider(*this);
}

void Collider::onEnable() {
  if (PhysicsWorld* world = PhysicsWorld::of(gameObject().engine())) world->impl().addCollider(*this);
}

void Collider::onDisable() {
  if (state_->world) state_->world->removeCollider(*this);
}

void Collider::onDestroy() {
  if (state_->world) state_->world->removeCollider(*this);
  state_->body = nullptr;
}

namespace physics_detail {

// Without `frame` the pose is in the world; with it, relative to the frame's position and
// rotation. The frame's scale is not divided out, so offsets stay in world metres: a centre at
// (12,0,0) seen from a frame at (10,0,0) turned 90° about Y comes out at (0,0,2).
btTransform colliderPose(const Collider& c, const Transform* frame) {
  const Transform& t = c.gameObject().transform();
  glm::vec3 worldPos = t.transformPoint(shapeCenter(c));
  glm::quat worldRot = t.rotation();
  if (!frame) return btTransform(toBt(worldRot), toBt(worldPos));
  glm::quat inv = glm::inverse(frame->rotation());
  return btTransform(toBt(inv * worldRot), toBt(inv * (worldPos - frame->position())));
}

namespace {
// A box, sphere or capsule at this (absolute) scale, never thinner than kMinExtent.
std::unique_ptr<btCollisionShape> primitiveShape(const Collider& c, glm::vec3 a) {
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    glm::vec3 half = glm::max(glm::abs(box->size() * a) * 0.5f, glm::vec3(kMinExtent));
    auto shape = std::make_unique<btBoxShape>(toBt(half));
    // Keep the margin inside small boxes so they do not balloon.
    shape->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    return shape;
  }
  if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    float r = std::max(sphere->radius() * std::max({a.x, a.y, a.z}), kMinExtent);
    return std::make_unique<btSphereShape>(r);
  }
  if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
    int ax = cap->axis();
    float cross = ax == 0 ? maxAbs(a.y, a.z) : ax == 1 ? maxAbs(a.x, a.z) : maxAbs(a.x, a.y);
    float r = std::max(cap->radius() * cross, kMinExtent);
    float len = std::max(cap->height() * a[ax] - 2.0f * r, 0.0f);
    if (ax == 0) return std::make_unique<btCapsuleShapeX>(r, len);
    if (ax == 2) return std::make_unique<btCapsuleShapeZ>(r, len);
    return std::make_unique<btCapsuleShape>(r, len);
  }
  return nullptr;
}

std::unique_ptr<btCollisionShape> convexHullOf(const std::vector<glm::vec3>& positions, glm::vec3 scale) {
  auto hull = std::make_unique<btConvexHullShape>();
  for (const glm::vec3& p : positions) hull->addPoint(toBt(p * scale), false);
  hull->recalcLocalAabb();
  hull->optimizeConvexHull();
  return hull;
}

// Copies the mesh's scaled vertices and its valid triangles into the state
// (Bullet reads them from there), and returns the bounds of the vertices the
// triangles use, so Bullet need not walk every triangle six times to find them.
std::pair<glm::vec3, glm::vec3> copyTriangles(const MeshCollider& mesh, ColliderState& s, glm::vec3 scale) {
  const auto& pos = mesh.positions();
  const auto& idx = mesh.indices();
  s.meshVertices.clear();
  s.meshVertices.reserve(pos.size() * 3);
  for (const glm::vec3& p : pos) {
    glm::vec3 q = p * scale;
    s.meshVertices.insert(s.meshVertices.end(), {q.x, q.y, q.z});
  }
  s.meshIndices.clear();
  s.meshIndices.reserve(idx.size());
  size_t bad = 0;
  glm::vec3 lo(INFINITY), hi(-INFINITY);
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    if (idx[i] >= pos.size() || idx[i + 1] >= pos.size() || idx[i + 2] >= pos.size()) {
      ++bad;
      continue;
    }
    s.meshIndices.insert(s.meshIndices.end(), {int(idx[i]), int(idx[i + 1]), int(idx[i + 2])});
    for (size_t k = i; k < i + 3; ++k) {
      const btScalar* v = &s.meshVertices[size_t(idx[k]) * 3];
      glm::vec3 q{float(v[0]), float(v[1]), float(v[2])};
      lo = glm::min(lo, q);
      hi = glm::max(hi, q);
    }
  }
  if (bad || idx.size() % 3)
    logWarning("MeshCollider on '", mesh.gameObject().name(), "': skipped ", bad,
               " triangles with indices out of range");
  return {lo, hi};
}

// A static triangle mesh over the state's copied triangles; null (with a
// warning) when none is valid.
std::unique_ptr<btCollisionShape> triangleMeshShape(const MeshCollider& mesh, ColliderState& s, glm::vec3 scale) {
  auto [lo, hi] = copyTriangles(mesh, s, scale);
  if (s.meshIndices.empty()) {
    logWarning("MeshCollider on '", mesh.gameObject().name(), "' has no triangles");
    return nullptr;
  }
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(s.meshIndices.size() / 3);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(s.meshIndices.data());
  part.m_triangleIndexStride = 3 * sizeof(int);
  part.m_numVertices = static_cast<int>(mesh.positions().size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(s.meshVertices.data());
  part.m_vertexStride = 3 * sizeof(btScalar);
  s.meshData = std::make_unique<btTriangleIndexVertexArray>();
  s.meshData->addIndexedMesh(part, PHY_INTEGER);
  s.meshData->setPremadeAabb(toBt(lo), toBt(hi));
  // The tree is built by our builder (Bullet's, node for node, faster) and
  // lent to the shape.
  auto shape = std::make_unique<btBvhTriangleMeshShape>(s.meshData.get(), true, false);
  s.meshTree = buildMeshTree(*s.meshData, shape->getLocalAabbMin(), shape->getLocalAabbMax());
  shape->setOptimizedBvh(s.meshTree.get(), btVector3(1, 1, 1));
  return shape;
}
}  // namespace

void buildShape(Collider& c, bool forDynamicBody) {
  ColliderState& s = c.state();
  glm::vec3 scale = c.gameObject().transform().lossyScale();
  s.shape.reset();
  s.childShape.reset();
  s.meshTree.reset();
  s.meshData.reset();
  s.meshTriangles.reset();
  s.builtScale = scale;
  if (auto* mesh = dynamic_cast<MeshCollider*>(&c)) {
    if (mesh->positions().empty()) {
      logWarning("MeshCollider on '", c.gameObject().name(), "' has no vertices");
      return;
    }
    // A body moves its mesh as one convex hull; scenery keeps every triangle.
    s.shape = mesh->convex() || forDynamicBody ? convexHullOf(mesh->positions(), scale)
                                               : triangleMeshShape(*mesh, s, scale);
  } else {
    s.shape = primitiveShape(c, glm::abs(scale));
  }
  if (s.shape) s.shape->setUserPointer(&s);
}

void WorldImpl::addCollider(Collider& c) {
  ColliderState& s = c.state();
  if (s.world) return;
  s.world = this;
  registered.insert(&s);
  Rigidbody* rb = nearestBody(c.gameObject());
  s.body = rb;
  s.info.collider = &c;
  s.info.body = rb;
  s.info.actorId = c.colliderId();
  s.info.layer = c.gameObject().layer();
  // Needs a layer of 0 to 31; layer 3 gives 8.
  s.info.layerBits = 1u << s.info.layer;
  s.info.solid = !c.isTrigger();
  s.info.kind = c.isTrigger() ? ObjectInfo::Kind::Trigger : ObjectInfo::Kind::Static;
  if (rb) {
    BodyState& b = rb->state();
    if (std::find(b.colliders.begin(), b.colliders.end(), &c) == b.colliders.end()) b.colliders.push_back(&c);
    // A solid part gets neither shape nor object here, so `inWorld` stays false although `world`
    // is set.
    if (!c.isTrigger()) {
      b.shapeDirty = true;
      return;
    }
    if (!b.world) return;  // joins when its body enters the simulation
  }
  buildShape(c, false);
  if (!s.shape) return;
  s.object = std::make_unique<btCollisionObject>();
  s.object->setCollisionShape(s.shape.get());
  s.object->setUserPointer(&s.info);
  s.object->setFriction(0.6f);
  int flags = 0;
  if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (rb) {
    // Rides on its body; kinematic so static scenery still pairs with it.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    s.object->setActivationState(DISABLE_DEACTIVATION);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    // Solid scenery sleeps so sleeping bodies on it skip their contact tests;
    // triggers stay awake so they keep pairing with bodies asleep inside them.
    if (!c.isTrigger()) s.object->setActivationState(ISLAND_SLEEPING);
  }
  // Set before the object joins the world, because IslandWorld sorts objects by these flags and
  // does not notice a later change.
  s.object->setCollisionFlags(flags);
  s.object->setWorldTransform(colliderPose(c, nullptr));
  s.lastStamp = chainStamp(c.gameObject());
  world.addCollisionObject(s.object.get());
  s.inWorld = true;
  addOwnObject(s);
}

void WorldImpl::removeCollider(Collider& c) {
  ColliderState& s = c.state();
  if (s.world != this) return;
  if (s.inWorld) {
    // Bullet keeps a raw pointer to the object, so it must leave the world before it is freed
    // below.
    world.removeCollisionObject(s.object.get());
    removeOwnObject(s);
    s.inWorld = false;
    // Sleeping bodies resting on removed scenery would hang in the air.
    if (!s.body && !c.isTrigger())
      for (BodyState* b : bodies) b->body->activate(true);
  }
  s.object.reset();
  forgetPairs(c.colliderId());
  if (s.body) {
    BodyState& b = s.body->state();
    b.colliders.erase(std::remove(b.colliders.begin(), b.colliders.end(), &c), b.colliders.end());
    // solidChildren runs parallel to the compound's children: the same index must mean the same
    // collider in both.
    auto it = std::find(b.solidChildren.begin(), b.solidChildren.end(), &c);
    if (it != b.solidChildren.end()) {
      // Out of the compound now: its shape may be freed before the next step.
      int index = static_cast<int>(it - b.solidChildren.begin());
      // The list repeats that swap to stay parallel: taking B out of A, B, C, D leaves A, D, C in
      // both.
      b.compound->removeChildShapeByIndex(index);  // swaps the last child in
      std::swap(b.solidChildren[index], b.solidChildren.back());
      b.solidChildren.pop_back();
      b.info.solid = !b.solidChildren.empty();
      refreshBodyInWorld(b);
    }
    if (!c.isTrigger()) b.shapeDirty = true;
  }
  // Cleared last, as the steps above still need the body; a null `world` lets addCollider take the
  // collider again.
  s.body = nullptr;
  s.world = nullptr;
  registered.erase(&s);
}

}  // namespace physics_detail
}  // namespace bl
