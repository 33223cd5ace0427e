/*
 * Keeps a shared list of cars and wagons with their colliders and tests a bullet's path against
 * one entry at a time. bulletTargetBodies() checks the list at most once per physics step and has
 * describe() measure the bodies again only when it is out of date. touchedParts() discards distant
 * bodies with a bounding sphere before it tests single colliders. Callers get a reference to the
 * cache itself, so its entries must not be held across a rebuild.
 */
#include "combat/bullet_targets.h"

#include <algorithm>
#include <cmath>

#include "combat/combat_common.h"
#include "combat/hit_sphere_script.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "race/lap_rules.h"

namespace bl {

namespace {

struct Cache {
  const Engine* engine = nullptr;
  uint64_t step = ~0ull;
  size_t seen = 0;  // cars and wagons found when the list was made
  std::vector<BulletTargetBody> bodies;
};

std::vector<GameObject*> currentBodies(Engine& e) {
  std::vector<GameObject*> out = e.findAllWithTag(kMyCarTag);
  for (GameObject* c : e.findAllWithTag(kEnemyCarTag)) out.push_back(c);
  for (GameObject* w : e.findAllWithTag(kTrainTag)) out.push_back(w);
  return out;
}

BulletTargetBody describe(GameObject& body) {
  BulletTargetBody t;
  t.body = &body;
  GameObject* ball = body.child(HitSphereScript::kSphereChild);
  const glm::mat4 toBody = body.transform().worldToLocal();
  for (BoxCollider* box : body.getComponentsInChildren<BoxCollider>(true)) {
    // Whether a box is enabled or active is not looked at here, because that can change between
    // rebuilds; touchedParts() checks it at each test.
    if (box->isTrigger() || &box->gameObject() == ball) continue;
    t.boxes.emplace_back(box);
    const glm::mat4 m = toBody * box->gameObject().transform().localToWorld();
    const glm::vec3 c = m * glm::vec4(box->center(), 1.0f);
    const glm::vec3 h = box->size() * 0.5f * glm::abs(box->gameObject().transform().lossyScale());
    // Centre distance plus half the diagonal covers a box however it is turned. At unit scale, a 2
    // x 1 x 4 m box centred 0.5 m out gives 0.5 + 2.29 = 2.79 m.
    t.radius = std::max(t.radius, glm::length(c) + glm::length(h));
  }
  if (ball && isCar(&body))
    if (auto* s = ball->getComponent<SphereCollider>()) t.sphere = s;
  return t;
}

float segmentPointDistance(glm::vec3 a, glm::vec3 b, glm::vec3 p) {
  const glm::vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // The clamp keeps the nearest point between the ends. A segment of almost no length would divide
  // by nearly zero, so its start is used instead.
  const float u = len2 > 1e-12f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(a + ab * u - p);
}

// Slab test in the box's own space, the box grown by `radius`.
bool segmentHitsBox(const BoxCollider& box, glm::vec3 a, glm::vec3 b, float radius) {
  const glm::mat4 toLocal = box.gameObject().transform().worldToLocal();
  const glm::vec3 la = glm::vec3(toLocal * glm::vec4(a, 1.0f)) - box.center();
  const glm::vec3 lb = glm::vec3(toLocal * glm::vec4(b, 1.0f)) - box.center();
  const glm::vec3 d = lb - la;
  const glm::vec3 half = box.size() * 0.5f;
  // enter and leave are fractions of the segment inside all slabs so far. On one axis, going from
  // -3 to 1 with h = 1 gives 0.5 to 1; the box is missed once the ranges of the axes no longer
  // overlap.
  float enter = 0.0f, leave = 1.0f;
  for (int i = 0; i < 3; ++i) {
    const float h = half[i] + radius;
    // A segment parallel to this slab has no crossing to compute: it lies inside for its whole
    // length or misses the box.
    if (std::abs(d[i]) < 1e-9f) {
      if (la[i] < -h || la[i] > h) return false;
      continue;
    }
    float t0 = (-h - la[i]) / d[i], t1 = (h - la[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

}  // namespace

std::vector<BulletTargetBody>& bulletTargetBodies() {
  static Cache cache;
  Engine& e = Engine::current();
  if (cache.engine == &e && cache.step == e.physicsStepCount()) return cache.bodies;
  cache.step = e.physicsStepCount();
  bool stale = cache.engine != &e;
  // An emptied handle forces a rebuild even when the count is unchanged, as when one car goes and
  // another appears in the same step.
  for (const auto& t : cache.bodies) stale |= !t.body;
  // Cars are built during the countdown; a cheap count tells when to look again.
  const size_t now = e.findAllWithTag(kMyCarTag).size() + e.findAllWithTag(kEnemyCarTag).size() +
                     e.findAllWithTag(kTrainTag).size();
  if (stale || now != cache.seen) {
    cache.engine = &e;
    cache.seen = now;
    cache.bodies.clear();
    for (GameObject* b : currentBodies(e)) cache.bodies.push_back(describe(*b));
  }
  return cache.bodies;
}

// Parts are appended and out is not cleared, so the caller empties it between bodies.
void touchedParts(const BulletTargetBody& t, glm::vec3 a, glm::vec3 b, float radius,
                  std::vector<BulletTargetPart>& out) {
  GameObject* body = t.body.get();
  if (!body || !body->activeInHierarchy()) return;
  const glm::vec3 centre = body->transform().position();
  SphereCollider* sphere = t.sphere.get();
  float reach = t.radius;
  glm::vec3 sphereCentre(0.0f);
  float sphereRadius = 0.0f;
  if (sphere && sphere->enabled() && sphere->gameObject().activeInHierarchy()) {
    const Transform& st = sphere->gameObject().transform();
    sphereCentre = st.localToWorld() * glm::vec4(sphere->center(), 1.0f);
    const glm::vec3 s = glm::abs(st.lossyScale());
    // The largest axis scale is used so the shape stays a sphere: radius 0.5 scaled by (1, 2, 1)
    // becomes 1.
    sphereRadius = sphere->radius() * std::max({s.x, s.y, s.z});
    // A shown sphere may stick out beyond the boxes, so it widens the early rejection; otherwise a
    // bullet touching only the sphere would be dropped.
    reach = std::max(reach, glm::length(sphereCentre - centre) + sphereRadius);
  } else {
    // Clearing the pointer keeps a hidden or disabled sphere out of the test below.
    sphere = nullptr;
  }
  if (segmentPointDistance(a, b, centre) > reach + radius) return;
  // The caller handles parts in list order, so the sphere's script reacts before any box of the
  // same car is touched.
  if (sphere && segmentPointDistance(a, b, sphereCentre) <= sphereRadius + radius)
    out.push_back({&sphere->gameObject(), sphere, true});
  for (const Ref<BoxCollider>& r : t.boxes) {
    BoxCollider* box = r.get();
    if (!box || !box->enabled() || !box->gameObject().activeInHierarchy()) continue;
    if (segmentHitsBox(*box, a, b, radius)) out.push_back({&box->gameObject(), box, false});
  }
}

}  // namespace bl
