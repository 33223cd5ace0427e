#include "physics_world.h"

#include <algorithm>
#include <unordered_map>

#include "collider.h"
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include "physics_internal.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "rigidbody.h"
#include "wheel_collider.h"

namespace bl {

using namespace physics_detail;

namespace {

std::unordered_map<const Engine*, PhysicsWorld*>& registry() {
  static std::unordered_map<const Engine*, PhysicsWorld*> worlds;
  return worlds;
}

// Lives on a hidden object so the world dies with its engine (the engine frees
// every object when it goes), even when nobody calls uninstall().
class PhysicsWorldAnchor : public Component {
 public:
  PhysicsWorld* world = nullptr;

 protected:
  void onDestroy() override;
};

}  // namespace

/// Deletes the world; friend-free path through a helper with access.
struct PhysicsWorldDeleter {
  static void destroy(PhysicsWorld* w) { delete w; }
};

namespace {
void PhysicsWorldAnchor::onDestroy() {
  if (!world) return;
  PhysicsWorld* w = world;
  world = nullptr;
  registry().erase(&w->engine());
  PhysicsWorldDeleter::destroy(w);
}
}  // namespace

PhysicsWorld* PhysicsWorld::current() {
  if (!Engine::exists()) return nullptr;
  return of(Engine::current());
}

PhysicsWorld* PhysicsWorld::of(const Engine& engine) {
  auto it = registry().find(&engine);
  return it == registry().end() ? nullptr : it->second;
}

void PhysicsWorld::install(Engine& engine) {
  if (of(engine)) return;
  auto* world = new PhysicsWorld(engine);
  registry()[&engine] = world;
  engine.addSystem(world);
  GameObject& anchor = engine.createObject("PhysicsWorld");
  anchor.addComponent<PhysicsWorldAnchor>().world = world;
  engine.dontDestroyOnLoad(anchor);

  // Pick up what was built before the world existed.
  for (GameObject* o : engine.allObjects()) {
    if (!o->activeInHierarchy()) continue;
    for (auto* rb : o->getComponents<Rigidbody>())
      if (rb->isActiveAndEnabled()) world->impl_->addBody(*rb);
  }
  for (GameObject* o : engine.allObjects()) {
    if (!o->activeInHierarchy()) continue;
    for (auto* c : o->getComponents<Collider>())
      if (c->isActiveAndEnabled()) world->impl_->addCollider(*c);
  }
}

void PhysicsWorld::uninstall(Engine& engine) {
  PhysicsWorld* w = of(engine);
  if (!w) return;
  registry().erase(&engine);
  for (GameObject* o : engine.allObjects())
    if (auto* a = o->getComponent<PhysicsWorldAnchor>(); a && a->world == w) {
      a->world = nullptr;
      engine.destroy(*o);
    }
  delete w;
}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<WorldImpl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
  engine_.removeSystem(this);
  impl_.reset();
}

glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(glm::vec3 g) {
  impl_->gravity = g;
  for (BodyState* b : impl_->bodies) impl_->applyBodyGravity(*b);
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    logWarning("setLayerCollision: layer out of range (", a, ", ", b, ")");
    return;
  }
  auto set = [&](int x, int y) {
    if (collide)
      impl_->layerMasks[x] |= (1u << y);
    else
      impl_->layerMasks[x] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
  impl_->refilterAll();
}

void PhysicsWorld::setLayerCollisionMask(int layer, uint32_t mask) {
  if (layer < 0 || layer > 31) {
    logWarning("setLayerCollisionMask: layer out of range (", layer, ")");
    return;
  }
  if (impl_->layerMasks[layer] == mask) return;
  impl_->layerMasks[layer] = mask;
  for (int other = 0; other < 32; ++other) {
    if ((mask >> other) & 1u)
      impl_->layerMasks[other] |= (1u << layer);
    else
      impl_->layerMasks[other] &= ~(1u << layer);
  }
  impl_->refilterAll();
}

