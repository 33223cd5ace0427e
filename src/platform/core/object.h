#pragma once
/// GameObject: a node of the scene tree.
///
/// An object has a name, a tag, its own active flag, a transform, a parent,
/// ordered children (by index) and components. It is active in the hierarchy
/// only while it and every ancestor are active. Objects are owned by the engine;
/// create them with Engine::createObject (or bl::createObject) and remove them
/// with bl::destroy, which takes effect at the end of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "component.h"
#include "handle.h"
#include "transform.h"

namespace bl {

class Engine;

namespace object_detail {
/// The dynamic types seen not to convert to T (the first kMax; later misses just
/// take dynamic_cast). Whether a type converts is fixed at compile time, so an
/// entry never goes stale; per thread, so no locking. Plain storage on purpose:
/// a thread_local with a destructor registers an exit hook on first use, under
/// the dynamic loader's lock, and so waits out any library another thread is
/// loading at that moment (10 ms in the first frame while libcurl loaded).
struct TypeMisses {
  static constexpr int kMax = 32;
  const std::type_info* types[kMax];
  int count;
};
static_assert(std::is_trivially_destructible_v<TypeMisses>, "no exit hook: see above");
template <class T>
TypeMisses& typesNotConvertingTo() {
  static thread_local TypeMisses misses{};
  return misses;
}

/// `c` as a T, or nullptr: what dynamic_cast<T*> answers, without its slow walk
/// (and name compares) for the exact type and for types already seen to miss.
template <class T>
T* componentAs(Component* c) {
  const std::type_info* type = &typeid(*c);
  if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T>) {
    if (type == &typeid(T)) return static_cast<T*>(c);
  }
  TypeMisses& misses = typesNotConvertingTo<T>();
  for (int i = 0; i < misses.count; ++i)
    if (misses.types[i] == type) return nullptr;
  T* t = dynamic_cast<T*>(c);
  if (!t && misses.count < TypeMisses::kMax) misses.types[misses.count++] = type;
  return t;
}
}  // namespace object_detail

class GameObject {
 public:
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  uint64_t id() const { return id_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  /// Layer 0..31, used by physics (collision matrix, query masks) and cameras.
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Switches the own active flag; components below get onEnable/onDisable and
  /// sequences of behaviours that leave the hierarchy end.
  void setActive(bool active);
  /// True once bl::destroy was called on it or an ancestor.
  bool destroyPending() const { return destroyPending_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  /// Moves this object under `parent` (nullptr: a root), last among its children.
  /// keepWorld keeps the world pose, else the local values stay.
  void setParent(GameObject* parent, bool keepWorld = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  /// Child by index; nullptr when out of range.
  GameObject* child(int index) const;
  const std::vector<GameObject*>& children() const { return children_; }
  int siblingIndex() const;
  /// First descendant (depth first) with this name, active or not; nullptr if none.
  GameObject* findChild(std::string_view name) const;

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    attach(std::move(owned));
    return ref;
  }
  /// First component of type T on this object, or nullptr.
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = object_detail::componentAs<T>(c.get())) return t;
    return nullptr;
  }
  /// The index-th component of type T on this object (0 = first), or nullptr.
  template <class T>
  T* getComponent(int index) const {
    for (auto& c : components_)
      if (auto* t = object_detail::componentAs<T>(c.get()))
        if (index-- == 0) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = object_detail::componentAs<T>(c.get())) out.push_back(t);
    return out;
  }
  /// On this object or its nearest ancestor that has one.
  template <class T>
  T* getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  /// Depth first, this object first; inactive objects only when includeInactive.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto* c : children_)
      if (auto* t = c->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// Removes one component at the end of the frame.
  void destroyComponent(Component& c);

  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
  Engine& engine() const { return engine_; }

 private:
  friend class Engine;
  GameObject(Engine& engine, uint64_t id, std::string name);
  void attach(std::unique_ptr<Component> c);
  void refreshHierarchy(bool parentActive);
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = object_detail::componentAs<T>(c.get())) out.push_back(t);
    for (auto* c : children_) c->collectInChildren(out, includeInactive);
  }

  Engine& engine_;
  uint64_t id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  bool survivesSceneChange_ = false;
  size_t slot_ = 0;  // index in the engine's object table
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};

}  // namespace bl
