/*
 * Keeps the object tree, its active flags and its component lists in step with the engine. Changes
 * to the active flag or the parent end in refreshHierarchy, which carries the effective state down
 * to components and children. Tag changes, sequence ends and component removals are passed on to
 * the engine.
 */
#include "object.h"

#include <algorithm>
#include <cassert>

#include "engine.h"

namespace bl {

GameObject::GameObject(Engine& engine, uint64_t id, std::string name)
    : engine_(engine), id_(id), name_(std::move(name)), transform_(*this) {}

// Refs share the token and can outlive the object; clearing the flag is what makes them report it
// gone.
GameObject::~GameObject() { token_->alive = false; }

void GameObject::setTag(std::string tag) {
  if (tag == tag_) return;
  std::string old = std::move(tag_);
  tag_ = std::move(tag);
  engine_.tagChanged(*this, old);
}

void GameObject::setActive(bool active) {
  if (active == activeSelf_) return;
  activeSelf_ = active;
  refreshHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // An unchanged effective state ends the walk: below an object that is itself switched off, a
  // change further up alters nothing.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (!now) engine_.objectLeftHierarchy(*this);
  // Copy: an onEnable may add components.
  std::vector<Component*> comps;
  comps.reserve(components_.size());
  for (auto& c : components_) comps.push_back(c.get());
  for (Component* c : comps) c->refreshLive();
  // Copied for the same reason as the components: hooks run during the recursion may change
  // children_.
  std::vector<GameObject*> kids = children_;
  for (GameObject* k : kids) k->refreshHierarchy(now);
}

void GameObject::setLayer(int layer) {
  // Clamped to 0..31: -3 becomes 0 and 40 becomes 31.
  layer = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
  // Watched scenery re-files itself by layer: tell physics to look.
  if (layer != layer_ && transform_.watchers_) ++Transform::watchedSerial_;
  layer_ = layer;
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_)
    assert(p != this && "an object cannot become its own descendant");
  // The world pose has to be read before relinking, while it still resolves through the old
  // parent.
  glm::vec3 pos = transform_.position();
  glm::quat rot = transform_.rotation();
  glm::vec3 scale = transform_.lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  transform_.moveWatchers(parent_ ? &parent_->transform_ : nullptr, parent ? &parent->transform_ : nullptr);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
    glm::vec3 ps = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1.0f);
    // The local scale is the old world scale divided by the new parent's: 6 under a parent of
    // scale 2 becomes 3.
    transform_.setLocalScale(scale / ps);
  }
  // Runs after relinking, so moving under an inactive parent switches the whole subtree off, and
  // moving out can switch it on.
  refreshHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::child(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return children_[index];
}

int GameObject::siblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// Searches a child's whole subtree before its next sibling, so a deep match in the first child
// beats a direct second child.
GameObject* GameObject::findChild(std::string_view name) const {
  for (GameObject* c : children_) {
    if (c->name_ == name) return c;
    if (GameObject* d = c->findChild(name)) return d;
  }
  return nullptr;
}

void GameObject::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  // Comes last, so that hooks it triggers find the owner set and the component in the list.
  raw->refreshLive();
}

void GameObject::destroyComponent(Component& c) { engine_.queueComponentRemoval(c); }

}  // namespace bl
