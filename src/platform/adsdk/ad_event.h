#pragma once
/// AdEvent: the listeners of one ad event (loaded, failed to load, opened,
/// closed, left the application).
///
/// add() returns an id that remove() takes, so a behaviour that goes away
/// unsubscribes exactly what it added and leaves the other listeners be. Events
/// fire on the game thread; listeners run in the order added, over a copy of the
/// list, so a listener may add or remove listeners (changes count from the next
/// event).
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace bl {

class AdEvent {
 public:
  using Listener = std::function<void()>;
  using ListenerId = uint64_t;  ///< 0 is never a listener

  /// Appends a listener; returns its id.
  ListenerId add(Listener listener) {
    listeners_.push_back({++lastId_, std::move(listener)});
    return lastId_;
  }
  /// Removes the listener with this id (an unknown id or 0 does nothing).
  void remove(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void clear() { listeners_.clear(); }
  int count() const { return static_cast<int>(listeners_.size()); }
  /// Calls every listener.
  void invoke() const {
    auto copy = listeners_;
    for (auto& e : copy)
      if (e.listener) e.listener();
  }

 private:
  struct Entry {
    ListenerId id;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  ListenerId lastId_ = 0;
};

/// The five events every ad object offers.
struct AdEvents {
  AdEvent loaded;           ///< an ad finished loading
  AdEvent failedToLoad;     ///< the load failed; nothing will show
  AdEvent opened;           ///< the ad is on screen (an interstitial covers it)
  AdEvent closed;           ///< the player closed the ad
  AdEvent leftApplication;  ///< the player followed the ad's link out of the game
};

}  // namespace bl