namespace physics_detail {
void WorldImpl::refilterAll() {
  // Cached pairs of now-ignored layers would keep reporting contacts: re-add all.
  for (BodyState* bs : bodies) refreshBodyInWorld(*bs);
  for (ColliderState* cs : ownObjects) {
    if (!cs->inWorld) continue;
    world.removeCollisionObject(cs->object.get());
    world.addCollisionObject(cs->object.get());
  }
}
}  // namespace physics_detail

bool PhysicsWorld::layersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (impl_->layerMasks[a] >> b) & 1u;
}

uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

void PhysicsWorld::simulate(float dt) {
  WorldImpl& w = *impl_;
  w.syncBodies(dt);
  w.syncOwnObjects();
  w.solveAllWheels(dt);
  for (BodyState* b : w.bodies) b->preStepVelocity = toGlm(b->body->getLinearVelocity());
  w.world.stepSimulation(dt, 0, dt);
  w.writeBack(dt);
  w.collectEvents();
  ++w.steps;
}

void PhysicsWorld::deliverEvents() { impl_->deliver(); }

// ---------------------------------------------------------------- WorldImpl

namespace physics_detail {

uint64_t nextPhysicsId() {
  static uint64_t next = 1;
  return next++;
}

uint64_t chainStamp(const GameObject& object, const GameObject* stop) {
  uint64_t sum = 0;
  for (const GameObject* o = &object; o && o != stop; o = o->parent())
    sum = sum * 31 + o->transform().changeCount() + 1;
  return sum;
}

uint64_t chainStamp(const GameObject& object) { return chainStamp(object, nullptr); }

bool FilterCallback::needBroadphaseCollision(btBroadphaseProxy* pa, btBroadphaseProxy* pb) const {
  auto* a = static_cast<btCollisionObject*>(pa->m_clientObject);
  auto* b = static_cast<btCollisionObject*>(pb->m_clientObject);
  auto* ia = static_cast<const ObjectInfo*>(a->getUserPointer());
  auto* ib = static_cast<const ObjectInfo*>(b->getUserPointer());
  if (!ia || !ib) return false;
  if (ia->body && ia->body == ib->body) return false;  // parts of one body
  if (!ia->body && !ib->body) return false;            // scenery never meets scenery
  bool aEmpty = ia->kind == ObjectInfo::Kind::Body && !ia->solid;
  bool bEmpty = ib->kind == ObjectInfo::Kind::Body && !ib->solid;
  if (aEmpty || bEmpty) return false;
  // Solid scenery and bodies the game moves itself (kinematic) meet only through
  // triggers: neither side can be pushed, so a contact would change nothing.
  auto pushable = [](const ObjectInfo* i) {
    return i->kind == ObjectInfo::Kind::Body && i->body && !i->body->isKinematic();
  };
  bool trigger = ia->kind == ObjectInfo::Kind::Trigger || ib->kind == ObjectInfo::Kind::Trigger;
  if (!trigger && !pushable(ia) && !pushable(ib)) return false;
  return world->layersCollide(ia->layerBits, ib->layerBits);
}

namespace {
// Compound children may sit on other layers than their body: Bullet asks per
// child pair (compound against anything else) through this hook.
// A body part without scenery contacts skips static solid colliders here,
// before Bullet builds a child pair for it.
bool skipsScenery(const ColliderState& part, const ColliderState& other) {
  return part.body && !part.owner->sceneryContacts() && !other.body && !other.owner->isTrigger();
}

bool childLayersCollide(const btCollisionShape* a, const btCollisionShape* b) {
  auto* sa = static_cast<const ColliderState*>(a->getUserPointer());
  auto* sb = static_cast<const ColliderState*>(b->getUserPointer());
  if (!sa || !sb || !sa->world || !sa->owner || !sb->owner) return true;
  if (skipsScenery(*sa, *sb) || skipsScenery(*sb, *sa)) return false;
  return sa->world->layersCollide(1u << sa->owner->gameObject().layer(), 1u << sb->owner->gameObject().layer());
}
}  // namespace

WorldImpl::WorldImpl(PhysicsWorld& o) : owner(o) {
  gCompoundChildShapePairCallback = &childLayersCollide;
  registerSceneryCollision(dispatcher);
  // Fast cars leave a padded box every step; a box stretched along their motion
  // lasts several steps and spares the broadphase tree most of its updates.
  broadphase.setVelocityPrediction(0.5f);
  // Resting scenery sits in the broadphase's fixed tree. Bullet re-balances it
  // by several passes a step while objects settle into it; one pass is kept,
  // as the extra passes cost more than the better tree saves.
  broadphase.m_fupdates = 0;
  for (auto& m : layerMasks) m = 0xffffffffu;
  filter.world = this;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setGravity(toBt(gravity));
  // Cars and projectiles are fast: keep the solver cheap but firm.
  world.getSolverInfo().m_numIterations = 10;
  // Bounds are refreshed by StepWorld::updateAabbs and where objects are moved.
  world.impl = this;
}

void StepWorld::updateAabbs() {
  // Bodies that Bullet integrates: their bounds must cover this step's predicted
  // motion, so they are refreshed here, after the prediction. Kinematic bodies only
  // move where the game moves them (syncBodies refreshes them there).
  for (BodyState* b : impl->bodies) {
    btRigidBody* body = b->body.get();
    if (body->isStaticOrKinematicObject() || !body->isActive() || !body->isInWorld()) continue;
    updateSingleAabb(body);
  }
}

void StepWorld::saveKinematicState(btScalar timeStep) {
  for (BodyState* b : impl->bodies) {
    btRigidBody* body = b->body.get();
    if (body->isInWorld() && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
      body->saveKinematicState(timeStep);
  }
}

void StepWorld::createPredictiveContacts(btScalar timeStep) {
  releasePredictiveContacts();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->getCcdSquareMotionThreshold() == btScalar(0))
      body->setHitFraction(1.f);
    else
      createPredictiveContactsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
  }
}

