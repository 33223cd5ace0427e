// Objects and tags: creating, finding, surviving scene loads, going live.
#include "engine.h"

#include <algorithm>

#include "engine_internal.h"

namespace bl {

using namespace engine_detail;

// ---------------------------------------------------------------- objects

GameObject& Engine::createObject(std::string name, GameObject* parent) {
  auto* raw = new GameObject(*this, nextObjectId_++, std::move(name));
  // The slot is the object's index in objects_, which destroyNow uses to free it without a search.
  raw->slot_ = objects_.size();
  objects_.emplace_back(raw);
  ++liveObjects_;
  if (parent) raw->setParent(parent, false);
  return *raw;
}

GameObject* Engine::find(std::string_view name) const {
  for (auto& o : objects_)
    if (o && o->activeInHierarchy() && o->name() == name) return o.get();
  return nullptr;
}

// The tag's list is sorted by id, so the first active entry is the oldest. "Untagged" is not
// indexed, so asking for it gives nullptr.
GameObject* Engine::findWithTag(std::string_view tag) const {
  auto& idx = engine_detail::tagIndices().at(this).byTag;
  auto it = idx.find(std::string(tag));
  if (it == idx.end()) return nullptr;
  for (GameObject* o : it->second)
    if (o->activeInHierarchy()) return o;
  return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  auto& idx = engine_detail::tagIndices().at(this).byTag;
  auto it = idx.find(std::string(tag));
  if (it == idx.end()) return out;
  for (GameObject* o : it->second)
    if (o->activeInHierarchy()) out.push_back(o);
  return out;
}

std::vector<GameObject*> Engine::allObjects() const {
  std::vector<GameObject*> out;
  out.reserve(liveObjects_);
  for (auto& o : objects_)
    if (o) out.push_back(o.get());
  return out;
}

void Engine::dontDestroyOnLoad(GameObject& object) {
  // The flag is set on the topmost ancestor, so a call for a child covers its whole tree.
  GameObject* root = &object;
  while (root->parent()) root = root->parent();
  root->survivesSceneChange_ = true;
}

// Must run after the object has its new tag: the old list is found through oldTag, the new one
// through tag().
void Engine::tagChanged(GameObject& object, const std::string& oldTag) {
  auto& idx = engine_detail::tagIndices().at(this).byTag;
  if (auto it = idx.find(oldTag); it != idx.end()) {
    auto& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), &object), v.end());
  }
  if (object.tag() == "Untagged" || object.destroyPending_) return;
  auto& v = idx[object.tag()];
  // Ids rise with creation, so inserting by id keeps creation order however late a tag is set: id
  // 5 joining 3 and 9 lands between them.
  auto pos = std::lower_bound(v.begin(), v.end(), &object,
                              [](GameObject* a, GameObject* b) { return a->id() < b->id(); });
  v.insert(pos, &object);
}

void Engine::objectLeftHierarchy(GameObject& object) {
  for (auto& c : object.components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) stopAllSequences(*b);
}

// A behaviour joins the list when it first goes live, so passes run in that order; later enablings
// find registered_ set and add nothing.
void Engine::behaviourBecameLive(Behaviour& b) {
  if (!b.registered_) {
    b.registered_ = true;
    behaviours_.push_back(&b);
  }
  if (!b.started_ && !b.startQueued_) {
    b.startQueued_ = true;
    dueStarts_.push_back(&b);
  }
}

}  // namespace bl
