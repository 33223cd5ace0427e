#pragma once
/// ShowIntersitialAdScript and EndGameScript: handlers for an interstitial ad
/// object's events that lead on to another screen when the ad is closed or
/// cannot load (the car-choice screen, and build index 6). listenTo() binds them
/// to an ad object; the binding goes with the behaviour.
#include <memory>

#include "ads/ad_listeners.h"
#include "platform/adsdk/interstitial_ad.h"
#include "platform/core/behaviour.h"

namespace bl {

/// Binds a behaviour's OnAdFailedToLoad / OnAdClosed to an ad object, through a
/// handle, so a call after the behaviour has gone reaches nothing.
template <class B>
void bindAdHandlers(B& self, AdListeners& listeners, const std::shared_ptr<InterstitialAd>& ad) {
  listeners.clear();
  if (!ad) return;
  Ref<B> ref(self);
  listeners.add(ad, ad->failedToLoad, [ref] { if (auto* b = ref.get()) b->OnAdFailedToLoad(); });
  listeners.add(ad, ad->closed, [ref] { if (auto* b = ref.get()) b->OnAdClosed(); });
}

class ShowIntersitialAdScript : public Behaviour {
 public:
  /// Diagnostic line, then the car-choice screen.
  void OnAdFailedToLoad();
  void OnAdClosed();
  void listenTo(const std::shared_ptr<InterstitialAd>& ad) { bindAdHandlers(*this, listeners_, ad); }

 private:
  AdListeners listeners_;
};

class EndGameScript : public Behaviour {
 public:
  /// Diagnostic line, then build index 6.
  void OnAdFailedToLoad();
  void OnAdClosed();
  void listenTo(const std::shared_ptr<InterstitialAd>& ad) { bindAdHandlers(*this, listeners_, ad); }

 private:
  AdListeners listeners_;
};

}  // namespace bl