WorldImpl::~WorldImpl() {
  for (BodyState* b : std::vector<BodyState*>(bodies)) {
    world.removeRigidBody(b->body.get());
    b->world = nullptr;
    for (Collider* c : b->colliders) {
      ColliderState& s = c->state();
      if (s.inWorld) world.removeCollisionObject(s.object.get());
      s.inWorld = false;
      s.world = nullptr;
    }
  }
  for (ColliderState* s : ownObjects) {
    if (s->inWorld) world.removeCollisionObject(s->object.get());
    if (s->watched) s->owner->gameObject().transform().unwatch();
    s->watched = false;
    s->inWorld = false;
    s->world = nullptr;
  }
  for (ColliderState* s : registered) {
    s->world = nullptr;
    s->inWorld = false;
  }
  bodies.clear();
  ownObjects.clear();
  riders.clear();
  registered.clear();
}

bool WorldImpl::layersCollide(uint32_t bitsA, uint32_t bitsB) const {
  for (int l = 0; l < 32; ++l)
    if (((bitsA >> l) & 1u) && (layerMasks[l] & bitsB)) return true;
  return false;
}

void WorldImpl::forgetPairs(uint64_t id) {
  auto drop = [id](std::unordered_set<uint64_t>& set) {
    for (auto it = set.begin(); it != set.end();) {
      uint64_t lo = *it & 0xffffffffull;
      uint64_t hi = (*it ^ lo) >> 32;
      if (lo == (id & 0xffffffffull) || hi == id)
        it = set.erase(it);
      else
        ++it;
    }
  };
  drop(triggerPairs);
  drop(contactPairs);
}

Collider* WorldImpl::resolve(const btCollisionObject* obj, int childIndex) const {
  auto* info = static_cast<const ObjectInfo*>(obj->getUserPointer());
  if (!info) return nullptr;
  if (info->kind != ObjectInfo::Kind::Body) return info->collider;
  auto& kids = info->body->state().solidChildren;
  if (kids.empty()) return nullptr;
  if (childIndex >= 0 && childIndex < static_cast<int>(kids.size())) return kids[childIndex];
  return kids.front();
}

void WorldImpl::addOwnObject(ColliderState& s) {
  ownObjects.push_back(&s);
  if (s.body) riders.push_back(&s);
  if (!s.body && !s.watched) {
    s.owner->gameObject().transform().watch();
    s.watched = true;
  }
}

