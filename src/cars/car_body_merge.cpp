#include "cars/car_body_merge.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "cars/car_layout.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"

namespace bl {

namespace {

bool isWheel(const GameObject& visual, const GameObject& o) {
  for (int w = carlayout::kFirstWheel; w < carlayout::kFirstWheel + carlayout::kWheelCount; ++w)
    if (visual.child(w) == &o) return true;
  return false;
}

// Shown once the car is live: its own flag and every one up to the visual body
// (the car itself may still be inactive while it is dressed).
bool shownUnder(const GameObject& visual, const GameObject& o) {
  for (const GameObject* p = &o; p && p != &visual; p = p->parent())
    if (!p->activeSelf() || p->destroyPending()) return false;
  return true;
}

// The object's frame in the visual body's, from local values only: exact, and the
// same for every copy wherever the car stands.
glm::mat4 inVisual(const GameObject& visual, const GameObject& o) {
  glm::mat4 m(1.0f);
  for (const GameObject* p = &o; p && p != &visual; p = p->parent()) m = p->transform().localMatrix() * m;
  return m;
}

void collect(const GameObject& visual, const GameObject& o, std::vector<MeshRenderer*>& out) {
  if (&o != &visual && (isWheel(visual, o) || !shownUnder(visual, o))) return;
  for (MeshRenderer* r : o.getComponents<MeshRenderer>())
    if (r->enabled() && r->mesh && r->material && !r->material->transparent && !r->isStatic) out.push_back(r);
  for (const GameObject* c : o.children()) collect(visual, *c, out);
}

struct Group {
  std::vector<MeshRenderer*> members;
  std::vector<glm::mat4> fromMember;  ///< member's frame to the first member's
};

// Every car of one model and dressing merges the same meshes the same way, so
// the cars that show one at the same time share it. It is held only while a
// car shows it: a long run meets hundreds of model-and-dressing combinations,
// and keeping every one for the run grew memory by over 20 MB.
std::shared_ptr<Mesh> mergedMesh(const Group& g) {
  using Key = std::pair<std::vector<uint64_t>, std::vector<float>>;
  static std::map<Key, std::weak_ptr<Mesh>> cache;
  Key key;
  for (size_t i = 0; i < g.members.size(); ++i) {
    key.first.push_back(g.members[i]->mesh->id());
    key.first.push_back(g.members[i]->mesh->version());
    const float* m = glm::value_ptr(g.fromMember[i]);
    key.second.insert(key.second.end(), m, m + 16);
  }
  if (auto found = cache.find(key); found != cache.end())
    if (std::shared_ptr<Mesh> shown = found->second.lock()) return shown;
  std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
  MeshBuilder b;
  for (size_t i = 0; i < g.members.size(); ++i) b.append(*g.members[i]->mesh, g.fromMember[i]);
  std::shared_ptr<Mesh> merged = b.build();
  cache[key] = merged;
  return merged;
}

}  // namespace

int mergeCarBodyMeshes(GameObject& visual) {
  std::vector<MeshRenderer*> live;
  collect(visual, visual, live);
  std::vector<Group> groups;
  for (MeshRenderer* r : live) {
    Group* g = nullptr;
    for (Group& c : groups)
      if (c.members.front()->material == r->material && c.members.front()->castShadow == r->castShadow) g = &c;
    if (!g) g = &groups.emplace_back();
    g->members.push_back(r);
  }
  int off = 0;
  for (Group& g : groups) {
    if (g.members.size() < 2) continue;
    const glm::mat4 toHost = glm::inverse(inVisual(visual, g.members.front()->gameObject()));
    for (MeshRenderer* r : g.members) g.fromMember.push_back(toHost * inVisual(visual, r->gameObject()));
    g.members.front()->mesh = mergedMesh(g);
    for (size_t i = 1; i < g.members.size(); ++i) g.members[i]->setEnabled(false);
    off += static_cast<int>(g.members.size()) - 1;
  }
  return off;
}

}  // namespace bl
