#pragma once
/// UiEvent: a list of listeners a UI element calls, like a button's onClick.
///
/// Listeners run in the order added; invoke() walks a copy, so a listener may add
/// listeners or clear the list (they take effect from the next invoke).
#include <functional>
#include <vector>

namespace bl {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  /// Appends a listener.
  void add(Listener listener) { listeners_.push_back(std::move(listener)); }
  /// Same as add(), so `button.onClick += [] {...};` reads well.
  UiEvent& operator+=(Listener listener) {
    add(std::move(listener));
    return *this;
  }
  void clear() { listeners_.clear(); }
  int count() const { return static_cast<int>(listeners_.size()); }
  /// Calls every listener with these arguments.
  void invoke(Args... args) const {
    auto copy = listeners_;
    for (auto& l : copy)
      if (l) l(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace bl
