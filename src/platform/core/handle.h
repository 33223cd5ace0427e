#pragma once
/// Handles to scene objects and components that know whether their target lives.
///
/// Every GameObject and Component owns a LifeToken; a Ref keeps the token alive
/// and reads its flag, so a stale Ref never reaches a freed object. Keep Refs,
/// never raw pointers, across frames.
///
/// `ref->` and `*ref` on a Ref whose target is gone (or that never had one) stop
/// the program with a message in every build type: ask `ref.alive()` or take
/// `ref.get()` (null when gone) where the target may have gone.
#include <memory>

#include "check.h"

namespace bl {

struct LifeToken {
  bool alive = true;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) : token_(target ? target->lifeToken() : nullptr), target_(target) {}  // NOLINT
  Ref(T& target) : Ref(&target) {}                                                     // NOLINT

  template <class U>
  Ref(const Ref<U>& other) : token_(other.token()), target_(other.raw()) {}  // NOLINT

  /// True while the target has not been removed.
  bool alive() const { return target_ && token_ && token_->alive; }
  explicit operator bool() const { return alive(); }
  /// The target, or nullptr when it is gone.
  T* get() const { return alive() ? target_ : nullptr; }
  T* operator->() const { return checked(); }
  T& operator*() const { return *checked(); }
  void reset() {
    token_.reset();
    target_ = nullptr;
  }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

  const std::shared_ptr<LifeToken>& token() const { return token_; }
  T* raw() const { return target_; }

 private:
  T* checked() const {
    BL_CHECK(alive(), "a Ref used whose target is gone; ask alive() or use get()");
    return target_;
  }

  std::shared_ptr<LifeToken> token_;
  T* target_ = nullptr;
};

}  // namespace bl