void WorldImpl::removeOwnObject(ColliderState& s) {
  ownObjects.erase(std::remove(ownObjects.begin(), ownObjects.end(), &s), ownObjects.end());
  riders.erase(std::remove(riders.begin(), riders.end(), &s), riders.end());
  if (s.watched) {
    s.owner->gameObject().transform().unwatch();
    s.watched = false;
  }
}

void WorldImpl::syncOwnObjects() {
  // Resting scenery is watched: while no watched transform changed (the usual
  // step), only the few colliders riding on bodies need looking at.
  uint64_t serial = Transform::watchedChangeSerial();
  if (serial == seenWatchedSerial) {
    for (ColliderState* s : riders)
      if (s->inWorld) syncOwnObject(*s, chainStamp(s->owner->gameObject()));
    return;
  }
  seenWatchedSerial = serial;
  // Scenery pieces sharing a parent sit next to each other in the list, so the
  // parent chain's part of the stamp is summed once per run of siblings:
  // chainStamp(o) = (changeCount(o) + 1) * 31^ancestors + chainStamp(parent).
  const GameObject* chainParent = nullptr;
  uint64_t parentStamp = 0, parentWeight = 1;
  for (ColliderState* s : ownObjects) {
    if (!s->inWorld) continue;
    GameObject& go = s->owner->gameObject();
    if (go.parent() != chainParent || !chainParent) {
      chainParent = go.parent();
      parentStamp = 0;
      parentWeight = 1;
      for (const GameObject* o = chainParent; o; o = o->parent()) {
        parentStamp = parentStamp * 31 + o->transform().changeCount() + 1;
        parentWeight *= 31;
      }
    }
    syncOwnObject(*s, (go.transform().changeCount() + 1ull) * parentWeight + parentStamp);
  }
}

void WorldImpl::syncOwnObject(ColliderState& s, uint64_t stamp) {
  GameObject& go = s.owner->gameObject();
  if (go.layer() != s.info.layer) {
    // Layer changed: re-add so the broadphase re-filters its pairs.
    s.info.layer = go.layer();
    s.info.layerBits = 1u << go.layer();
    world.removeCollisionObject(s.object.get());
    world.addCollisionObject(s.object.get());
  }
  if (stamp == s.lastStamp) return;
  glm::vec3 scale = go.transform().lossyScale();
  s.object->setWorldTransform(colliderPose(*s.owner, nullptr));
  if (scale != s.builtScale) {
    // Out of the world while the shape changes: cached pair algorithms know the old one.
    world.removeCollisionObject(s.object.get());
    buildShape(*s.owner, false);
    if (s.shape) {
      s.object->setCollisionShape(s.shape.get());
      world.addCollisionObject(s.object.get());
    } else {
      s.inWorld = false;
    }
  } else {
    world.updateSingleAabb(s.object.get());
  }
  s.lastStamp = stamp;
}

void WorldImpl::writeBack(float dt) {
  for (BodyState* b : bodies) {
    Rigidbody& rb = *b->owner;
    btRigidBody* body = b->body.get();
    if (rb.isKinematic()) continue;
    if (!body->isActive()) continue;
    // Game-engine drag: a linear factor a step, never reversing the motion.
    float lin = std::max(0.0f, 1.0f - rb.drag() * dt);
    float ang = std::max(0.0f, 1.0f - rb.angularDrag() * dt);
    if (lin != 1.0f) body->setLinearVelocity(body->getLinearVelocity() * lin);
    if (ang != 1.0f) body->setAngularVelocity(body->getAngularVelocity() * ang);
    GameObject& go = rb.gameObject();
    go.transform().setPositionAndRotation(rb.position(), rb.rotation());
    b->lastStamp = chainStamp(go);
    // Triggers riding on it follow at once, so queries and the next step see them.
    // Those on bodies that did not move here are followed by syncOwnObjects.
    for (Collider* c : b->colliders) {
      ColliderState& s = c->state();
      if (!s.inWorld) continue;
      s.object->setWorldTransform(colliderPose(*c, nullptr));
      world.updateSingleAabb(s.object.get());
      s.lastStamp = chainStamp(c->gameObject());
    }
  }
}

