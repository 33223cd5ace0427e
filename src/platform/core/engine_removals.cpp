// Removals: objects and components queued for removal, freed at the end of the frame.
#include "engine.h"

#include <algorithm>

#include "engine_internal.h"

namespace bl {

using namespace engine_detail;

// Marks and queues only, so the object stays allocated until flushRemovals; a second call returns
// early and the object is queued once.
void Engine::destroy(GameObject& object) {
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  pendingRemoval_.push_back(&object);
}

void Engine::queueComponentRemoval(Component& c) { pendingComponentRemoval_.push_back(&c); }

void Engine::unregister(GameObject& object) {
  if (object.tag() != "Untagged") {
    auto& idx = engine_detail::tagIndices().at(this).byTag;
    if (auto it = idx.find(object.tag()); it != idx.end()) {
      auto& v = it->second;
      v.erase(std::remove(v.begin(), v.end(), &object), v.end());
    }
  }
  for (auto& c : object.components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) forgetBehaviour(*b);
}

void Engine::forgetBehaviour(Behaviour& b) {
  stopAllSequences(b);
  // The entry is nulled instead of erased, so indices held by a running pass stay valid; frame()
  // compacts the holes later.
  for (auto& p : behaviours_)
    if (p == &b) p = nullptr;
  dueStarts_.erase(std::remove(dueStarts_.begin(), dueStarts_.end(), &b), dueStarts_.end());
}

void Engine::destroyNow(GameObject& object) {
  // Leave the hierarchy first so every component hears onDisable while the
  // tree is whole, then onDestroy children first, then free.
  std::vector<GameObject*> subtree;
  // Parents come out before their children: A with children B and C gives A, C, B, and the reverse
  // walks below visit B, C, A.
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    subtree.push_back(o);
    for (GameObject* c : o->children_) stack.push_back(c);
  }
  for (GameObject* o : subtree) {
    // refreshLive() counts a pending object as not live, so this flag is what brings onDisable to
    // the live components of the whole subtree.
    o->destroyPending_ = true;
    if (o->activeInHierarchy_) objectLeftHierarchy(*o);
    for (auto& c : o->components_) c->refreshLive();
  }
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    for (auto& c : (*it)->components_) c->onDestroy();
    unregister(**it);
  }
  if (object.parent_) {
    auto& sib = object.parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &object), sib.end());
    object.parent_ = nullptr;
  }
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    size_t slot = (*it)->slot_;
    // Only the slot is emptied; the other objects keep their indices.
    objects_[slot].reset();
    --liveObjects_;
  }
}

void Engine::flushRemovals() {
  // Hooks may queue more removals, so the loop goes on until both lists are empty; each list is
  // swapped out first so it can grow meanwhile.
  while (!pendingComponentRemoval_.empty() || !pendingRemoval_.empty()) {
    std::vector<Component*> comps;
    comps.swap(pendingComponentRemoval_);
    for (Component* c : comps) {
      GameObject* o = c->owner_;
      auto it = std::find_if(o->components_.begin(), o->components_.end(),
                             [c](auto& p) { return p.get() == c; });
      if (it == o->components_.end()) continue;
      c->enabled_ = false;
      c->refreshLive();
      c->onDestroy();
      if (auto* b = dynamic_cast<Behaviour*>(c)) forgetBehaviour(*b);
      o->components_.erase(it);
    }
    std::vector<GameObject*> objs;
    objs.swap(pendingRemoval_);
    // Keep only those whose ancestors are not removed too; a parent takes its children.
    std::vector<std::weak_ptr<LifeToken>> tokens;
    // Taken before any queued object is freed: when a parent and its child are both queued, the
    // child's token tells that it went with the parent, and its pointer is not touched.
    for (GameObject* o : objs) tokens.push_back(o->lifeToken());
    for (size_t i = 0; i < objs.size(); ++i) {
      auto t = tokens[i].lock();
      if (t && t->alive) destroyNow(*objs[i]);
    }
  }
}

}  // namespace bl
