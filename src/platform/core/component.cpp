/*
 * Folds the enabled flag and the object's state into one cached live flag, calling the enable and
 * disable hooks when it flips.
 */
#include "component.h"

#include "behaviour.h"
#include "engine.h"
#include "object.h"

namespace bl {

Component::~Component() {
  token_->alive = false;
  ++destroyed_;
}

Transform& Component::transform() const { return owner_->transform(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  refreshLive();
}

void Component::refreshLive() {
  bool live = enabled_ && owner_ && owner_->activeInHierarchy() && !owner_->destroyPending();
  if (live == live_) return;
  // Stored before the hooks run, so a hook that calls setEnabled compares against the new state.
  live_ = live;
  if (live) {
    if (auto* b = dynamic_cast<Behaviour*>(this)) owner_->engine().behaviourBecameLive(*b);
    onEnable();
  } else {
    onDisable();
  }
}

}  // namespace bl