void WorldImpl::collectEvents() {
  constexpr float kTouch = 0.01f;  // m: contacts closer than this count as touching
  std::unordered_set<uint64_t> nowTriggers, nowContacts;
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* oa = m->getBody0();
    const btCollisionObject* ob = m->getBody1();
    auto* ia = static_cast<const ObjectInfo*>(oa->getUserPointer());
    auto* ib = static_cast<const ObjectInfo*>(ob->getUserPointer());
    if (!ia || !ib) continue;
    for (int p = 0; p < m->getNumContacts(); ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      if (pt.getDistance() > kTouch) continue;
      Collider* ca = resolve(oa, pt.m_index0);
      Collider* cb = resolve(ob, pt.m_index1);
      if (!ca || !cb) continue;
      bool trigger = ca->isTrigger() || cb->isTrigger();
      if (trigger) {
        uint64_t key = pairKey(ca->colliderId(), cb->colliderId());
        if (!nowTriggers.insert(key).second) continue;
        if (triggerPairs.count(key)) continue;
        Rigidbody* ra = ca->attachedRigidbody();
        Rigidbody* rb = cb->attachedRigidbody();
        pending.push_back({true, ca, cb, ra, rb, {}, {}, {}});
        pending.push_back({true, cb, ca, rb, ra, {}, {}, {}});
      } else {
        uint64_t key = pairKey(ia->actorId, ib->actorId);
        if (!nowContacts.insert(key).second) continue;
        if (contactPairs.count(key)) continue;
        Rigidbody* ra = ca->attachedRigidbody();
        Rigidbody* rb = cb->attachedRigidbody();
        glm::vec3 point = toGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        glm::vec3 normalOnA = toGlm(pt.m_normalWorldOnB);  // points from B to A
        glm::vec3 va = ra ? ra->state().preStepVelocity : glm::vec3(0.0f);
        glm::vec3 vb = rb ? rb->state().preStepVelocity : glm::vec3(0.0f);
        pending.push_back({false, ca, cb, ra, rb, point, normalOnA, va - vb});
        pending.push_back({false, cb, ca, rb, ra, point, -normalOnA, vb - va});
      }
    }
  }
  triggerPairs.swap(nowTriggers);
  contactPairs.swap(nowContacts);
}

void WorldImpl::deliver() {
  if (pending.empty()) return;
  std::vector<PendingEvent> events;
  events.swap(pending);
  for (const PendingEvent& e : events) {
    Collider* self = e.self.get();
    Collider* other = e.other.get();
    if (!self || !other) continue;
    // The collider's own object, then the object carrying its body (if another).
    GameObject* targets[2] = {&self->gameObject(), nullptr};
    if (Rigidbody* body = e.selfBody.get(); body && &body->gameObject() != targets[0])
      targets[1] = &body->gameObject();
    Rigidbody* otherBody = e.otherBody.get();
    for (GameObject* target : targets) {
      if (!target || !target->activeInHierarchy()) continue;
      std::vector<Ref<Behaviour>> hooks;
      for (Behaviour* b : target->getComponents<Behaviour>()) hooks.emplace_back(b);
      for (auto& h : hooks) {
        Behaviour* b = h.get();
        if (!b || !(other = e.other.get())) continue;
        if (e.trigger) {
          TriggerContact tc;
          tc.other = &other->gameObject();
          tc.otherCollider = other;
          tc.otherBody = otherBody && e.otherBody.alive() ? &otherBody->gameObject() : nullptr;
          b->onTriggerEnter(tc);
        } else {
          CollisionContact cc;
          cc.other = otherBody && e.otherBody.alive() ? &otherBody->gameObject() : &other->gameObject();
          cc.otherCollider = other;
          cc.point = e.point;
          cc.normal = e.normal;
          cc.relativeVelocity = e.relativeVelocity;
          b->onCollisionEnter(cc);
        }
      }
    }
  }
}

}  // namespace physics_detail
}  // namespace bl
