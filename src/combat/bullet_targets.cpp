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
  std::vector<BulletTarget> targets;
};

void addBoxes(std::vector<BulletTarget>& out, GameObject& body, GameObject* skip) {
  for (BoxCollider* box : body.getComponentsInChildren<BoxCollider>()) {
    GameObject& o = box->gameObject();
    if (&o == skip || !box->enabled() || box->isTrigger()) continue;
    BulletTarget t;
    t.object = &o;
    t.body = &body;
    t.collider = box;
    t.worldToLocal = o.transform().worldToLocal();
    t.center = box->center();
    t.halfSize = box->size() * 0.5f;
    const glm::vec3 scale = o.transform().lossyScale();
    t.worldCenter = o.transform().localToWorld() * glm::vec4(t.center, 1.0f);
    t.worldRadius = glm::length(t.halfSize * glm::abs(scale));
    out.push_back(t);
  }
}

}  // namespace

const std::vector<BulletTarget>& bulletTargets() {
  static Cache cache;
  Engine& e = Engine::current();
  if (cache.engine == &e && cache.step == e.physicsStepCount()) return cache.targets;
  cache.engine = &e;
  cache.step = e.physicsStepCount();
  cache.targets.clear();
  std::vector<GameObject*> cars = e.findAllWithTag(kMyCarTag);
  for (GameObject* c : e.findAllWithTag(kEnemyCarTag)) cars.push_back(c);
  for (GameObject* car : cars) {
    GameObject* ball = car->child(HitSphereScript::kSphereChild);
    addBoxes(cache.targets, *car, ball);
    auto* s = ball && ball->activeInHierarchy() ? ball->getComponent<SphereCollider>() : nullptr;
    if (s && s->enabled()) {
      BulletTarget t;
      t.object = ball;
      t.body = car;
      t.collider = s;
      t.sphere = true;
      t.worldCenter = ball->transform().localToWorld() * glm::vec4(s->center(), 1.0f);
      const glm::vec3 scale = glm::abs(ball->transform().lossyScale());
      t.worldRadius = s->radius() * std::max({scale.x, scale.y, scale.z});
      cache.targets.push_back(t);
    }
  }
  for (GameObject* wagon : e.findAllWithTag(kTrainTag)) addBoxes(cache.targets, *wagon, nullptr);
  return cache.targets;
}

namespace {
float segmentPointDistance(glm::vec3 a, glm::vec3 b, glm::vec3 p) {
  const glm::vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float u = len2 > 1e-12f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(a + ab * u - p);
}
}  // namespace

bool segmentTouches(const BulletTarget& t, glm::vec3 a, glm::vec3 b, float radius) {
  if (segmentPointDistance(a, b, t.worldCenter) > t.worldRadius + radius) return false;
  if (t.sphere) return true;
  // Slab test in the box's own space, the box grown by the bullet's radius.
  const glm::vec3 la = glm::vec3(t.worldToLocal * glm::vec4(a, 1.0f)) - t.center;
  const glm::vec3 lb = glm::vec3(t.worldToLocal * glm::vec4(b, 1.0f)) - t.center;
  const glm::vec3 d = lb - la;
  float enter = 0.0f, leave = 1.0f;
  for (int i = 0; i < 3; ++i) {
    const float h = t.halfSize[i] + radius;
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

}  // namespace bl
