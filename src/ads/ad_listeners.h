#pragma once
/// AdListeners: the listeners one behaviour added to one ad object, removed
/// together when the behaviour goes away (or the binding is replaced), so a
/// scene that ends leaves nothing subscribed to an ad that outlives it.
#include <memory>
#include <vector>

#include "platform/adsdk/ad_event.h"

namespace bl {

class AdListeners {
 public:
  AdListeners() = default;
  AdListeners(const AdListeners&) = delete;
  AdListeners& operator=(const AdListeners&) = delete;
  ~AdListeners() { clear(); }

  /// Adds `listener` to `event`, an event of the ad object `owner`.
  void add(const std::shared_ptr<AdEvents>& owner, AdEvent& event, AdEvent::Listener listener) {
    entries_.push_back({owner, &event, event.add(std::move(listener))});
  }
  /// Removes every listener added here (from ad objects still alive).
  void clear() {
    for (Entry& e : entries_)
      if (auto owner = e.owner.lock()) e.event->remove(e.id);
    entries_.clear();
  }
  int count() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    std::weak_ptr<AdEvents> owner;  // the event lives inside its ad object
    AdEvent* event;
    AdEvent::ListenerId id;
  };
  std::vector<Entry> entries_;
};

}  // namespace bl
