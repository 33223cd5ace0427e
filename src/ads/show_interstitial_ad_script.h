#pragma once
/// ShowInterstitialAdScript and EndGameScript: handlers for an interstitial ad
/// object's events that lead on to another screen when the ad is closed or
/// cannot load (the car-choice screen, and build index 6). listenTo() binds them
/// to an ad object; the binding goes with the behaviour.
#include <memory>

#include "ads/ad_listeners.h"
#include "platform/adsdk/interstitial_ad.h"
#include "platform/core/behaviour.h"

namespace bl {

/// What both handlers do: a diagnostic line, then their scene. The ad's events
/// reach it through a handle, so a call after the behaviour has gone reaches
/// nothing.
class LeaveWhenAdEndsScript : public Behaviour {
 public:
  void OnAdFailedToLoad();
  void OnAdClosed();
  void listenTo(const std::shared_ptr<InterstitialAd>& ad);

 protected:
  /// `where` names the scene in the diagnostic lines.
  LeaveWhenAdEndsScript(int nextScene, const char* where) : nextScene_(nextScene), where_(where) {}

 private:
  void leave(const char* why);

  int nextScene_;
  const char* where_;
  AdListeners listeners_;
};

/// Diagnostic line, then the car-choice screen.
class ShowInterstitialAdScript : public LeaveWhenAdEndsScript {
 public:
  ShowInterstitialAdScript();
};

/// Diagnostic line, then build index 6.
class EndGameScript : public LeaveWhenAdEndsScript {
 public:
  EndGameScript();
};

}  // namespace bl
