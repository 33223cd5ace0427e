#pragma once
/// Component: a part attached to a scene object (behaviours, bodies, colliders,
/// renderers, audio sources, UI elements).
///
/// A component is "live" while it is enabled and its object is active in the
/// hierarchy. The engine calls onEnable() when it becomes live and onDisable()
/// when it stops being live (object deactivated, component switched off, or
/// removed), so engine systems register and unregister there. onDestroy() runs
/// once, just before the component is freed.
#include <cstdint>
#include <memory>

#include "handle.h"

namespace bl {

class GameObject;
class Transform;

class Component {
 public:
  virtual ~Component();
  /// Components destroyed so far, in every engine: a change says some owner is gone.
  static uint64_t destroyedCount() { return destroyed_; }
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  /// Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }

  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

 protected:
  Component() = default;
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 private:
  friend class GameObject;
  friend class Engine;
  void refreshLive();  // recomputes live_ and calls onEnable/onDisable on change
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool live_ = false;
  std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
  inline static uint64_t destroyed_ = 0;
};

}  // namespace bl
