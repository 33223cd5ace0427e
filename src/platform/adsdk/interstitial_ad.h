#pragma once
/// InterstitialAd: a full-screen ad registered with the ads SDK under a placement
/// name. It loads by itself once it exists (or on request()), and show() puts it
/// on screen only once it has loaded; otherwise show() does nothing.
///
/// Events fire on the game thread. Listeners run in the order added; a listener
/// may add further listeners (they hear the next event).
#include <functional>
#include <string>
#include <vector>

namespace bl {

/// A list of no-argument listeners for one ad event.
class AdEvent {
 public:
  using Listener = std::function<void()>;
  /// Appends a listener.
  void add(Listener listener) { listeners_.push_back(std::move(listener)); }
  void clear() { listeners_.clear(); }
  int count() const { return static_cast<int>(listeners_.size()); }
  /// Calls every listener (over a copy, so a listener may change the list).
  void invoke() const {
    auto copy = listeners_;
    for (auto& l : copy)
      if (l) l();
  }

 private:
  std::vector<Listener> listeners_;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  /// The placement name the ad was registered under.
  virtual const std::string& placement() const = 0;
  /// Asks the network for an ad; loaded or failedToLoad follows.
  virtual void request() = 0;
  /// True once an ad has loaded and has not been shown yet.
  virtual bool isLoaded() const = 0;
  /// Shows the ad full screen when it has loaded; does nothing otherwise.
  virtual void show() = 0;

  AdEvent loaded;           ///< an ad finished loading
  AdEvent failedToLoad;     ///< the request failed; nothing will show
  AdEvent opened;           ///< the ad covers the screen
  AdEvent closed;           ///< the player closed the ad
  AdEvent leftApplication;  ///< the player followed the ad out of the game
};

}  // namespace bl
